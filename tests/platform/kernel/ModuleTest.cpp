// Task start, the module's resources and exports, procedure instances and
// the pen extension.
#include <gtest/gtest.h>

#include <set>

#include "kernel/Kernel.h"
#include "support/TestPlatform.h"
#include "windows.h"

namespace velquin {
namespace {

// The tests use these four procedures for their addresses and do not call them. Two are in the
// export table below and two are not, which decides the name the kernel gives them.
BOOL CALLBACK DIALOGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
BOOL CALLBACK unexportedDialog(HWND, UINT, WPARAM, LPARAM) { return TRUE; }
LRESULT CALLBACK HOOKFUNCTION(short, WPARAM, LPARAM) { return 0; }
LRESULT CALLBACK unexportedHook(short, WPARAM, LPARAM) { return 1; }

// The order counts: ordinal 1 must find DIALOGPROC.
const EXPORTENTRY kExports[] = {
    {"DIALOGPROC", reinterpret_cast<void (*)()>(DIALOGPROC)},
    {"HOOKFUNCTION", reinterpret_cast<void (*)()>(HOOKFUNCTION)},
};
// The first text has 29 characters and the second 18; the cases of the LoadString test are built
// on these lengths.
const STRINGRESOURCE kStrings[] = {{1007, "Screen Saver.Velquin Zar4 Olv"}, {1005, "\xC4ndere Kennwort..."}};
const ICONRESOURCE kIcon = {100, {}};
const DIALOGTEMPLATE kDialogs[] = {{2003, 0, 0, 0, 100, 50, "Setup", "Arial", 8, nullptr, 0}};
// Each number after a table is its count of entries and must change with the table.
const MODULEDEFINITION kModule = {
    "KERNELTEST", "SCRNSAVE :Kernel test", 0x030A, 4000, 5000, kExports, 2, kStrings, 2, &kIcon, 1, kDialogs, 1};

// Loads the module without running an entry, so a test can call the operations directly. The trace
// is kept only from after the load, which makes trace()[0] the first call of the test itself.
struct Task : ::testing::Test {
    explicit Task(PlatformConfig config = {}) : test({64, 48}, std::move(config)) {
        kernel().loadModule(kModule);
        test.platform().trace().keepInMemory(true);
    }
    kernel::Kernel& kernel() { return test.platform().kernel(); }
    HINSTANCE instance() { return kernel().instance(); }
    const std::vector<std::string>& trace() { return test.platform().trace().lines(); }
    testing::TestPlatform test;
};

// What the entry of a task saw.
struct EntryCall {
    // The command line is held as a string of its own, because the entry changes the buffer it was
    // given.
    HINSTANCE instance, previous;
    std::string commandLine;
    short show;
} entryCall;

WORD PASCAL recordingEntry(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, short show) {
    // Recorded before the write below, so the test compares "/s " and not "Xs ".
    entryCall = {instance, previous, commandLine, show};
    commandLine[0] = 'X';  // the program's own copy
    return 7;
}

TEST(TaskStart, CallsTheEntryWithTheCommandLineAsGivenAndReturnsItsResult) {
    testing::TestPlatform test({64, 48});
    test.platform().trace().keepInMemory(true);
    // The blank at the end must survive, and the 7 must come back both from runTask and in the
    // trace's leave line.
    EXPECT_EQ(test.platform().runTask(recordingEntry, kModule, "/s "), 7);
    EXPECT_TRUE(entryCall.instance);
    EXPECT_EQ(entryCall.instance, test.platform().kernel().instance());
    EXPECT_FALSE(entryCall.previous);
    EXPECT_EQ(entryCall.commandLine, "/s ");
    EXPECT_EQ(entryCall.show, SW_SHOWNORMAL);
    // The handle's number is put into the expected line instead of being fixed here. The 0 after
    // it is the missing previous instance and the 1 is SW_SHOWNORMAL.
    std::string handle = std::to_string(entryCall.instance.value);
    EXPECT_EQ(test.platform().trace().lines(),
              (std::vector<std::string>{R"({"t":0,"enter":"SaverMain","args":[)" + handle + R"(,0,"/s ",1]})",
                                        R"({"t":0,"leave":"SaverMain","result":7})"}));
}

TEST_F(Task, LoadStringCutsAndAlwaysTerminates) {
    struct Case {
        UINT id;
        short size;
        short count;
        const char* text;
    };
    // The size includes the terminator and the returned count does not. A size of 30 therefore
    // holds all 29 characters, 29 holds only 28 of them, and 1 leaves room for the terminator
    // alone. An unknown id gives an empty text.
    const Case cases[] = {
        {1007, 40, 29, "Screen Saver.Velquin Zar4 Olv"},
        {1007, 30, 29, "Screen Saver.Velquin Zar4 Olv"},
        {1007, 29, 28, "Screen Saver.Velquin Zar4 Ol"},
        {1007, 10, 9, "Screen Sa"},
        {1007, 1, 0, ""},
        {1005, 30, 18, "\xC4ndere Kennwort..."},
        {999, 40, 0, ""},
    };
    for (const auto& c : cases) {
        // Must stay larger than the greatest size in the table (40), because the check for an
        // overrun reads buffer[c.size].
        char buffer[48];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(LoadString(instance(), c.id, buffer, c.size), c.count) << c.id << " into " << c.size;
        EXPECT_STREQ(buffer, c.text) << c.id << " into " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "written past the buffer of " << c.size;
    }
    // With a size of 0 there is no room even for a terminator, so the buffer must keep its old
    // text.
    char untouched[4] = "abc";
    EXPECT_EQ(LoadString(instance(), 1007, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
    // One above the real handle is not this module, so nothing is found although the id exists.
    EXPECT_EQ(LoadString(HINSTANCE(WORD(instance().value + 1)), 1007, untouched, 4), 0);
    // Index 1 is the second row, the one with size 30. The buffer's address is shown as null and
    // its text under "out", which keeps the line the same from run to run.
    EXPECT_EQ(trace()[1], "{\"t\":0,\"call\":\"LoadString\",\"args\":[" + std::to_string(instance().value) +
                              ",1007,null,30],\"result\":29,\"out\":\"Screen Saver.Velquin Zar4 Olv\"}");
}

TEST_F(Task, LoadsTheProgramsIconAndTheSystemsOwn) {
    HICON program = LoadIcon(instance(), MAKEINTRESOURCE(100));
    HICON exclamation = LoadIcon(HINSTANCE(), IDI_EXCLAMATION);
    HICON hand = LoadIcon(HINSTANCE(), IDI_HAND);
    HICON question = LoadIcon(HINSTANCE(), IDI_QUESTION);
    HICON asterisk = LoadIcon(HINSTANCE(), IDI_ASTERISK);
    HICON application = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    // A set drops equal values, so six entries mean six different handles.
    std::set<WORD> handles;
    for (HICON each : {program, exclamation, hand, question, asterisk, application}) {
        ASSERT_TRUE(each);
        handles.insert(each.value);
    }
    EXPECT_EQ(handles.size(), 6u) << "each icon its own handle";
    // The kernel hands back the module's own definition, not a copy, so the address can be
    // compared.
    EXPECT_EQ(kernel().icon(program), &kIcon);
    // An icon is found only under its owner: the program's ids under its instance, the system's
    // under the null instance.
    EXPECT_FALSE(LoadIcon(instance(), MAKEINTRESOURCE(101)));
    EXPECT_FALSE(LoadIcon(instance(), IDI_HAND));
    EXPECT_FALSE(LoadIcon(HINSTANCE(), MAKEINTRESOURCE(100)));
    EXPECT_EQ(kernel().icon(HICON()), nullptr);

    // Shapes, not pictures: corners clear, the sign's colour around a black
    // (exclamation), white (hand) or blue (question, information) middle.
    // Palette: 0 black, 4 navy, 9 red, 11 yellow, 15 white; 16 and up clear.
    struct Pixel {
        HICON icon;
        int x, y;
        int colour;
    };
    // Each row is icon, x, y, colour. The exclamation mark, for example, is black at y 15 and y 24
    // with yellow at y 22 between them, so the bar and the dot are seen to be apart.
    const Pixel pixels[] = {
        {exclamation, 0, 0, 16},   {exclamation, 31, 31, 16}, {exclamation, 16, 15, 0}, {exclamation, 16, 24, 0},
        {exclamation, 16, 22, 11}, {exclamation, 6, 27, 11},  {exclamation, 16, 30, 0}, {exclamation, 4, 4, 16},
        {hand, 0, 0, 16},          {hand, 31, 31, 16},        {hand, 16, 16, 15},       {hand, 16, 4, 9},
        {hand, 4, 16, 9},          {hand, 0, 16, 0},          {question, 0, 0, 16},     {question, 16, 2, 0},
        {question, 16, 4, 15},     {question, 16, 21, 4},     {question, 8, 16, 15},    {question, 31, 16, 16},
        {asterisk, 31, 31, 16},    {asterisk, 15, 8, 4},      {asterisk, 15, 16, 4},    {asterisk, 20, 16, 15},
        {application, 0, 0, 16},   {application, 1, 16, 0},   {application, 16, 6, 4},  {application, 16, 20, 15},
    };
    for (const auto& p : pixels) {
        const ICONRESOURCE* image = kernel().icon(p.icon);
        ASSERT_NE(image, nullptr);
        // Rows come first in the image, so y is the first index.
        EXPECT_EQ(image->pixels[p.y][p.x], p.colour) << "icon " << p.icon.value << " at " << p.x << "," << p.y;
    }
}

TEST_F(Task, FindsExportsAndDialogsOfItsModule) {
    FARPROC dialog = GetProcAddress(instance(), "DIALOGPROC");
    EXPECT_TRUE(dialog);
    // Ordinals count from 1, so this is the first entry of kExports. Names, unlike ordinals, must
    // match in case, as the next check shows.
    EXPECT_EQ(GetProcAddress(instance(), MAKEINTRESOURCE(1)), dialog);
    EXPECT_FALSE(GetProcAddress(instance(), "dialogproc"));
    EXPECT_FALSE(GetProcAddress(instance(), "NOSUCHPROC"));
    EXPECT_FALSE(GetProcAddress(HMODULE(), "RegisterPenApp"));

    EXPECT_EQ(kernel().findDialog(instance(), MAKEINTRESOURCE(2003)), &kDialogs[0]);
    EXPECT_EQ(kernel().findDialog(instance(), MAKEINTRESOURCE(150)), nullptr);
    // The text "2003" is a name and is not turned into the number 2003.
    EXPECT_EQ(kernel().findDialog(instance(), "2003"), nullptr);

    EXPECT_EQ(kernel().procedureName(reinterpret_cast<void (*)()>(HOOKFUNCTION)), "HOOKFUNCTION");
    // A procedure outside the export table gets a number when its name is first asked for. The
    // second new one becomes proc2, and asking for the first again still gives proc1, so a trace
    // can be followed by these names.
    std::string made = kernel().procedureName(reinterpret_cast<void (*)()>(unexportedDialog));
    EXPECT_EQ(made, "proc1");
    EXPECT_EQ(kernel().procedureName(reinterpret_cast<void (*)()>(unexportedHook)), "proc2");
    EXPECT_EQ(kernel().procedureName(reinterpret_cast<void (*)()>(unexportedDialog)), made);
}

TEST_F(Task, ProcedureInstancesStandForTheirProcedureUntilFreed) {
    // Two instances of one procedure must have different addresses, so that one can be freed while
    // the other goes on working.
    FARPROC dialog = MakeProcInstance(DIALOGPROC, instance());
    FARPROC again = MakeProcInstance(DIALOGPROC, instance());
    FARPROC hook = MakeProcInstance(HOOKFUNCTION, instance());
    ASSERT_TRUE(dialog && again && hook);
    EXPECT_FALSE(dialog == again || dialog == hook || again == hook);
    EXPECT_EQ(kernel().dialogProcedure(dialog), DIALOGPROC);
    EXPECT_EQ(kernel().dialogProcedure(again), DIALOGPROC);
    EXPECT_EQ(kernel().hookProcedure(hook), HOOKFUNCTION);
    // An instance remembers its kind: looked up as the wrong one it gives null, not a procedure
    // with another signature.
    EXPECT_EQ(kernel().hookProcedure(dialog), nullptr);
    EXPECT_EQ(kernel().dialogProcedure(hook), nullptr);

    FreeProcInstance(dialog);
    EXPECT_EQ(kernel().dialogProcedure(dialog), nullptr);
    EXPECT_EQ(kernel().dialogProcedure(again), DIALOGPROC);
    // Freeing an address that was never made must be harmless.
    FreeProcInstance(FARPROC(0x12345678));
    EXPECT_EQ(kernel().dialogProcedure(FARPROC(0x12345678)), nullptr);
    // If addresses were reused, a stale pointer to the freed instance would silently reach the new
    // one.
    FARPROC later = MakeProcInstance(DIALOGPROC, instance());
    EXPECT_FALSE(later == dialog) << "a freed address was handed out again";

    EXPECT_EQ(trace()[0], "{\"t\":0,\"call\":\"MakeProcInstance\",\"args\":[\"DIALOGPROC\"," +
                              std::to_string(instance().value) + "],\"result\":" + std::to_string(dialog.address) +
                              "}");
}

struct FaultyTask : Task {
    // Static, because the base class needs the configuration before any member of this class
    // exists.
    static PlatformConfig config() {
        PlatformConfig config;
        // Only the second call of MakeProcInstance fails; the first and the third in the test
        // succeed.
        config.faults = {{"MakeProcInstance", 2}};
        return config;
    }
    FaultyTask() : Task(config()) {}
};

TEST_F(FaultyTask, MakeProcInstanceFailsWhenMadeTo) {
    EXPECT_TRUE(MakeProcInstance(DIALOGPROC, instance()));
    EXPECT_FALSE(MakeProcInstance(HOOKFUNCTION, instance()));
    EXPECT_TRUE(MakeProcInstance(HOOKFUNCTION, instance()));
}

TEST_F(Task, WithoutAPenExtensionThereIsNoEntry) {
    EXPECT_EQ(kernel().penExtensionModule(), 0);
    // The module number is 0 here, so this asks the null module for the entry.
    EXPECT_FALSE(GetProcAddress(HMODULE(kernel().penExtensionModule()), "RegisterPenApp"));
}

struct PenTask : Task {
    static PlatformConfig config() {
        PlatformConfig config;
        config.penExtension = true;
        return config;
    }
    PenTask() : Task(config()) {}
};

TEST_F(PenTask, RegisterPenAppRecordsItsCalls) {
    HMODULE pen(kernel().penExtensionModule());
    ASSERT_TRUE(pen);
    // The extension must be a module apart from the program, or their exports would be mixed up.
    EXPECT_FALSE(pen == instance());
    EXPECT_FALSE(GetProcAddress(pen, "UnregisterPenApp"));
    FARPROC registerPenApp = GetProcAddress(pen, "RegisterPenApp");
    ASSERT_TRUE(registerPenApp);
    // Drops what was recorded so far, since the comparison below is of the whole trace and expects
    // just the two calls.
    test.platform().trace().clearLines();
    // Called through the pointer that GetProcAddress gave, so this also shows that a FARPROC
    // passes its arguments on and returns the result. RPA_DEFAULT appears in the trace as 1.
    EXPECT_EQ(registerPenApp(RPA_DEFAULT, 1), 0);
    EXPECT_EQ(registerPenApp(RPA_DEFAULT, 0), 0);
    EXPECT_EQ(trace(), (std::vector<std::string>{R"({"t":0,"call":"RegisterPenApp","args":[1,1],"result":0})",
                                                 R"({"t":0,"call":"RegisterPenApp","args":[1,0],"result":0})"}));
}

}  // namespace
}  // namespace velquin
