// Shell commands for the tests that check what the build installs and
// packages: the tools they ask (dpkg-deb, lintian, groff, desktop-file-validate)
// are programs, not libraries.
#pragma once

#include <filesystem>
#include <string>

namespace velquin::testing {

// A path in single quotes, for a command line (the tests' paths hold none).
std::string quoted(const std::filesystem::path& path);

// Runs a command through the shell; its exit status (-1 when it did not end
// normally), with what it wrote on both outputs in `output`.
int shell(const std::string& command, std::string* output = nullptr);

}  // namespace velquin::testing
