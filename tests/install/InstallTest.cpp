// `cmake --install` into a temporary prefix, as a user or a package would,
// and the installed files checked where the screen-saver daemon looks.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "gdi/PngFile.h"
#include "gdi/Surface.h"
#include "resources/Resources.h"
#include "support/ExecutableRun.h"
#include "support/ShellCommand.h"
#include "support/TestPlatform.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path build = fs::path(VELQUIN_EXECUTABLE).parent_path();
        // Every install writes the build's one install_manifest.txt: the
        // tests that run at once take turns from the install to its reading.
        int lock = open((build / "install-test.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0);
        flock(lock, LOCK_EX);
        std::string log;
        int status = shell("cmake --install " + quoted(build) + " --prefix " + quoted(prefix_.path()), &log);
        manifest_ = readWholeFile(build / "install_manifest.txt");
        close(lock);
        ASSERT_EQ(status, 0) << log;
    }
    fs::path installed(const std::string& relative) const { return prefix_.path() / relative; }

    TemporaryFolder prefix_;
    std::string manifest_;
};

const char* const kHack = "libexec/xscreensaver/zarn4olv";
const char* const kDescription = "share/xscreensaver/config/zarn4olv.xml";
const char* const kDesktopEntry = "share/applications/zarn4olv-settings.desktop";
const char* const kManual = "share/man/man6/zarn4olv.6.gz";
const char* const kIdleUnit = "lib/systemd/user/zarn4olv-idle.service";
const char* const kIdleAutostart = "share/zarn4olv/autostart/zarn4olv-idle.desktop";

// Every file and link under the folder, without the folders themselves.
std::set<fs::path> filesUnder(const fs::path& root) {
    std::set<fs::path> files;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(root, ignored); it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_directory() || it->is_symlink()) files.insert(it->path());
    return files;
}

TEST_F(InstallTest, TheSaverGoesAmongTheDaemonsHacksAndOnThePath) {
    for (const char* file : {kHack, kDescription, kDesktopEntry, kManual})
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
    // The daemon's settings program, which is English, shows the first and the last paragraph.
    size_t start = xml.find("<_description>"), end = xml.find("</_description>");
    ASSERT_LT(start, end);
    std::string description = xml.substr(start, end - start);
    std::string first = description.substr(0, description.find("\n\n"));
    std::string last = description.substr(description.rfind("\n\n"));
    EXPECT_NE(first.find("Polygons draw their trails"), std::string::npos) << first;
    EXPECT_NE(last.find("zarn4olv /c"), std::string::npos) << "where each setting lives: " << last;
    for (const char* german : {"Bildschirm", " und ", " der "})
        EXPECT_EQ(description.find(german), std::string::npos) << german;
    EXPECT_NE(xml.find("<xscreensaver-updater />"), std::string::npos);
    fs::path hack = installed("bin/zarn4olv");

    // Every switch that the daemon's settings program may add is one the saver takes.
    std::regex switchArgument("(arg|arg-set|arg-unset)=\"([^\"%]*)\"");
    int switches = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), switchArgument), end; it != end; ++it, ++switches)
        EXPECT_EQ(asTheDaemonsHack(hack, (*it)[2]), 0) << (*it)[2];
    EXPECT_EQ(switches, 1 + 16 + 4 + 1) << "--root, the intros, the screen sizes, the frame rate";
    for (const char* wanted : {"arg-set=\"--screen=native\"", "arg-set=\"--screen=640x480\"", "arg-set=\"--fps\"",
                               "_label=\"Show frame rate\"", "arg-set=\"--intro none\"", "arg-set=\"--intro random\"",
                               "arg-set=\"--intro black\""})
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

TEST_F(InstallTest, TheExecutableIsStrippedAndTheManifestListsEveryFileSoThatAnUninstallTakesThemAway) {
    std::string sections;
    ASSERT_EQ(shell("readelf -S -W " + quoted(installed(kHack)), &sections), 0) << sections;
    EXPECT_EQ(sections.find(".debug_info"), std::string::npos) << "debugging information";
    EXPECT_EQ(sections.find(".symtab"), std::string::npos) << "a symbol table";

    std::set<fs::path> listed;
    std::istringstream lines(manifest_);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) listed.insert(line);
    EXPECT_EQ(listed, filesUnder(prefix_.path()));
    EXPECT_EQ(listed.count(installed("bin/zarn4olv")), 1u) << "the link on PATH";
    // What an uninstall does: every file of the manifest goes, and nothing stays.
    for (const fs::path& file : listed) fs::remove(file);
    EXPECT_EQ(filesUnder(prefix_.path()), std::set<fs::path>{});
}

TEST_F(InstallTest, TheManualPageHasNoWarnings) {
    for (const std::string checker : {"groff -ww -man -z", "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -"}) {
        std::string warnings;
        EXPECT_EQ(shell("gzip -dc " + quoted(installed(kManual)) + " | " + checker + " >/dev/null", &warnings), 0)
            << checker;
        EXPECT_EQ(warnings, "") << checker;
    }
    std::string text;
    shell("gzip -dc " + quoted(installed(kManual)) + " | MANWIDTH=200 man -l -", &text);
    // Each option the program takes, also the daemon's and the settings', has its paragraph.
    for (const char* option : {"--root", "-fps", "--interval=MS", "--lines=N", "--velocity-x=N", "--velocity-y=N",
                               "--intro=NAME", "--screen=", "--help", "--version", "--when-idle", "win.ini",
                               "zarn4olv-idle.service", "control.ini", "EXIT STATUS", "zarn4olv --root \\n\\"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

// Each a user turns on: nothing lands where every user's session would start it.
TEST_F(InstallTest, TheIdleWatcherComesAsAUserUnitAndAnAutostartEntryThatNoSessionStartsByItself) {
    std::string unit = readWholeFile(installed(kIdleUnit));
    EXPECT_NE(unit.find("\nExecStart=zarn4olv --when-idle\n"), std::string::npos) << unit;
    EXPECT_NE(unit.find("\nWantedBy=graphical-session.target\n"), std::string::npos) << unit;
    EXPECT_NE(unit.find("\nPartOf=graphical-session.target\n"), std::string::npos) << "it would outlive the session";
    std::string entry = readWholeFile(installed(kIdleAutostart));
    std::string problems;
    EXPECT_EQ(shell("desktop-file-validate " + quoted(installed(kIdleAutostart)), &problems), 0) << problems;
    EXPECT_EQ(problems, "");
    EXPECT_NE(entry.find("\nExec=zarn4olv --when-idle\n"), std::string::npos) << entry;
    EXPECT_FALSE(fs::exists(installed("etc/xdg/autostart"))) << "every user's session would start it";
}

TEST_F(InstallTest, TheDesktopEntryOpensTheSettingsDialogWithTheSaversIcon) {
    std::string entry = readWholeFile(installed(kDesktopEntry));
    std::string problems;
    EXPECT_EQ(shell("desktop-file-validate " + quoted(installed(kDesktopEntry)), &problems), 0) << problems;
    EXPECT_EQ(problems, "");
    EXPECT_NE(entry.find("\nName=Zarn 4 Olvet Settings\n"), std::string::npos);
    EXPECT_NE(entry.find("\nName[de]=Zarn 4 Olvet \xE2\x80\x93 Einstellungen\n"), std::string::npos)
        << "the German name with an en dash in UTF-8";
    EXPECT_NE(entry.find("\nExec=zarn4olv /c\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=zarn4olv\n"), std::string::npos);

    // The icon theme's pictures: the saver's own icon, each of its pixels a
    // square, transparent where the icon is.
    for (int size : {32, 64, 96, 128, 256}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::path file = installed("share/icons/hicolor/" + name + "/apps/zarn4olv.png");
        std::string bytes = readWholeFile(file);
        ASSERT_GT(bytes.size(), 26u) << name;
        auto header = [&](size_t at) {
            return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
                   (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
        };
        EXPECT_EQ(header(16), uint32_t(size)) << name << ": width";
        EXPECT_EQ(header(20), uint32_t(size)) << name << ": height";
        EXPECT_EQ(bytes[25], 6) << name << ": not RGBA";
        gdi::Surface picture(32, 32);
        ASSERT_TRUE(gdi::readPngInto(picture, file).ok) << name;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                BYTE index = saverIcon.pixels[y][x];
                uint32_t expected = index < 16 ? gdi::Surface::fromColorRef(SYSTEM_PALETTE16[index]) : 0;
                ASSERT_EQ(picture.at(x, y), expected) << name << ": first wrong pixel at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace velquin::testing
