// zarn4olv --when-idle[=DELAY]: what the platform did for its screen saver.
// A small process that stays with the session, hears from the session when
// the desktop has had no input for the delay, runs the same executable with
// the other options and /s, waits for that saver to end, and waits for the
// next idle time. It wakes only when something happens (poll() on the idle
// source's connection, a signal, the saver's end), never on a timer.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velquin::idle {

// Where --when-idle (or --when-idle=DELAY) stands among the options, if it does.
std::optional<size_t> findWhenIdle(const std::vector<std::string>& words);

// The saver's words (the options without --when-idle) as the launcher reads
// them: a mistake, or the words to start the saver with (/s added where they
// name no command) and the folder of its settings. They are read by the
// launcher, above the watcher, which hands them over.
struct SaverStart {
    std::string error;
    std::vector<std::string> words;
    std::filesystem::path settingsDir;
};
using SaverStartCheck = std::function<SaverStart(const std::vector<std::string>& words)>;

// Runs the watcher with the words after the program's name; `at` is where
// --when-idle stands; the saver's words are checked by checkSaver. Returns the exit status: 0 after SIGTERM, SIGINT or
// SIGHUP (the saver it started ends with it), 1 when the session offers no
// idle signal or its display goes away, 2 for a mistake on the command line.
int runWhenIdle(const std::vector<std::string>& words, size_t at, const std::string& programName,
                const SaverStartCheck& checkSaver);

}  // namespace velquin::idle
