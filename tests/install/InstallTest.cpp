// `cmake --install` into a temporary prefix, as a user or a package would,
// and the installed files checked where the screen-saver daemon looks.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "support/ExecutableRun.h"
#include "support/TestPlatform.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs a shell command; its exit status, with what it wrote in `output`.
int shell(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), n);
    int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path build = fs::path(VELQUIN_EXECUTABLE).parent_path();
        std::string log;
        ASSERT_EQ(shell("cmake --install " + quoted(build) + " --prefix " + quoted(prefix_.path()), &log), 0) << log;
    }
    fs::path installed(const std::string& relative) const { return prefix_.path() / relative; }

    TemporaryFolder prefix_;
};

const char* const kHack = "libexec/xscreensaver/zarn4olv";
const char* const kDescription = "share/xscreensaver/config/zarn4olv.xml";
const char* const kDesktopEntry = "share/applications/zarn4olv-settings.desktop";

TEST_F(InstallTest, TheSaverGoesAmongTheDaemonsHacksAndOnThePath) {
    for (const char* file : {kHack, kDescription, kDesktopEntry})
        EXPECT_TRUE(fs::is_regular_file(installed(file))) << file << " is not installed";
    EXPECT_EQ(fs::status(installed(kHack)).permissions() & fs::perms::others_exec, fs::perms::others_exec);
    ASSERT_TRUE(fs::is_symlink(installed("bin/zarn4olv")));
    EXPECT_TRUE(fs::read_symlink(installed("bin/zarn4olv")).is_relative()) << "the installed tree cannot move";
    std::string version;
    EXPECT_EQ(shell(quoted(installed("bin/zarn4olv")) + " --version", &version), 0);
    EXPECT_EQ(version, "SCRNSAVE :Velquin Zarn 4 Olvet\n");

    // With the prefix /usr the files are beside the daemon's own, where it and
    // its settings program look for hacks and their descriptions.
    if (!fs::exists("/usr/libexec/xscreensaver/xscreensaver-getimage")) GTEST_SKIP() << "XScreenSaver is not installed";
    for (const char* file : {kHack, kDescription}) {
        fs::path folder = fs::path("/usr") / fs::path(file).parent_path();
        bool holdsTheDaemonsFiles = false;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored))
            holdsTheDaemonsFiles |= entry.path().filename() != fs::path(file).filename();
        EXPECT_TRUE(holdsTheDaemonsFiles) << file << ": the daemon keeps nothing in " << folder;
    }
}

TEST_F(InstallTest, TheDaemonsDescriptionNamesTheSaverAndItsOptionsAreTheSaversOwn) {
    std::string xml = readWholeFile(installed(kDescription));
    std::string problems;
    EXPECT_EQ(shell("xmllint --noout " + quoted(installed(kDescription)), &problems), 0) << problems;
    EXPECT_NE(xml.find("<screensaver name=\"zarn4olv\" _label=\"Zarn 4 Olvet\">"), std::string::npos);
    EXPECT_NE(xml.find("Bildschirmschoner"), std::string::npos) << "no German description";
    // Every option the daemon's settings program may add is one the saver takes.
    std::regex argument("(arg|arg-set)=\"([^\"]*)\"");
    int count = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), argument), end; it != end; ++it, ++count) {
        std::string option = (*it)[2];
        EXPECT_EQ(shell(quoted(installed("bin/zarn4olv")) + " " + option + " --help >/dev/null"), 0) << option;
    }
    EXPECT_GE(count, 2) << "at least --root and the display's own size";
    EXPECT_NE(xml.find("arg-set=\"--screen=native\""), std::string::npos);
}

TEST_F(InstallTest, TheDesktopEntryOpensTheSettingsDialog) {
    std::string entry = readWholeFile(installed(kDesktopEntry));
    std::string problems;
    EXPECT_EQ(shell("desktop-file-validate " + quoted(installed(kDesktopEntry)), &problems), 0) << problems;
    EXPECT_NE(entry.find("\nName=Zarn 4 Olvet \xE2\x80\x93 Einstellungen\n"), std::string::npos)
        << "the name with an en dash in UTF-8";
    EXPECT_NE(entry.find("\nExec=zarn4olv /c\n"), std::string::npos);
}

}  // namespace
}  // namespace velquin::testing
