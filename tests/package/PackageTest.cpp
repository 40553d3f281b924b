// The Debian package as scripts/package.sh builds it: its files, its
// control fields, lintian's verdict, and an install and a removal into a
// private root with an admin folder of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/ShellCommand.h"
#include "support/TestPlatform.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

// Every file and link of the package, without the folders.
const std::set<std::string> kFiles = {
    "usr/bin/zarn4olv",
    "usr/lib/systemd/user/zarn4olv-idle.service",
    "usr/libexec/xscreensaver/zarn4olv",
    "usr/share/applications/zarn4olv-settings.desktop",
    "usr/share/doc/zarn4olv/changelog.Debian.gz",
    "usr/share/doc/zarn4olv/copyright",
    "usr/share/icons/hicolor/32x32/apps/zarn4olv.png",
    "usr/share/icons/hicolor/64x64/apps/zarn4olv.png",
    "usr/share/icons/hicolor/96x96/apps/zarn4olv.png",
    "usr/share/icons/hicolor/128x128/apps/zarn4olv.png",
    "usr/share/icons/hicolor/256x256/apps/zarn4olv.png",
    "usr/share/man/man6/zarn4olv.6.gz",
    "usr/share/xscreensaver/config/zarn4olv.xml",
    "usr/share/zarn4olv/autostart/zarn4olv-idle.desktop",
};

// Paths come back relative to root, in the form kFiles has, so one list serves both the package
// listing and an installed tree. A root that cannot be opened gives an empty set instead of an
// exception.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    std::error_code ignored;
    // is_directory follows links, so a link to a folder would be dropped without the is_symlink
    // test. The iterator itself does not descend into such links.
    for (auto it = fs::recursive_directory_iterator(root, ignored); it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_directory() || it->is_symlink()) files.insert(it->path().lexically_relative(root).string());
    return files;
}

// The package that the test PackageBuild made with scripts/package.sh.
class PackageTest : public ::testing::Test {
protected:
    // Directory order is unspecified and each match overwrites the last, so with several .deb
    // files any one of them may be tested. The fatal assertion keeps the test body from running
    // with an empty path.
    void SetUp() override {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(VELQUIN_PACKAGE_DIR, ignored))
            if (entry.path().extension() == ".deb") package_ = entry.path();
        ASSERT_FALSE(package_.empty()) << "no package in " << VELQUIN_PACKAGE_DIR
                                       << " (the test PackageBuild makes it)";
    }

    fs::path package_;
};

TEST_F(PackageTest, HoldsTheSaverItsDescriptionsItsIconsAndItsManualWithTheExecutableStripped) {
    std::string listing;
    ASSERT_EQ(shell("dpkg-deb -c " + quoted(package_), &listing), 0) << listing;
    std::set<std::string> listed;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // "-rw-r--r-- root/root 348 2026-12-20 18:24 ./usr/share/..." and links "./a -> b".
        size_t path = line.find(" ./");
        if (path == std::string::npos || line.front() == 'd') continue;
        // Skips the space, the dot and the slash, then cuts a link's target: " ./usr/bin/zarn4olv
        // -> ../libexec/..." becomes "usr/bin/zarn4olv". A plain file has no arrow, and substr
        // then keeps the whole name.
        std::string name = line.substr(path + 3);
        listed.insert(name.substr(0, name.find(" -> ")));
        EXPECT_TRUE(line.find(" root/root ") != std::string::npos) << line;
    }
    EXPECT_EQ(listed, kFiles);
    EXPECT_NE(listing.find("./usr/bin/zarn4olv -> ../libexec/xscreensaver/zarn4olv"), std::string::npos);

    TemporaryFolder unpacked;
    ASSERT_EQ(shell("dpkg-deb -x " + quoted(package_) + " " + quoted(unpacked.path())), 0);
    std::string sections;
    ASSERT_EQ(shell("readelf -S -W " + quoted(unpacked.path() / "usr/libexec/xscreensaver/zarn4olv"), &sections), 0);
    // Section names are searched as text. The dynamic symbol table, .dynsym, stays in a stripped
    // executable and does not match ".symtab".
    EXPECT_EQ(sections.find(".debug_info"), std::string::npos) << "debugging information";
    EXPECT_EQ(sections.find(".symtab"), std::string::npos) << "a symbol table";
}

TEST_F(PackageTest, NamesItsVersionArchitectureAndTheLibrariesItLinksAndSuggestsTheDaemon) {
    // The exit status is dropped: a failed query shows up as a wrong value in the comparisons
    // below.
    auto field = [&](const std::string& name) {
        std::string value;
        shell("dpkg-deb -f " + quoted(package_) + " " + name, &value);
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    };
    std::string architecture;
    shell("dpkg --print-architecture", &architecture);
    // Takes off the line end, which would otherwise spoil both the field comparison and the file
    // name built below.
    architecture.pop_back();
    EXPECT_EQ(field("Package"), "zarn4olv");
    EXPECT_EQ(field("Version"), std::string(VELQUIN_VERSION) + "-1");
    EXPECT_EQ(field("Architecture"), architecture);
    EXPECT_EQ(package_.filename(), "zarn4olv_" + std::string(VELQUIN_VERSION) + "-1_" + architecture + ".deb");
    // The trailing space demands a version constraint after the name, as in "libc6 (>= ...)", and
    // keeps longer package names from matching. libxext6 has none, so it passes with or without a
    // version.
    std::string depends = field("Depends");
    for (const char* library : {"libc6 ", "libstdc++6 ", "libpng16-16 ", "libfreetype6 ", "libfontconfig1 ",
                                "libxkbcommon-x11-0 ", "libx11-6 ", "libxext6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing in " << depends;
    // Loaded by the idle watcher at run time, which dpkg-shlibdeps does not see.
    EXPECT_NE(depends.find("libsystemd0 (>= 237)"), std::string::npos) << "sd-bus missing in " << depends;
    EXPECT_NE(depends.find("fonts-liberation"), std::string::npos) << "the dialogs' font missing in " << depends;
    EXPECT_EQ(depends.find("xscreensaver"), std::string::npos) << depends;
    EXPECT_EQ(field("Suggests"), "xscreensaver");
    EXPECT_NE(field("Description").find("XScreenSaver"), std::string::npos);
}

TEST_F(PackageTest, LintianFindsNoErrors) {
    std::string report;
    int status = shell("lintian --no-tag-display-limit " + quoted(package_), &report);
    EXPECT_EQ(status, 0) << report;
    // This finds an error on any line but the first, which has no line feed before it; the next
    // check covers that one. Warnings alone do not match.
    EXPECT_EQ(report.find("\nE: "), std::string::npos) << report;
    EXPECT_FALSE(report.starts_with("E: ")) << report;
}

TEST_F(PackageTest, InstallsIntoARootAndItsRemovalTakesEveryFileAway) {
    TemporaryFolder place;
    // Siblings, so that dpkg's database is not counted among the files under root.
    fs::path root = place.path() / "root", admin = place.path() / "admin";
    for (const char* folder : {"info", "updates", "triggers"}) fs::create_directories(admin / folder);
    // Empty files are enough: dpkg reads them as a database with no packages.
    for (const char* file : {"status", "available"}) std::fclose(std::fopen((admin / file).c_str(), "w"));
    fs::create_directories(root);
    // The empty database satisfies no dependency, and an ordinary user can neither chroot for the
    // package scripts nor write the system's log; each option lifts one of these obstacles.
    const std::string dpkg = "dpkg --instdir=" + quoted(root) + " --admindir=" + quoted(admin) +
                             " --force-depends --force-not-root --force-script-chrootless --log=/dev/null ";
    std::string log;
    ASSERT_EQ(shell(dpkg + "-i " + quoted(package_), &log), 0) << log;
    EXPECT_EQ(filesUnder(root), kFiles);
    // is_regular_file follows the link, so its relative target must resolve inside this root.
    EXPECT_TRUE(fs::is_regular_file(root / "usr/bin/zarn4olv")) << "the link does not reach the saver";
    ASSERT_EQ(shell(dpkg + "-r zarn4olv", &log), 0) << log;
    // Folders are not counted, so an empty one left behind would pass.
    EXPECT_EQ(filesUnder(root), std::set<std::string>{}) << "the removal left files";
}

}  // namespace
}  // namespace velquin::testing
