// A dialog made from any template: made or refused (-1), never a crash, and
// nothing is left once DialogBox returns. The template comes from the bytes:
// a header (style, position, size, item count) and then for each item its
// class (static, edit, button or unknown), style, rectangle and text.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "core/Platform.h"
#include "display/headless/HeadlessDisplay.h"
#include "kernel/Kernel.h"
#include "user/User.h"
#include "user/WindowTree.h"

using namespace velquin;

namespace {

// Reading past the end gives zeros instead of failing, so an input of any length, even an empty
// one, still fills a whole template.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t word() { return uint16_t(byte() | (byte() << 8)); }
    uint32_t dword() { return uint32_t(word()) | (uint32_t(word()) << 16); }
    std::string text() {
        std::string out;
        // One byte sets the length, 0 to 39. Setting the low bit keeps a NUL out of the text,
        // which would cut it short when it is passed on as a C string: 0x00 becomes 0x01, 0x42
        // becomes 0x43.
        for (uint8_t length = byte() % 40; length > 0; --length) out += char(byte() | 1);
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Ends the dialog as soon as it is initialised, since no user is there to close it. The 7 tells a
// dialog that ran from a refused one, which gives -1.
BOOL CALLBACK FUZZDIALOG(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) EndDialog(dialog, 7);
    return message == WM_INITDIALOG;
}

const char* const kClasses[] = {"static", "edit", "button", "nosuch"};

}  // namespace

VELQUIN_FUZZ_TARGET(dialog_templates) {
    Bytes bytes(data, size);
    DIALOGTEMPLATE dialogTemplate{};
    dialogTemplate.id = 1;
    dialogTemplate.style = bytes.dword() & ~WS_CHILD;
    // Positions may be negative (0xFFFF becomes -1), while the remainder keeps sizes from 0 to
    // 1999.
    dialogTemplate.x = short(bytes.word());
    dialogTemplate.y = short(bytes.word());
    dialogTemplate.cx = short(bytes.word() % 2000);
    dialogTemplate.cy = short(bytes.word() % 2000);
    dialogTemplate.caption = "Fuzz";
    dialogTemplate.fontName = "Arial";
    dialogTemplate.pointSize = 8;
    std::vector<DIALOGITEMTEMPLATE> items(bytes.byte() % 24);
    // Sized once, before any item takes a c_str() pointer: growing the vector later could move the
    // strings and leave those pointers dangling.
    std::vector<std::string> texts(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        DIALOGITEMTEMPLATE& item = items[i];
        item.id = short(bytes.word());
        item.className = kClasses[bytes.byte() % 4];
        item.style = bytes.dword() | WS_CHILD;
        item.x = short(bytes.word());
        item.y = short(bytes.word());
        item.cx = short(bytes.word() % 1000);
        item.cy = short(bytes.word() % 1000);
        texts[i] = bytes.text();
        item.text = texts[i].c_str();
    }
    dialogTemplate.items = items.data();
    dialogTemplate.itemCount = short(items.size());
    const EXPORTENTRY exports[] = {{"FUZZDIALOG", reinterpret_cast<void (*)()>(FUZZDIALOG)}};
    // The module points into the locals above. They are declared before the platform and so
    // outlive it.
    const MODULEDEFINITION module = {"FUZZ",  "Fuzz", 0x030A,          0, 0, exports, 1, nullptr, 0,
                                     nullptr, 0,      &dialogTemplate, 1};

    PlatformConfig config;
    config.runForMs = 1000;
    Platform platform(config, std::make_unique<HeadlessDisplay>(Size{640, 480}));
    platform.kernel().loadModule(module);
    try {
        FARPROC procedure = MakeProcInstance(FUZZDIALOG, platform.kernel().instance());
        short result = DialogBox(platform.kernel().instance(), MAKEINTRESOURCE(1), HWND(), procedure);
        FUZZ_CHECK(result == 7 || result == -1);
    } catch (const RunStopped&) {
        // The run was stopped before DialogBox returned, so the check for leftover windows doesn't
        // apply.
        return;
    }
    FUZZ_CHECK(platform.user().tree().topLevel().empty());
}
