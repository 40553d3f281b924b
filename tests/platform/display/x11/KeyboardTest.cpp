// The real screens' keyboard with keymaps that xkbcommon compiles here:
// layouts from their names, as a compositor hands them over and as an X
// server holds them, and a virtual keyboard's, which puts keys where the
// layout has others.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <linux/input-event-codes.h>
#include <string>
#include <vector>

#include "support/x11/XServer.h"
#include "display/RealScreens.h"
#include "display/shared/Keyboard.h"
#include "gdi/Surface.h"

namespace velquin::shared {
namespace {

constexpr uint32_t kEvdevOffset = 8;

struct Heard {
    InputEvent::Kind kind;
    int value;  // the virtual key, or the character
    friend bool operator==(const Heard&, const Heard&) = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << (heard.kind == InputEvent::Kind::Character ? "char " : "key ") << std::hex << heard.value;
}

Heard down(int key) { return {InputEvent::Kind::KeyDown, key}; }
Heard up(int key) { return {InputEvent::Kind::KeyUp, key}; }
Heard typed(int character) { return {InputEvent::Kind::Character, character}; }

class KeyboardTest : public ::testing::Test {
protected:
    void useLayout(const char* layout) {
        xkb_rule_names names{"evdev", "pc105", layout, "", ""};
        xkb_keymap* keymap = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        ASSERT_NE(keymap, nullptr) << "xkbcommon has no layout " << layout;
        keyboard_.useKeymap(xkb_keymap_ref(keymap));
        if (modifierState_) xkb_state_unref(modifierState_);
        modifierState_ = xkb_state_new(keymap);
        xkb_keymap_unref(keymap);
    }
    void useKeymapText(const std::string& text) {
        xkb_keymap* keymap = xkb_keymap_new_from_string(context_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
        ASSERT_NE(keymap, nullptr);
        keyboard_.useKeymap(keymap);
    }
    // Modifier keys held, just these, as the compositor reports them: masks, not key events.
    void hold(std::vector<uint32_t> evdevKeys) {
        xkb_state* fresh = xkb_state_new(xkb_state_get_keymap(modifierState_));
        xkb_state_unref(modifierState_);
        modifierState_ = fresh;
        for (uint32_t key : evdevKeys) xkb_state_update_key(modifierState_, key + kEvdevOffset, XKB_KEY_DOWN);
        keyboard_.modifiers(xkb_state_serialize_mods(modifierState_, XKB_STATE_MODS_DEPRESSED),
                            xkb_state_serialize_mods(modifierState_, XKB_STATE_MODS_LATCHED),
                            xkb_state_serialize_mods(modifierState_, XKB_STATE_MODS_LOCKED),
                            xkb_state_serialize_layout(modifierState_, XKB_STATE_LAYOUT_EFFECTIVE));
    }
    std::vector<Heard> press(uint32_t evdevKey, uint64_t now = 0) {
        keyboard_.key(evdevKey, true, now);
        keyboard_.key(evdevKey, false, now);
        return take();
    }
    std::vector<Heard> take() {
        std::vector<Heard> heard;
        while (std::optional<InputEvent> event = queue_.take())
            heard.push_back(
                {event->kind, event->kind == InputEvent::Kind::Character ? event->character : event->virtualKey});
        return heard;
    }
    void TearDown() override {
        if (modifierState_) xkb_state_unref(modifierState_);
        xkb_context_unref(context_);
    }

    xkb_context* context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_state* modifierState_ = nullptr;
    InputQueue queue_;
    Keyboard keyboard_{queue_};
};

// One table for both real screens: a layout's keys as the shared keyboard
// hears them from a keymap compiled from the layout's name (as a compositor
// hands it over), and as the X11 window hears them from a server that
// setxkbmap gave that layout. Each key alone, or with Shift.
struct LayoutKey {
    const char* layout;
    uint32_t evdev;
    bool shifted;
    std::vector<Heard> heard;  // Shift's own key events left out
};

const LayoutKey kLayoutKeys[] = {
    {"us", KEY_M, false, {down('M'), up('M')}},
    {"us", KEY_COMMA, false, {down(0xBC), typed(','), up(0xBC)}},
    {"us", KEY_SEMICOLON, true, {down(0xBA), typed(':'), up(0xBA)}},
    {"us", KEY_EQUAL, false, {down(0xBB), typed('='), up(0xBB)}},
    {"de", KEY_Y, false, {down('Z'), up('Z')}},
    {"de", KEY_COMMA, false, {down(0xBC), typed(','), up(0xBC)}},
    // The keys that print minus and plus, where a US keyboard has others.
    {"de", KEY_SLASH, false, {down(0xBD), typed('-'), up(0xBD)}},
    {"de", KEY_RIGHTBRACE, false, {down(0xBB), typed('+'), up(0xBB)}},
    {"de", KEY_SEMICOLON, true, {down(0xBA), typed(0xD6), up(0xBA)}},
    // The French key that types a comma is the comma key, not the M of a US keyboard.
    {"fr", KEY_M, false, {down(0xBC), typed(','), up(0xBC)}},
    {"fr", KEY_SEMICOLON, false, {down('M'), up('M')}},
    {"fr", KEY_Q, false, {down('A'), up('A')}},
    {"fr", KEY_1, false, {down('1'), typed('&'), up('1')}},
    {"fr", KEY_1, true, {down('1'), up('1')}},
    {"fr", KEY_EQUAL, false, {down(0xBB), typed('='), up(0xBB)}},
    {"ru", KEY_Q, false, {down('Q'), typed('?'), up('Q')}},
    {"ru", KEY_SLASH, false, {down(0xBE), typed('.'), up(0xBE)}},
    {"ru", KEY_1, true, {down('1'), typed('!'), up('1')}},
};

std::string described(const LayoutKey& key) {
    return std::string(key.layout) + (key.shifted ? " Shift+" : " ") + "evdev key " + std::to_string(key.evdev);
}

TEST_F(KeyboardTest, EachLayoutsKeysFromAKeymapOfItsName) {
    for (const LayoutKey& key : kLayoutKeys) {
        useLayout(key.layout);
        keyboard_.modifiers(0, 0, 0, 0);
        hold(key.shifted ? std::vector<uint32_t>{KEY_LEFTSHIFT} : std::vector<uint32_t>{});
        take();  // Shift's own press
        EXPECT_EQ(press(key.evdev), key.heard) << described(key);
    }
}

// The same keys pressed on an X server, by their X keycodes, with the
// layout changed while the window is open: the window follows the server's keymap.
TEST(KeyboardOnX, EachLayoutsKeysFromTheServersKeymap) {
    testing::XServer server;
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    setenv("DISPLAY", server.name().c_str(), 1);
    std::string error;
    std::unique_ptr<Display> display = openWindowDisplay({}, error);
    ASSERT_TRUE(display) << error;
    gdi::Surface screen(display->screenSize().width, display->screenSize().height);
    display->present(screen);
    auto heard = [&] {
        std::vector<Heard> events;
        const uint64_t end = display->now() + 300;
        while (auto event = display->waitForInput(end)) {
            const bool key = event->kind == InputEvent::Kind::KeyDown || event->kind == InputEvent::Kind::KeyUp;
            if (key && event->virtualKey == VK_SHIFT) continue;
            if (key) events.push_back({event->kind, event->virtualKey});
            if (event->kind == InputEvent::Kind::Character) events.push_back(typed(event->character));
        }
        return events;
    };
    heard();
    std::string layout;
    for (const LayoutKey& key : kLayoutKeys) {
        if (layout != key.layout) {
            layout = key.layout;
            testing::ChildProcess::run({"setxkbmap", "-display", server.name(), layout}, {});
            heard();
        }
        const std::string code = std::to_string(key.evdev + kEvdevOffset);
        server.xdotool({"key", key.shifted ? "shift+" + code : code});
        EXPECT_EQ(heard(), key.heard) << described(key);
    }
}

TEST_F(KeyboardTest, GermanKeysGiveTheX11WindowsKeysAndCharacters) {
    useLayout("de");
    struct Case {
        uint32_t evdev;
        std::vector<uint32_t> held;
        std::vector<Heard> heard;
    };
    const Case cases[] = {
        // The key that prints Z on a German keyboard is 'Z', wherever it is; its letter comes from the key.
        {KEY_Y, {}, {down('Z'), up('Z')}},
        {KEY_Z, {}, {down('Y'), up('Y')}},
        // Umlauts and sharp s: punctuation keys by position, and the character of their own.
        {KEY_SEMICOLON, {}, {down(0xBA), typed(0xF6), up(0xBA)}},
        {KEY_APOSTROPHE, {}, {down(0xDE), typed(0xE4), up(0xDE)}},
        {KEY_LEFTBRACE, {}, {down(0xDB), typed(0xFC), up(0xDB)}},
        {KEY_MINUS, {}, {down(0xBD), typed(0xDF), up(0xBD)}},
        {KEY_102ND, {}, {down(0xE2), typed('<'), up(0xE2)}},
        // Shifted digits are the digit keys with their own characters.
        {KEY_1, {KEY_LEFTSHIFT}, {down('1'), typed('!'), up('1')}},
        {KEY_3, {KEY_LEFTSHIFT}, {down('3'), typed(0xA7), up('3')}},
        // AltGr: the letter key, and what it types.
        {KEY_Q, {KEY_RIGHTALT}, {down('Q'), typed('@'), up('Q')}},
        {KEY_E, {KEY_RIGHTALT}, {down('E'), typed(0x80), up('E')}},
        // Keys that type control characters are keys only.
        {KEY_ENTER, {}, {down(VK_RETURN), up(VK_RETURN)}},
        {KEY_BACKSPACE, {}, {down(VK_BACK), up(VK_BACK)}},
        {KEY_ESC, {}, {down(VK_ESCAPE), up(VK_ESCAPE)}},
        {KEY_A, {KEY_LEFTCTRL}, {down('A'), up('A')}},
        {KEY_SPACE, {}, {down(VK_SPACE), up(VK_SPACE)}},
        {KEY_F4, {KEY_LEFTALT}, {down(VK_F4), up(VK_F4)}},
        {KEY_KP1, {}, {down(VK_NUMPAD0 + 1), up(VK_NUMPAD0 + 1)}},
        {KEY_RIGHTALT, {}, {down(VK_MENU), up(VK_MENU)}},
    };
    for (const Case& c : cases) {
        useLayout("de");
        keyboard_.modifiers(0, 0, 0, 0);
        hold(c.held);
        take();  // the modifiers' own presses
        EXPECT_EQ(press(c.evdev), c.heard) << "evdev key " << c.evdev;
    }
}

TEST_F(KeyboardTest, ADeadKeyMakesItsCharacterWithTheNextKey) {
    useLayout("de");
    // The circumflex is a dead key of the German layout: it types nothing
    // alone, and with the e an e with circumflex.
    EXPECT_EQ(press(KEY_GRAVE), (std::vector<Heard>{down(0xC0), up(0xC0)}));
    EXPECT_EQ(press(KEY_E), (std::vector<Heard>{down('E'), typed(0xEA), up('E')}));
    EXPECT_EQ(press(KEY_E), (std::vector<Heard>{down('E'), up('E')}));
    // With the blank it is the circumflex itself.
    press(KEY_GRAVE);
    EXPECT_EQ(press(KEY_SPACE), (std::vector<Heard>{down(VK_SPACE), typed('^'), up(VK_SPACE)}));
}

TEST_F(KeyboardTest, AVirtualKeyboardsKeysMeanWhatTheyTypeNotWhereTheySit) {
    // As wtype makes them: the keys it needs from the first keycode on, over
    // the places of Escape and the digits.
    useKeymapText(R"(xkb_keymap {
        xkb_keycodes "virtual" { minimum = 8; maximum = 255; <K1> = 9; <K2> = 10; <K3> = 11; <K4> = 24; };
        xkb_types "virtual" { include "complete" };
        xkb_compat "virtual" { include "complete" };
        xkb_symbols "virtual" {
            key <K1> { [ Return ] }; key <K2> { [ r ] }; key <K3> { [ udiaeresis ] }; key <K4> { [ ssharp ] };
        };
    };)");
    EXPECT_EQ(press(KEY_ESC), (std::vector<Heard>{down(VK_RETURN), up(VK_RETURN)}));
    EXPECT_EQ(press(KEY_1), (std::vector<Heard>{down('R'), up('R')}));
    EXPECT_EQ(press(KEY_2), (std::vector<Heard>{down(0xFF), typed(0xFC), up(0xFF)}));
    // On the Q key's place, and still no Q.
    EXPECT_EQ(press(KEY_Q), (std::vector<Heard>{down(0xFF), typed(0xDF), up(0xFF)}));
}

TEST_F(KeyboardTest, LettersOfAnotherScriptAreTheirKeysLetters) {
    // What code page 1252 has no place for reaches the program as '?', as on X11.
    useLayout("ru");
    EXPECT_EQ(press(KEY_Q), (std::vector<Heard>{down('Q'), typed('?'), up('Q')}));
    EXPECT_EQ(press(KEY_SEMICOLON), (std::vector<Heard>{down(0xBA), typed('?'), up(0xBA)}));
}

TEST_F(KeyboardTest, ModifiersHeldWithoutTheirKeysArePressedForThePlatform) {
    useLayout("de");
    // Shift held as a virtual keyboard holds it: in the modifiers only.
    hold({KEY_LEFTSHIFT});
    EXPECT_EQ(take(), (std::vector<Heard>{down(VK_SHIFT)}));
    EXPECT_EQ(press(KEY_1), (std::vector<Heard>{down('1'), typed('!'), up('1')}));
    keyboard_.modifiers(0, 0, 0, 0);
    EXPECT_EQ(take(), (std::vector<Heard>{up(VK_SHIFT)}));
    // A real Alt key comes with its own events; the modifiers that follow add nothing.
    keyboard_.key(KEY_LEFTALT, true, 0);
    hold({KEY_LEFTALT});
    keyboard_.key(KEY_F4, true, 0);
    EXPECT_EQ(take(), (std::vector<Heard>{down(VK_MENU), down(VK_F4)}));
    keyboard_.key(KEY_LEFTALT, false, 0);
    keyboard_.modifiers(0, 0, 0, 0);
    EXPECT_EQ(take(), (std::vector<Heard>{up(VK_MENU)}));
}

TEST_F(KeyboardTest, AHeldKeyRepeatsAsTheCompositorAsksUntilReleased) {
    useLayout("de");
    keyboard_.repeatInfo(25, 600);  // a key every 40 ms after 600 ms
    keyboard_.key(KEY_SEMICOLON, true, 1000);
    EXPECT_EQ(take(), (std::vector<Heard>{down(0xBA), typed(0xF6)}));
    ASSERT_EQ(keyboard_.nextRepeat(), 1600u);
    keyboard_.repeatUntil(1599);
    EXPECT_TRUE(take().empty());
    keyboard_.repeatUntil(1645);
    // Repeats are KeyDowns without KeyUps between them, as X11 gives them.
    EXPECT_EQ(take(), (std::vector<Heard>{down(0xBA), typed(0xF6), down(0xBA), typed(0xF6)}));
    EXPECT_EQ(keyboard_.nextRepeat(), 1680u);
    keyboard_.key(KEY_SEMICOLON, false, 1650);
    EXPECT_EQ(take(), (std::vector<Heard>{up(0xBA)}));
    EXPECT_FALSE(keyboard_.nextRepeat());

    // Modifiers do not repeat, and a rate of 0 turns repeating off.
    keyboard_.key(KEY_LEFTSHIFT, true, 2000);
    EXPECT_FALSE(keyboard_.nextRepeat());
    keyboard_.repeatInfo(0, 600);
    keyboard_.key(KEY_A, true, 3000);
    EXPECT_FALSE(keyboard_.nextRepeat());
}

TEST_F(KeyboardTest, AMachineThatFellBehindCatchesUpWithAFewRepeatsOnly) {
    useLayout("de");
    keyboard_.repeatInfo(25, 600);
    keyboard_.key(KEY_A, true, 0);
    take();
    keyboard_.repeatUntil(60'000);
    EXPECT_EQ(take().size(), 4u);
    EXPECT_GT(*keyboard_.nextRepeat(), 60'000u);
}

}  // namespace
}  // namespace velquin::shared
