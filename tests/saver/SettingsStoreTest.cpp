// The settings store in control.ini, and the texts of the string table, in
// a task of a fresh platform with its own settings folder.
#include <gtest/gtest.h>

#include <cstring>

#include "host/SaverMain.h"
#include "saver/SaverTestSupport.h"
#include "settings/SettingsStore.h"

namespace saver::testing {
namespace {

// What start-up and the saver window do before the settings are used.
void loadEverything(HINSTANCE instance) {
    appInstance = instance;
    LoadString(instance, 1007, SaverStrings.appName, sizeof SaverStrings.appName);
    LoadSaverStrings();
    // Last, because it needs what came before: the section is appName, and the file name and the
    // key PWProtected are texts of the string table too.
    LoadSaverSettings();
}

struct Settings {
    WORD speed;
    short xPosition, yPosition, xVelocity, yVelocity, usedLines;
    BOOL protectedFlag;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// The values are positional: their order has to follow the members of Settings, since two shorts
// swapped here would still compile.
Settings loadedSettings() {
    return {SaverSettings.Speed,     SaverSettings.xPosition, SaverSettings.yPosition,  SaverSettings.xVelocity,
            SaverSettings.yVelocity, SaverSettings.usedLines, SaverSettings.PWProtected};
}

// GoogleTest finds this by the argument's type and prints readable values when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Settings& s) {
    return out << "{" << s.speed << ", " << s.xPosition << ", " << s.yPosition << ", " << s.xVelocity << ", "
               << s.yVelocity << ", " << s.usedLines << ", " << s.protectedFlag << "}";
}

const Settings defaults = {100, 0, 0, 2, 3, 5, 0};

TEST(SettingsStore, GivesTheDefaultsWithoutAFileAndWithoutTheSaversSection) {
    // The section [Screen Saver.Velquin] is the beginning of the saver's own name. A match by
    // prefix, or one that ignored sections, would give a Speed of 7 instead of 100.
    const char* files[] = {
        nullptr,
        // Other sections, the collection's and the shared password section, hold the same keys.
        "[Screen Saver.Velquin]\r\nintroType=3\r\nSpeed=7\r\n\r\n[ScreenSaver]\r\nPassword=ABC\r\nusedLines=9\r\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file ? "a file without the section" : "no file");
        SaverTask task;
        if (file) writeFile(task.testPlatform().settingsFile(), file);
        task.run([](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
            loadEverything(instance);
            return 0;
        });
        // SaverSettings is a global of the program, so it can still be read after the task has
        // ended.
        EXPECT_EQ(loadedSettings(), defaults);
    }
}

TEST(SettingsStore, ReadsTheSevenKeysInOrderWithTheirDefaults) {
    SaverTask task;
    task.run([](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        loadEverything(instance);
        return 0;
    });
    std::vector<std::string> reads;
    // Gathered by the call's name alone, so an eighth read, of whatever key or file, would make
    // the comparison fail.
    for (const auto& call : callsNamed(task.trace(), "GetPrivateProfileInt")) reads.push_back(call.args);
    const std::string section = "\"Screen Saver.Velquin Zar4 Olv\"";
    const std::vector<std::string> expected = {
        "[" + section + ",\"Speed\",100,\"control.ini\"]",     "[" + section + ",\"xPosition\",0,\"control.ini\"]",
        "[" + section + ",\"yPosition\",0,\"control.ini\"]",   "[" + section + ",\"xVelocity\",2,\"control.ini\"]",
        "[" + section + ",\"yVelocity\",3,\"control.ini\"]",   "[" + section + ",\"usedLines\",5,\"control.ini\"]",
        "[" + section + ",\"PWProtected\",0,\"control.ini\"]",
    };
    EXPECT_EQ(reads, expected);
}

TEST(SettingsStore, EveryValueTheDialogCanStoreReadsBackUnchanged) {
    const struct {
        Settings stored;
        // Looked for in the file, because the round trip alone would not show the stored form.
        // 40000 is kept as 40000 - 65536 = -25536.
        const char* speedText;
    } cases[] = {
        {{65535, -10, 32767, 25, 1, 32, 1}, "Speed=-1"},
        {{40000, -32768, 0, 1, 25, 1, 0}, "Speed=-25536"},
        {{0, 0, -1, 13, 7, 16, 1}, "Speed=0"},
        {{32767, 1024, 768, 2, 3, 5, 0}, "Speed=32767"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speedText);
        SaverTask task;
        task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
            loadEverything(instance);
            const char* app = SaverStrings.appName;
            // Speed is a WORD; the cast keeps its 16 bits and reads them as signed, so 65535 goes
            // out as -1 and comes back as 65535.
            WriteIntSetting(app, "Speed", (short)c.stored.speed);
            WriteIntSetting(app, "xPosition", c.stored.xPosition);
            WriteIntSetting(app, "yPosition", c.stored.yPosition);
            WriteIntSetting(app, "xVelocity", c.stored.xVelocity);
            WriteIntSetting(app, "yVelocity", c.stored.yVelocity);
            WriteIntSetting(app, "usedLines", c.stored.usedLines);
            WriteIntSetting(app, SaverStrings.protectedKey, c.stored.protectedFlag);
            // Wipes the values in memory, so that what is compared below was read from the file.
            // The strings stay, as the next load needs them for its section and key.
            std::memset(&SaverSettings, 0, sizeof SaverSettings);
            LoadSaverSettings();
            return 0;
        });
        EXPECT_EQ(loadedSettings(), c.stored);
        std::string file = readWholeFile(task.testPlatform().settingsFile());
        EXPECT_NE(file.find(c.speedText), std::string::npos) << file;
        EXPECT_NE(file.find("[Screen Saver.Velquin Zar4 Olv]"), std::string::npos) << file;
    }
}

TEST(SettingsStore, WritesTheSignedDecimalOfTheSixteenBits) {
    SaverTask task;
    std::vector<std::string> writes;
    task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        loadEverything(instance);
        task.clearTrace();
        // The four values cover a negative, zero, a positive and the lowest short, whose sign
        // cannot be turned around within 16 bits.
        for (short value : {-1, 0, 7, -32768}) WriteIntSetting(introSection, "introType", value);
        for (const auto& call : callsNamed(task.trace(), "WritePrivateProfileString")) writes.push_back(call.args);
        return 0;
    });
    const std::vector<std::string> expected = {
        "[\"Screen Saver.Velquin\",\"introType\",\"-1\",\"control.ini\"]",
        "[\"Screen Saver.Velquin\",\"introType\",\"0\",\"control.ini\"]",
        "[\"Screen Saver.Velquin\",\"introType\",\"7\",\"control.ini\"]",
        "[\"Screen Saver.Velquin\",\"introType\",\"-32768\",\"control.ini\"]",
    };
    EXPECT_EQ(writes, expected);
}

// Loading does not clamp. 100 lines is over 32, the most among the dialog's values tested above,
// and -3 is under their lowest velocity of 1, so code that uses the settings cannot count on the
// dialog's ranges.
TEST(SettingsStore, KeepsAHandEditedLineCountAsRead) {
    SaverTask task;
    writeFile(task.testPlatform().settingsFile(),
              "[Screen Saver.Velquin Zar4 Olv]\r\nusedLines=100\r\nxVelocity=-3\r\n");
    task.run([](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        loadEverything(instance);
        return 0;
    });
    EXPECT_EQ(SaverSettings.usedLines, 100);
    EXPECT_EQ(SaverSettings.xVelocity, -3);
}

TEST(SettingsStore, LoadsTheStringTableExactlyAndTheSameTwice) {
    SaverTask task;
    SaverStringsRecord first = {};
    task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        loadEverything(instance);
        // Copies the characters, not pointers to them, so the second load cannot change the copy.
        first = SaverStrings;
        LoadSaverStrings();
        return 0;
    });
    EXPECT_STREQ(SaverStrings.protectedKey, "PWProtected");
    EXPECT_STREQ(SaverStrings.iniFileName, "control.ini");
    EXPECT_STREQ(SaverStrings.passwordSection, "ScreenSaver");
    EXPECT_STREQ(SaverStrings.passwordKey, "Password");
    // The literal is split because a hex escape takes in every hex digit that follows: the b and e
    // of "berein" would become part of \xFC.
    EXPECT_STREQ(SaverStrings.mismatchText,
                 "Das neue Kennwort und die Kontrolleingabe stimmen nicht \xFC"
                 "berein.\n\nVersuchen Sie es erneut.");
    EXPECT_STREQ(SaverStrings.changeCaption,
                 "\xC4"
                 "ndere Kennwort...");
    EXPECT_STREQ(SaverStrings.wrongOldText,
                 "Das alte Kennwort stimmt nicht.\n\nPr\xFC"
                 "fen Sie die Eingabe und versuchen Sie es erneut.");
    EXPECT_STREQ(SaverStrings.appName, "Screen Saver.Velquin Zar4 Olv");
    // Compares the whole buffers, bytes after the terminators included, which the string checks
    // above do not look at.
    EXPECT_EQ(std::memcmp(&first, &SaverStrings, sizeof first), 0);
    // The saver's own section, the collection's and the shared password section are three.
    EXPECT_STREQ(introSection, "Screen Saver.Velquin");
    EXPECT_STRNE(introSection, SaverStrings.appName);
    EXPECT_STRNE(SaverStrings.passwordSection, SaverStrings.appName);
    EXPECT_STREQ(saverTitle, "VELQUIN: ZARN 4 OLVET");
}

TEST(SettingsStore, LoadsEachTextWithTheSizeOfItsBuffer) {
    SaverTask task;
    task.run([](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        loadEverything(instance);
        return 0;
    });
    std::vector<std::pair<std::string, std::string>> loads;
    for (const auto& call : callsNamed(task.trace(), "LoadString")) {
        auto items = listItems(call.args);
        // Stops before items[3] could reach past the end of a shorter list.
        ASSERT_EQ(items.size(), 4u) << call.raw;
        // Item 1 is the string's id, item 3 the buffer size, which counts the terminator: the 29
        // characters of appName need 30 of its 40.
        loads.emplace_back(items[1], items[3]);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1007", "40"}, {"1000", "22"},  {"1001", "13"}, {"1002", "22"},
        {"1003", "16"}, {"1004", "255"}, {"1005", "30"}, {"1006", "255"},
    };
    // Comparing the pairs in order also fixes that 1007 is loaded first and that no text is loaded
    // twice.
    EXPECT_EQ(loads, expected);
}

}  // namespace
}  // namespace saver::testing
