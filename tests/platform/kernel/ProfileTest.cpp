// The profile operations on real files in the test's settings folder.
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kernel/ProfileStore.h"
#include "support/TestPlatform.h"
#include "windows.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;

// Binary, because the tests compare line ends byte for byte. The stream is a temporary, so the
// file is written and closed before the next statement.
void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty text, just like an empty one; a test that must
// tell them apart has to ask whether the file exists.
std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Size must not exceed the 64 bytes of the buffer. The default "?" tells a missing key from one
// with an empty value, and the starting text "untouched" would show up if the call wrote nothing.
std::string readString(LPCSTR section, LPCSTR key, LPCSTR defaultText = "?", short size = 64) {
    char buffer[64] = "untouched";
    GetPrivateProfileString(section, key, defaultText, buffer, size, "control.ini");
    return buffer;
}

// True when the folder really refuses new files (not so for root).
bool refusesNewFiles(const fs::path& folder) {
    // Tries it out instead of reading the mode bits. Any failure to open counts as a refusal, even
    // that of a folder that does not exist.
    fs::path probe = folder / "probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) return true;
    ::close(fd);
    // The folder is left as it was found.
    fs::remove(probe);
    return false;
}

TEST(Profile, ReadsIntegersAsTheirLow16Bits) {
    testing::TestPlatform test;
    // The number ends at the first character that is no digit, so 12abc is 12 and --3 is 0. Blanks
    // and one pair of quotes around it are skipped.
    writeBytes(test.settingsFile(),
               "[Numbers]\r\n"
               "minusOne=-1\r\nmax=65535\r\nwrapped=65536\r\nbig=99999\r\nlowest=-32768\r\n"
               "junk=12abc\r\nblanks=   42   \r\nplus=+7\r\ntwoSigns=--3\r\nletters=abc\r\nempty=\r\n"
               "quoted=\"-5\"\r\nlongDigits=0000000000000000000123\r\n");
    struct Case {
        const char* key;
        UINT expected;
    };
    // The result is unsigned: -1 becomes 65535, 99999 becomes 99999 - 65536 = 34463, and "-5"
    // becomes 65531 (0xFFFB). A key that is there without a number gives 0; only a missing key
    // gives the default, here -1 and so 0xFFFF as well.
    const Case cases[] = {
        {"minusOne", 0xFFFF}, {"max", 0xFFFF},    {"wrapped", 0},      {"big", 99999 - 65536}, {"lowest", 0x8000},
        {"junk", 12},         {"blanks", 42},     {"plus", 7},         {"twoSigns", 0},        {"letters", 0},
        {"empty", 0},         {"quoted", 0xFFFB}, {"longDigits", 123}, {"missing", 0xFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("Numbers", c.key, -1, "control.ini"), c.expected) << c.key;
    // A missing section and a missing file both give the default.
    EXPECT_EQ(GetPrivateProfileInt("No such section", "max", 100, "control.ini"), 100u);
    EXPECT_EQ(GetPrivateProfileInt("Numbers", "max", 5, "other.ini"), 5u);
}

TEST(Profile, MatchesSectionsAndKeysWithoutRegardToCase) {
    testing::TestPlatform test;
    // The literal is split after \xDC because b and e are hexadecimal digits and would be taken
    // into the escape.
    writeBytes(test.settingsFile(),
               "[Screen Saver.Velquin]\nintroType=3\n[\xC4nderung]\n\xDC"
               "ber=1\n");
    EXPECT_EQ(GetPrivateProfileInt("SCREEN SAVER.velquin", "INTROTYPE", -1, "control.ini"), 3u);
    // Case is ignored beyond ASCII too: \xE4 must match \xC4, and \xFC must match \xDC.
    EXPECT_EQ(GetPrivateProfileInt("\xE4nderung",
                                   "\xFC"
                                   "BER",
                                   0, "control.ini"),
              1u);

    // The write finds the existing line by the same matching and leaves the section and key
    // spelled as the file has them. A second section or key in the caller's spelling would be the
    // failure here.
    ASSERT_TRUE(WritePrivateProfileString("screen saver.VELQUIN", "IntroType", "-1", "control.ini"));
    EXPECT_EQ(readBytes(test.settingsFile()),
              "[Screen Saver.Velquin]\nintroType=-1\n[\xC4nderung]\n\xDC"
              "ber=1\n");
}

TEST(Profile, ReadsTextsTrimmedUnquotedAndCut) {
    testing::TestPlatform test;
    writeBytes(test.settingsFile(),
               "[Texts]\nplain=  two words  \nquoted=\" inner blanks \"\nsingle='x'\nhalf=\"open\nlong=abcdefgh\n"
               "empty=\n");
    // Blanks around a value go, but those inside a pair of quotes stay. Single quotes work as
    // well, and a quote without its partner is part of the text.
    EXPECT_EQ(readString("Texts", "plain"), "two words");
    EXPECT_EQ(readString("Texts", "quoted"), " inner blanks ");
    EXPECT_EQ(readString("Texts", "single"), "x");
    EXPECT_EQ(readString("Texts", "half"), "\"open");
    // The key exists, so its empty value wins over the default "?".
    EXPECT_EQ(readString("Texts", "empty"), "");
    EXPECT_EQ(readString("Texts", "missing", "fallback"), "fallback");
    // A null default counts as an empty text.
    EXPECT_EQ(readString("Texts", "missing", nullptr), "");
    EXPECT_EQ(readString("Nowhere", "plain", "fallback"), "fallback");

    char buffer[8] = "xxxxxxx";
    // Size 4 holds three characters and the terminator; the result counts only the characters.
    // Size 1 below leaves just the terminator.
    EXPECT_EQ(GetPrivateProfileString("Texts", "long", "", buffer, 4, "control.ini"), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(GetPrivateProfileString("Texts", "long", "", buffer, 1, "control.ini"), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(Profile, WritesWhatReadsBackTheSame) {
    testing::TestPlatform test;
    for (const char* value : {"-1", "0", "32767", "-32768"}) {
        ASSERT_TRUE(WritePrivateProfileString("Screen Saver.Velquin Zar4 Olv", "Speed", value, "control.ini"));
        char text[8];
        // The read gives the low 16 bits without a sign, so -32768 arrives as 0x8000 and the cast
        // to short makes it negative again.
        wsprintf(text, "%d", short(GetPrivateProfileInt("Screen Saver.Velquin Zar4 Olv", "Speed", 100, "control.ini")));
        EXPECT_STREQ(text, value);
    }
    // Bytes above 127 go to the file and back unchanged.
    ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "\xC4X\xFC", "control.ini"));
    EXPECT_EQ(readString("ScreenSaver", "Password"), "\xC4X\xFC");
}

// A value that the reader would change (blanks at an end, a pair of quotes
// around it) goes inside one more pair of quotes; every other one as it is.
// A line end cannot be held by a line: the write fails and says why.
TEST(Profile, WritesAValueTheReaderWouldChangeInsideOneMorePairOfQuotes) {
    testing::TestPlatform test;
    // Take '|' with its single quotes: written bare it would read back as |, so it is stored as
    // "'|'" and the reader strips only the outer pair. The value 'a" needs no extra pair because
    // its two quotes differ, and a'b' needs none because it does not start with one.
    const struct {
        std::string value;
        std::string line;  // as written
    } cases[] = {
        {"'|'", "\"'|'\""},
        {"\"n\"", "\"\"n\"\""},
        {"''", "\"''\""},
        {" lead", "\" lead\""},
        {"trail\t", "\"trail\t\""},
        {"\" x \"", "\"\" x \"\""},
        {"'", "'"},
        {"'a\"", "'a\""},
        {"a'b'", "a'b'"},
        {"-1", "-1"},
        {";x=y", ";x=y"},
        {"", ""},
    };
    // Each row overwrites the same key, so the file never has more than this one section and line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", c.value.c_str(), "control.ini"));
        EXPECT_EQ(readBytes(test.settingsFile()), "[ScreenSaver]\r\nPassword=" + c.line + "\r\n");
        EXPECT_EQ(readString("ScreenSaver", "Password"), c.value);
    }
    // Has to be asked before the refused writes below, which set the error.
    EXPECT_EQ(GetExtendedError(), 0) << "no write has failed";
    // Both CR and LF are refused, alone or together. The file must still hold the empty value of
    // the table's last row, so that row has to stay last.
    for (const char* value : {"a\r\nb=c", "a\nb", "a\r"}) {
        EXPECT_FALSE(WritePrivateProfileString("ScreenSaver", "Password", value, "control.ini"));
        EXPECT_EQ(GetExtendedError(), ERROR_INVALID_DATA);
        EXPECT_EQ(readBytes(test.settingsFile()), "[ScreenSaver]\r\nPassword=\r\n");
    }
}

// GetExtendedError after each kind of failure, and standard error once for
// each file however often its writes fail.
TEST(Profile, AFailedWriteTellsWhyOnceAndTheProgramMayAsk) {
    testing::TestPlatform test;
    writeBytes(test.settingsFile(), "[A]\r\nx=1\r\n");
    // The folder still allows a replacement to be put in place of this file, yet its own read-only
    // mode must be respected.
    fs::permissions(test.settingsFile(), fs::perms(0444));
    // A directory where the file should be is the second kind of failure; it gives the same error
    // code but another message.
    fs::create_directory(test.settingsDir() / "folder.ini");
    ::testing::internal::CaptureStderr();
    // Three rounds on two files are six failed writes, but only two lines on standard error.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", "control.ini"));
        EXPECT_EQ(GetExtendedError(), ERROR_ACCESS_DENIED);
        EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", "folder.ini"));
        EXPECT_EQ(GetExtendedError(), ERROR_ACCESS_DENIED);
    }
    // Goes to a third file that has no obstacle, to see what a success does to the stored error.
    EXPECT_TRUE(WritePrivateProfileString("A", "x", "2", "other.ini"));
    EXPECT_EQ(GetExtendedError(), ERROR_ACCESS_DENIED) << "a write that succeeds leaves the reason";
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("control.ini: read-only"), std::string::npos) << said;
    EXPECT_NE(said.find("folder.ini: a directory"), std::string::npos) << said;
    fs::permissions(test.settingsFile(), fs::perms(0644));
}

// One fixture in every line-end style, and with an editor's byte-order mark:
// every write changes exactly one line or adds exactly one.
TEST(Profile, WritesKeepEveryOtherByte) {
    // [Other] has a Speed too, so a write that ignored the section would change the wrong line.
    // The comments, the unknown key and the line without an equals sign must all come through.
    const std::string original =
        "; Velquin settings, edited by hand\n"
        "\n"
        "[Other]\n"
        "Speed=5\n"
        "\n"
        "[Screen Saver.Velquin Zar4 Olv]\n"
        "; tuned\n"
        "  speed = 100\n"
        "Unknown=keep me\n"
        "not a key line\n"
        "\n"
        "[Empty]\n"
        "; nothing yet\n";
    struct Write {
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    };
    // The text to replace must occur in the original, or replace throws; the first match is the
    // one changed.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = original;
        return s.replace(s.find(from), from.size(), to);
    };
    // An existing line is written anew with the file's spelling of the key but without the blanks
    // around it. A new key goes after the section's last key line, or right after the header when
    // there is none. A new section goes to the end behind an empty line.
    const Write writes[] = {
        {"SCREEN SAVER.velquin zar4 olv", "Speed", "250", replaced("  speed = 100\n", "speed=250\n")},
        {"Screen Saver.Velquin Zar4 Olv", "usedLines", "7",
         replaced("Unknown=keep me\n", "Unknown=keep me\nusedLines=7\n")},
        {"Empty", "first", "1", replaced("[Empty]\n", "[Empty]\nfirst=1\n")},
        {"New", "k", "v", original + "\n[New]\nk=v\n"},
    };
    struct Style {
        const char* name;
        const char* ending;
        const char* start;
    };
    // A CR alone ends a line too. The byte-order mark must stay in front and must not hide the
    // first line's content.
    const Style styles[] = {{"LF", "\n", ""},
                            {"CR LF", "\r\n", ""},
                            {"CR", "\r", ""},
                            {"byte-order mark and CR LF", "\r\n", "\xEF\xBB\xBF"}};
    for (const Style& style : styles) {
        // Turns both the original and the expected text into the style, so the two are compared in
        // full, mark included.
        auto withEnding = [&](std::string text) {
            std::string out = style.start;
            for (char c : text) out += c == '\n' ? std::string(style.ending) : std::string(1, c);
            return out;
        };
        for (const auto& w : writes) {
            // A fresh folder for each pair of style and write, so no write sees the result of
            // another.
            testing::TestPlatform test;
            writeBytes(test.settingsFile(), withEnding(original));
            ASSERT_TRUE(WritePrivateProfileString(w.section, w.key, w.value, "control.ini"));
            EXPECT_EQ(readBytes(test.settingsFile()), withEnding(w.expected))
                << w.section << "/" << w.key << " with " << style.name;
            // Reads through the new file: the first write gives 250 and the other three must leave
            // the 100 alone. The key is compared as a std::string because two char pointers would
            // compare by address.
            EXPECT_EQ(GetPrivateProfileInt("Screen Saver.Velquin Zar4 Olv", "speed", -1, "control.ini"),
                      w.key == std::string("Speed") ? 250u : 100u)
                << style.name;
        }
    }
}

TEST(Profile, KeepsAMissingLastLineEnd) {
    testing::TestPlatform test;
    // The last line has no end. A line added after it must first end it, but the file then again
    // stops without one.
    writeBytes(test.settingsFile(), "[A]\r\nx=1");
    ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", "control.ini"));
    EXPECT_EQ(readBytes(test.settingsFile()), "[A]\r\nx=1\r\ny=2");
    // The new section needs two line ends before it: one to end y=2 and one for the empty line.
    ASSERT_TRUE(WritePrivateProfileString("B", "z", "3", "control.ini"));
    EXPECT_EQ(readBytes(test.settingsFile()), "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3");
}

TEST(Profile, MakesANewFileWithCrLfInAFolderMadeOnFirstWrite) {
    testing::TemporaryFolder root;
    PlatformConfig config;
    // Neither of the two folder levels exists yet.
    config.settingsDir = root.path() / "config" / "velquin";
    testing::TestPlatform test({640, 480}, config);
    // Reading gives the default and must not create the folder; only the write below may.
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 9, "control.ini"), 9u);
    EXPECT_FALSE(fs::exists(config.settingsDir));

    ASSERT_TRUE(WritePrivateProfileString("Screen Saver.Velquin", "introType", "-1", "control.ini"));
    // An empty value is still a key with its line, unlike a null value, which removes the key.
    ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "", "control.ini"));
    EXPECT_EQ(readBytes(config.settingsDir / "control.ini"),
              "[Screen Saver.Velquin]\r\nintroType=-1\r\n\r\n[ScreenSaver]\r\nPassword=\r\n");
    EXPECT_EQ(fs::status(config.settingsDir / "control.ini").permissions(), fs::perms(0600))
        << "it may come to hold a password";
}

TEST(Profile, ReplacesTheFileWholeKeepingItsModeAndLink) {
    testing::TestPlatform test;
    fs::path real = test.settingsDir() / "real.ini";
    writeBytes(real, "[A]\nx=1\n");
    // Mode 0640, which differs from the 0600 of a newly made file, so the check below can tell a
    // kept mode from a new one.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The write goes through the link, so it must replace real.ini and not the link itself.
    fs::create_symlink("real.ini", test.settingsFile());
    struct stat before;
    ASSERT_EQ(::stat(real.c_str(), &before), 0);

    ASSERT_TRUE(WritePrivateProfileString("A", "x", "2", "control.ini"));
    struct stat after;
    ASSERT_EQ(::stat(real.c_str(), &after), 0);
    // Another inode means that a new file took the old one's place, so a reader sees either the
    // whole old text or the whole new one.
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place instead of replaced";
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_TRUE(fs::is_symlink(test.settingsFile()));
    EXPECT_EQ(readBytes(real), "[A]\nx=2\n");
    // Two entries: the link and its target.
    EXPECT_EQ(std::distance(fs::directory_iterator(test.settingsDir()), fs::directory_iterator()), 2)
        << "a temporary file was left behind";
}

// The checks of a write that cannot succeed, as a user that the folders refuse.
std::string checkRefusedWrites(const fs::path& readOnlyFolder, const fs::path& openFolder) {
    // Without a real refusal the checks below would prove nothing, so the caller is told to skip.
    if (!refusesNewFiles(readOnlyFolder)) return "SKIP";
    std::string failures;
    // Failures are gathered as text because this may run in a child process, where a failed EXPECT
    // would not reach the parent's result.
    auto check = [&](bool ok, const char* what) {
        if (!ok) failures += std::string(what) + "; ";
    };
    PlatformConfig config;
    config.settingsDir = readOnlyFolder;
    testing::TestPlatform test({640, 480}, config);
    check(!WritePrivateProfileString("A", "x", "2", "control.ini"), "an existing file was written");
    check(!WritePrivateProfileString("B", "y", "3", "new.ini"), "a new file was written");
    // The file really holds x=1, so the default 7 shows that it was not read. An absolute path
    // takes the place of a name in the settings folder.
    check(GetPrivateProfileInt("A", "x", 7, (openFolder / "secret.ini").c_str()) == 7,
          "an unreadable file did not read as missing");
    // This folder accepts new files, so a replacement would succeed; the write has to stop because
    // it cannot read what it would have to keep.
    check(!WritePrivateProfileString("A", "x", "2", (openFolder / "secret.ini").c_str()),
          "an unreadable file was replaced");
    return failures;
}

TEST(Profile, AFailedWriteChangesNothing) {
    testing::TemporaryFolder root;
    fs::path readOnly = root.path() / "read-only";
    fs::path open = root.path() / "open";
    fs::create_directories(readOnly);
    fs::create_directories(open);
    const std::string original = "[A]\r\nx=1\r\n";
    // The files are written first, since the modes set below would refuse it.
    writeBytes(readOnly / "control.ini", original);
    writeBytes(open / "secret.ini", original);
    fs::permissions(open / "secret.ini", fs::perms::none);
    fs::permissions(open, fs::perms::all);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    // The other user must be able to pass through the root folder to reach the two inside it.
    fs::permissions(root.path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);

    std::string failures;
    if (::geteuid() != 0) {
        failures = checkRefusedWrites(readOnly, open);
    } else {
        // Root passes every permission, so the checks run as nobody in a child.
        int channel[2];
        // Carries the child's list of failures back to the parent.
        ASSERT_EQ(::pipe(channel), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            // The order matters: the groups and the group id need root's rights, so the user id
            // has to go last. If one of the steps fails, the checks are skipped and not run as
            // root.
            std::string result = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0
                                     ? checkRefusedWrites(readOnly, open)
                                     : "SKIP";
            ssize_t ignored = ::write(channel[1], result.data(), result.size());
            (void)ignored;
            ::_exit(0);
        }
        ::close(channel[1]);
        // Read until the pipe ends. That end comes only because the parent has closed its own copy
        // of the writing side; otherwise the loop would wait for ever.
        char buffer[512];
        ssize_t n;
        while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) failures.append(buffer, size_t(n));
        ::close(channel[0]);
        ::waitpid(child, nullptr, 0);
    }
    // Lets the owner remove the folder's contents again.
    fs::permissions(readOnly, fs::perms::owner_all, fs::perm_options::add);
    // The file must be readable for the comparison below, or it would come back as an empty text.
    fs::permissions(open / "secret.ini", fs::perms::owner_read);
    if (failures == "SKIP") GTEST_SKIP() << "file permissions do not bind any user we can be";
    EXPECT_EQ(failures, "");
    EXPECT_EQ(readBytes(readOnly / "control.ini"), original);
    EXPECT_EQ(readBytes(open / "secret.ini"), original);
    // One entry in each folder: no temporary file stayed behind after the refused writes.
    EXPECT_EQ(std::distance(fs::directory_iterator(readOnly), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(open), fs::directory_iterator()), 1);
}

// Eight processes change keys of their own in one file at once, as the
// configuration dialog and a running saver can: none loses another's change.
TEST(Profile, WritersInSeveralProcessesKeepEachOthersChanges) {
    testing::TemporaryFolder folder;
    constexpr int kWriters = 8;
    constexpr int kWrites = 40;
    const std::string file = (folder.path() / "control.ini").string();
    // A key that no writer touches, to show that the others' lines are carried over as well.
    writeBytes(file, "[Shared]\r\nkept=yes\r\n");
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Made after the fork, so the writers have nothing in common but the folder.
            kernel::ProfileStore store(folder.path());
            // Becomes the exit status, which holds only 8 bits. At most 40 failures fit; with 256
            // or more writes the count could wrap to 0 and look like success.
            int failures = 0;
            std::string key = "writer" + std::to_string(writer);
            for (int value = 1; value <= kWrites; ++value)
                failures += !store.write("Shared", key, std::to_string(value), "control.ini");
            ::_exit(failures);
        }
        children.push_back(child);
    }
    // All writers must be finished before the file is judged.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writes failed: " << WEXITSTATUS(status);
    }
    // If two writers had read the same old text and each had put back its own version, one key
    // would be missing or stay below 40.
    kernel::ProfileStore store(folder.path());
    EXPECT_EQ(store.readString("Shared", "kept", "control.ini"), "yes");
    for (int writer = 0; writer < kWriters; ++writer)
        EXPECT_EQ(store.readString("Shared", "writer" + std::to_string(writer), "control.ini"), std::to_string(kWrites))
            << "writer " << writer;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

TEST(Profile, NullValueRemovesTheKeyAndNullKeyTheSection) {
    testing::TestPlatform test;
    writeBytes(test.settingsFile(), "[A]\nx=1\ny=2\n[B]\nz=3\n");
    // Only the line of the key goes, and the names are matched without regard to case.
    ASSERT_TRUE(WritePrivateProfileString("a", "X", nullptr, "control.ini"));
    EXPECT_EQ(readBytes(test.settingsFile()), "[A]\ny=2\n[B]\nz=3\n");
    // Takes the header together with the keys that are left, up to the next header.
    ASSERT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "control.ini"));
    EXPECT_EQ(readBytes(test.settingsFile()), "[B]\nz=3\n");
    // Removing from a file that does not exist succeeds, as there is nothing to remove, and must
    // not create the file.
    ASSERT_TRUE(WritePrivateProfileString("C", "gone", nullptr, "absent.ini"));
    EXPECT_FALSE(fs::exists(test.settingsFile("absent.ini")));
}

TEST(Profile, TracesWhatItReadsAndWrites) {
    testing::TestPlatform test;
    test.platform().trace().keepInMemory(true);
    writeBytes(test.settingsFile(), "[S]\nk=value\n");
    // Too small on purpose: "value" is cut to "val" with its terminator, and the trace must show
    // what the program received, not what the file holds.
    char buffer[4];
    GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, "control.ini");
    GetPrivateProfileInt("S", "n", -1, "control.ini");
    const auto& lines = test.platform().trace().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        R"({"t":0,"call":"GetPrivateProfileString","args":["S","k","",null,4,"control.ini"],"result":3,"out":"val"})");
    // The default is recorded as it was passed, -1, and the result as it was returned, 65535.
    EXPECT_EQ(lines[1], R"({"t":0,"call":"GetPrivateProfileInt","args":["S","n",-1,"control.ini"],"result":65535})");
}

// The platform's password key holds a stored form, which is as good as the
// password to whoever reads it: the trace shows it as the typed text, as
// asterisks, there and wherever the program passes the buffer next.
TEST(Profile, TracesTheStoredPasswordAsAsterisks) {
    testing::TestPlatform test;
    test.platform().trace().keepInMemory(true);
    // Section and key are spelled unlike the read below, so the masking must ignore case just as
    // the lookup does.
    ASSERT_TRUE(WritePrivateProfileString("screensaver", "PASSWORD", "'|'", "control.ini"));
    char stored[21];
    GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof stored, "control.ini");
    // The buffer now goes to a call that knows nothing of profiles; its trace must still hide the
    // text.
    lstrcmpi(stored, "x");
    const auto& lines = test.platform().trace().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(R"("call":"WritePrivateProfileString","args":["screensaver","PASSWORD","***",)"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(R"("call":"GetPrivateProfileString","args":["ScreenSaver","Password",)"), std::string::npos)
        << lines[1];
    // The result 3 is the true length of '|' with its quotes, and there is one asterisk for each
    // character.
    EXPECT_NE(lines[1].find(R"("result":3,"out":"***"})"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], R"({"t":0,"call":"lstrcmpi","args":["***","x"],"result":-1})");
}

TEST(ProfileOverrides, TheRunsValuesAnswerForTheirKeysAndTheirWritesNeverReachTheFile) {
    PlatformConfig config;
    // The file name is part of each entry, so the values hold for that file alone.
    config.profileOverrides = {{"control.ini", "Screen Saver.Velquin Zar4 Olv", "Speed", "250"},
                               {"control.ini", "Screen Saver.Velquin", "introType", "-3"},
                               {"control.ini", "Screen Saver.Velquin", "introType", "12"}};  // the later one holds
    // The file says 100 where the run says 250, so each answer tells which of the two it came
    // from.
    testing::TestPlatform test({64, 64}, config);
    const std::string stored = "[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=100\r\nusedLines=7\r\n";
    writeBytes(test.settingsFile(), stored);

    EXPECT_EQ(GetPrivateProfileInt("Screen Saver.Velquin Zar4 Olv", "Speed", 100, "control.ini"), 250u);
    EXPECT_EQ(GetPrivateProfileInt("screen saver.velquin zar4 olv", "SPEED", 100, "CONTROL.INI"), 250u)
        << "names are matched without regard to case";
    EXPECT_EQ(GetPrivateProfileInt("Screen Saver.Velquin Zar4 Olv", "usedLines", 5, "control.ini"), 7u)
        << "the other keys come from the file";
    // The file has no such section, so the 12 can only come from the run's values, and from the
    // later of the two entries.
    EXPECT_EQ(GetPrivateProfileInt("Screen Saver.Velquin", "introType", -1, "control.ini"), 12u);
    EXPECT_EQ(readString("Screen Saver.Velquin Zar4 Olv", "Speed"), "250");
    EXPECT_EQ(GetPrivateProfileInt("Screen Saver.Velquin Zar4 Olv", "Speed", 100, "other.ini"), 100u)
        << "another file has no such value";

    // Reports success although nothing goes to disk; the read that follows gets the new value, -1
    // as 0xFFFF.
    EXPECT_TRUE(WritePrivateProfileString("Screen Saver.Velquin", "introType", "-1", "control.ini"));
    EXPECT_EQ(GetPrivateProfileInt("Screen Saver.Velquin", "introType", 0, "control.ini"), 0xFFFFu)
        << "the write changes the run's value";
    EXPECT_EQ(readBytes(test.settingsFile()), stored) << "the file stays as it was";
    // This key has no value of the run, so it reaches the file. Speed must stay 100 there: the
    // run's 250 may not slip in with the write.
    EXPECT_TRUE(WritePrivateProfileString("Screen Saver.Velquin Zar4 Olv", "usedLines", "9", "control.ini"));
    EXPECT_EQ(readBytes(test.settingsFile()), "[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=100\r\nusedLines=9\r\n")
        << "the other keys are written as always";
}

}  // namespace
}  // namespace velquin
