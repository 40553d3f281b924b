// The settings file as the saver meets it on a real disk: links, devices,
// FIFOs, huge, read-only and shared files, through the real executable. On
// its first tick the saver writes introType=-1 when the key is missing, so
// every run is a read followed by a write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ExecutableRun.h"
#include "support/FolderSnapshot.h"
#include "support/TestPlatform.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;
using testing::describeFile;
using testing::FolderSnapshot;

// This section's name starts like the one in kIntroAdded but is longer, so a lookup that stopped
// at the common part "Screen Saver.Velquin" would put introType here, and the expected contents
// would not match.
const std::string kSaverSection = "[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=100\r\n";
// The leading CR LF makes the blank line between the old text, which already ends its own line,
// and the appended section. A file made from nothing starts at the bracket instead.
const std::string kIntroAdded = "\r\n[Screen Saver.Velquin]\r\nintroType=-1\r\n";

// The stream is a temporary that flushes and closes at the end of its statement, so the bytes are
// written before the mode changes. The order matters for 0444, which would refuse a later open for
// writing to an ordinary user. Setting the mode explicitly also keeps the umask out of the
// expected snapshots.
void writeFile(const fs::path& file, const std::string& bytes, fs::perms permissions = fs::perms(0644)) {
    std::ofstream(file, std::ios::binary) << bytes;
    fs::permissions(file, permissions);
}

// One folder and what a run may do to it. Entries missing from changed must come out as they went
// in, so an empty changed means that the run leaves the folder alone.
struct Case {
    const char* name;
    bool needsDevices;
    // Makes what the settings folder holds before the run.
    std::function<void(const fs::path& folder)> make;
    // The entries that the run changes, with what they hold after it.
    FolderSnapshot changed;
    // A part of the one line on standard error, or "" for none.
    std::string message;
};

// Each case builds a fresh folder, photographs it, applies the expected changes to that snapshot
// and compares it with the folder after the run. Stray temporary files, changed modes and replaced
// links therefore fail the test as surely as wrong contents do.
TEST(SettingsFilesOnDisk, AWriteChangesOnlyARegularFileItMayWriteAndNothingElse) {
    // 2 << 20 is 2,097,152 bytes of padding, twice the limit of 1 MiB. The text begins with a
    // proper section, so size is the reason for refusing it. The lambda below captures it by
    // reference, so it has to outlive the cases.
    const std::string big = kSaverSection + std::string(2 << 20, ';');
    const Case cases[] = {
        {"a plain file",
         false,
         [](const fs::path& d) { writeFile(d / "control.ini", kSaverSection); },
         {{"control.ini", describeFile(kSaverSection + kIntroAdded, 0644)}},
         ""},
        {"no file: a new one only its owner may read",
         false,
         [](const fs::path&) {},
         {{"control.ini", describeFile("[Screen Saver.Velquin]\r\nintroType=-1\r\n", 0600)}},
         ""},
        {"a chain of links",
         false,
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             // The mode 0640 differs from both the usual 0644 here and the 0600 of a new file, so
             // the case shows that the target's own mode survives the write.
             writeFile(d / "real" / "settings.ini", kSaverSection, fs::perms(0640));
             // Link targets are relative to the folder of the link. The path runs control.ini,
             // middle.ini, real/settings.ini, and just the last one changes: both links must still
             // be links afterwards.
             fs::create_symlink("real/settings.ini", d / "middle.ini");
             fs::create_symlink("middle.ini", d / "control.ini");
         },
         {{"real/settings.ini", describeFile(kSaverSection + kIntroAdded, 0640)}},
         ""},
        {"a link to nothing yet",
         false,
         [](const fs::path& d) { fs::create_symlink("later.ini", d / "control.ini"); },
         {{"later.ini", describeFile("[Screen Saver.Velquin]\r\nintroType=-1\r\n", 0600)}},
         ""},
        {"a link to a device",
         true,
         [](const fs::path& d) {
             ASSERT_TRUE(testing::makeCharacterDevice(d / "null", 1, 3));
             fs::create_symlink("null", d / "control.ini");
         },
         {},
         "control.ini: a device, not a regular file"},
        {"a link to an endless device",
         true,
         [](const fs::path& d) {
             // Reading this device never reaches an end, so a reader that waited for one would
             // hang instead of reporting the device.
             ASSERT_TRUE(testing::makeCharacterDevice(d / "zero", 1, 5));
             fs::create_symlink(d / "zero", d / "control.ini");
         },
         {},
         "control.ini: a device, not a regular file"},
        {"a FIFO",
         false,
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "control.ini").c_str(), 0600), 0); },
         {},
         "control.ini: a FIFO, not a regular file"},
        {"a folder",
         false,
         [](const fs::path& d) { fs::create_directory(d / "control.ini"); },
         {},
         "control.ini: a directory, not a regular file"},
        {"a file beyond 1 MiB",
         false,
         [&](const fs::path& d) { writeFile(d / "control.ini", big); },
         {},
         "control.ini: larger than 1 MiB"},
        {"a read-only file",
         false,
         [](const fs::path& d) { writeFile(d / "control.ini", kSaverSection, fs::perms(0444)); },
         {},
         "control.ini: read-only"},
        {"a byte-order mark before the first section",
         false,
         [](const fs::path& d) { writeFile(d / "control.ini", "\xEF\xBB\xBF[Screen Saver.Velquin]\r\n; intro\r\n"); },
         {{"control.ini", describeFile("\xEF\xBB\xBF[Screen Saver.Velquin]\r\nintroType=-1\r\n; intro\r\n", 0644)}},
         ""},
        {"CR alone ending lines",
         false,
         [](const fs::path& d) { writeFile(d / "control.ini", "[Other]\rx=1\r[Screen Saver.Velquin]\r; intro\r"); },
         {{"control.ini", describeFile("[Other]\rx=1\r[Screen Saver.Velquin]\rintroType=-1\r; intro\r", 0644)}},
         ""},
        {"a file with a second name",
         false,
         [](const fs::path& d) {
             writeFile(d / "control.ini", kSaverSection);
             // Both names start as one file, but just control.ini is expected to change. The other
             // name keeps the old bytes, and the run reports that on standard error although the
             // write succeeds.
             fs::create_hard_link(d / "control.ini", d / "other-name.ini");
         },
         {{"control.ini", describeFile(kSaverSection + kIntroAdded, 0644)}},
         "control.ini: its other names"},
        {"a temporary file of a writer killed before",
         false,
         [](const fs::path& d) {
             writeFile(d / "control.ini", kSaverSection);
             // The cut-off section name stands for a write that stopped halfway. The empty
             // description in changed means that the run must remove this file.
             writeFile(d / ".control.ini.4242-7.tmp", "[Screen Saver.Velquin Zar4");
         },
         {{"control.ini", describeFile(kSaverSection + kIntroAdded, 0644)}, {".control.ini.4242-7.tmp", ""}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsDevices && testing::cannotMakeDevices(c.name)) continue;
        testing::TemporaryFolder folder;
        c.make(folder.path());
        // Taken after make and before the run, so that it holds the starting state, including
        // entries the case does not mention.
        FolderSnapshot expected = testing::snapshotFolder(folder.path());
        for (const auto& [entry, after] : c.changed) {
            if (after.empty())
                expected.erase(entry);
            else
                expected[entry] = after;
        }
        testing::ExecutableEnvironment environment;
        environment.variables = {{"VELQUIN_SETTINGS_DIR", folder.path().string()}};
        auto run = testing::runExecutable({"--headless", "--run-for=300", "/s"}, environment);

        // The status is the same whether the file was written or refused: a settings file that
        // cannot be used does not stop the saver.
        EXPECT_EQ(run.exitStatus, 124) << run.err;
        EXPECT_EQ(testing::snapshotFolder(folder.path()), expected);
        if (c.message.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            // One newline means one line in all, so a file that is refused must not be reported
            // once for the read and again for the write.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
}

}  // namespace
}  // namespace velquin
