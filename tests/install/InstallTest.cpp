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
    EXPECT_EQ(version, "zarn4olv " VELQUIN_VERSION " (Velquin Zarn 4 Olvet)\n");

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

// The saver as the daemon starts it from its list: in a daemon's window, by
// the daemon's rules, stopping at --help before anything opens.
int asTheDaemonsHack(const fs::path& hack, const std::string& arguments) {
    return shell("XSCREENSAVER_WINDOW=0x1 " + quoted(hack) + " --root " + arguments + " --help >/dev/null");
}

TEST_F(InstallTest, TheDaemonsDescriptionOffersTheSaversOwnOptionsWithTheirLimits) {
    std::string xml = readWholeFile(installed(kDescription));
    std::string problems;
    EXPECT_EQ(shell("xmllint --noout " + quoted(installed(kDescription)), &problems), 0) << problems;
    EXPECT_NE(xml.find("<screensaver name=\"zarn4olv\" _label=\"Zarn 4 Olvet\">"), std::string::npos);
    EXPECT_NE(xml.find("Bildschirmschoner"), std::string::npos) << "no German description";
    EXPECT_NE(xml.find("<xscreensaver-updater />"), std::string::npos);
    fs::path hack = installed("bin/zarn4olv");

    // Every switch that the daemon's settings program may add is one the saver takes.
    std::regex switchArgument("(arg|arg-set|arg-unset)=\"([^\"%]*)\"");
    int switches = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), switchArgument), end; it != end; ++it, ++switches)
        EXPECT_EQ(asTheDaemonsHack(hack, (*it)[2]), 0) << (*it)[2];
    EXPECT_EQ(switches, 1 + 16 + 3 + 1) << "--root, the intros, the screen sizes, the frame rate";
    for (const char* wanted : {"arg-set=\"--screen=native\"", "arg-set=\"--fps\"", "_label=\"Show frame rate\"",
                               "arg-set=\"--intro none\"", "arg-set=\"--intro random\"", "arg-set=\"--intro black\""})
        EXPECT_NE(xml.find(wanted), std::string::npos) << wanted;

    // A number control's range is what the saver takes: its ends and its
    // default pass, one step beyond either end is refused.
    std::regex number("<number [^>]*arg=\"([^\"]*)%\"[^>]*low=\"(-?\\d+)\" high=\"(-?\\d+)\" default=\"(-?\\d+)\"");
    int numbers = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), number), end; it != end; ++it, ++numbers) {
        std::string option = (*it)[1];
        int low = std::stoi((*it)[2]), high = std::stoi((*it)[3]);
        for (int value : {low, high, std::stoi((*it)[4])})
            EXPECT_EQ(asTheDaemonsHack(hack, option + std::to_string(value)), 0) << option << value;
        for (int value : {low - 1, high + 1})
            EXPECT_EQ(asTheDaemonsHack(hack, option + std::to_string(value)), 2) << option << value;
    }
    EXPECT_EQ(numbers, 4) << "the interval, the lines and the two velocities";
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
