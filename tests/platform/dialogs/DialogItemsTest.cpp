// The dialog item operations: integers in and out of a field, texts with
// their buffer sizes, and a password field's text kept out of the trace.
#include "DialogFixture.h"
#include "dialogs/DialogIntegers.h"

namespace velquin::testing {
namespace {

// An empty value means that the text must be refused. Negative numbers are given as their 16-bit
// pattern: -10 is 65536 - 10 = 65526, or 0xFFF6.
struct IntegerCase {
    const char* text;
    bool isSigned;
    std::optional<UINT> value;
};

// Signed texts run from -32768 to 32767, unsigned ones from 0 to 65535, and one step beyond is
// refused. Blanks and tabs may surround the digits but not divide them; a plus sign, a lone minus
// or a trailing letter spoils the whole text.
TEST(DialogIntegers, ParseByThePlatformsRules) {
    const IntegerCase cases[] = {
        {"0", true, 0},         {"100", false, 100},
        {"  42", true, 42},     {"42  ", true, 42},
        {"\t7\t", false, 7},    {"-10", true, 0xFFF6},
        {"-0", true, 0},        {"-32768", true, 0x8000},
        {"32767", true, 32767}, {"32768", true, {}},
        {"-32769", true, {}},   {"65535", false, 65535},
        {"65536", false, {}},   {"-1", false, {}},
        {"", true, {}},         {"   ", true, {}},
        {"-", true, {}},        {"+5", true, {}},
        {"12a", true, {}},      {"1 2", true, {}},
        {"--1", true, {}},      {"99999999999999", false, {}},
        {"007", false, 7},
    };
    for (const IntegerCase& c : cases)
        EXPECT_EQ(dialogs::parseDialogInteger(c.text, c.isSigned), c.value) << '"' << c.text << "\" " << c.isSigned;
}

using DialogItems = DialogFixture;

// Writes numbers and reads them back as text, then writes texts and reads them as numbers. The
// same bits, 65526, appear as "-10" when signed and as "65526" when not.
TEST_F(DialogItems, IntegersGoThroughTheFieldsText) {
    std::vector<std::string> texts;
    std::vector<std::pair<UINT, BOOL>> read;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message != WM_INITDIALOG) return std::nullopt;
        char buffer[16];
        for (auto [value, isSigned] :
             std::vector<std::pair<UINT, BOOL>>{{UINT(-10), TRUE}, {UINT(-10), FALSE}, {7, TRUE}}) {
            SetDlgItemInt(dialog, kPlain, value, isSigned);
            GetDlgItemText(dialog, kPlain, buffer, sizeof buffer);
            texts.push_back(buffer);
        }
        SetDlgItemText(dialog, kPlain, " -3 ");
        BOOL translated = FALSE;
        // The blanks are skipped and -3 comes back as 0xFFFD, with translated set to TRUE.
        UINT value = GetDlgItemInt(dialog, kPlain, &translated, TRUE);
        read.push_back({value, translated});
        SetDlgItemText(dialog, kPlain, "3x");
        // translated is still TRUE from the read before, so the FALSE expected here must have been
        // written by this call.
        value = GetDlgItemInt(dialog, kPlain, &translated, TRUE);
        read.push_back({value, translated});
        // No control has the id 99; the result is the same 0 and FALSE as for a text that is no
        // number.
        value = GetDlgItemInt(dialog, 99, &translated, TRUE);
        read.push_back({value, translated});
        EndDialog(dialog, 0);
        return TRUE;
    };
    run(kEditDialog);
    EXPECT_EQ(texts, (std::vector<std::string>{"-10", "65526", "7"}));
    EXPECT_EQ(read, (std::vector<std::pair<UINT, BOOL>>{{UINT(0xFFFD), TRUE}, {0, FALSE}, {0, FALSE}}));
}

TEST_F(DialogItems, TextsAreCutToTheBufferWhoseSizeCountsTheTerminator) {
    std::vector<std::pair<short, std::string>> got;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message != WM_INITDIALOG) return std::nullopt;
        SetDlgItemText(dialog, kPlain, "abcdef");
        // Size 7 just holds six letters and the terminator, 4 leaves room for "abc", and 1 only
        // for the terminator. The returned length leaves the terminator out: 6, 3 and 0.
        for (short size : {7, 4, 1}) {
            // Refilled on each round, so that a terminator left out would show up as trailing z's.
            char buffer[8] = "zzzzzzz";
            short length = GetDlgItemText(dialog, kPlain, buffer, size);
            got.push_back({length, buffer});
        }
        EXPECT_EQ(SendDlgItemMessage(dialog, 99, WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_FALSE(GetDlgItem(dialog, 99));
        EndDialog(dialog, 0);
        return TRUE;
    };
    run(kEditDialog);
    EXPECT_EQ(got, (std::vector<std::pair<short, std::string>>{{6, "abcdef"}, {3, "abc"}, {0, ""}}));
}

// Passes a password through the field and three string functions, then searches the trace for it.
// The program itself must still get the real text.
TEST_F(DialogItems, APasswordFieldsTextShowsAsAsterisksInTheTrace) {
    std::string read;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message != WM_INITDIALOG) return std::nullopt;
        SetDlgItemText(dialog, kSecret, "geheim");
        char buffer[21];
        GetDlgItemText(dialog, kSecret, buffer, sizeof buffer);
        // Copied now, because AnsiUpper changes the buffer in place.
        read = buffer;
        // What the program does with the typed text next is masked too.
        AnsiUpper(buffer);
        lstrlen(buffer);
        lstrcmpi("GEHEIM", buffer);
        // An ordinary field's text, to show that masking does not spread to all texts.
        SetDlgItemText(dialog, kPlain, "offen");
        EndDialog(dialog, 0);
        return TRUE;
    };
    run(kEditDialog);
    EXPECT_EQ(read, "geheim");
    int masked = 0;
    for (const std::string& line : platform().trace().lines()) {
        EXPECT_EQ(line.find("geheim"), std::string::npos) << line;
        // Counts lines, so a call with more than one masked argument still adds one.
        if (line.find("\"******\"") != std::string::npos) ++masked;
    }
    EXPECT_EQ(masked, 5);  // SetDlgItemText, GetDlgItemText, AnsiUpper, lstrlen, lstrcmpi
    bool plainShown = false;
    for (const std::string& line : platform().trace().lines())
        plainShown |= line.find("\"offen\"") != std::string::npos;
    EXPECT_TRUE(plainShown);
}

}  // namespace
}  // namespace velquin::testing
