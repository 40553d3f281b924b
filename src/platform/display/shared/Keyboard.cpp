#include "Keyboard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "KeyMapping.h"
#include "base/CodePage1252.h"
#include "KeyCharacters.h"

namespace velquin::shared {

namespace {

// xkb's keycodes are the kernel's plus 8.
constexpr uint32_t kEvdevOffset = 8;
// A process that fell behind catches up with this many repeats at most, as
// a key held while the machine was busy should not type a line of its own.
constexpr int kMostRepeatsAtOnce = 4;

// The locale whose compose table applies, as the C library would choose it.
const char* composeLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

}  // namespace

Keyboard::Keyboard(InputQueue& queue) : queue_(queue), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

// The locale's compose table, read at the first key pressed: a saver that
// is never typed at spares the reading, the start the time it takes.
xkb_compose_state* Keyboard::compose() {
    if (composeRead_ || !context_) return compose_;
    composeRead_ = true;
    composeTable_ = xkb_compose_table_new_from_locale(context_, composeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (composeTable_) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
    return compose_;
}

Keyboard::~Keyboard() {
    if (compose_) xkb_compose_state_unref(compose_);
    if (composeTable_) xkb_compose_table_unref(composeTable_);
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (context_) xkb_context_unref(context_);
}

bool Keyboard::takeKeymap(int fd, uint32_t size) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED || !context_) return false;
    // The text ends with a NUL within `size`; its length is what xkb reads.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(context_, static_cast<const char*>(text),
                                                    strnlen(static_cast<const char*>(text), size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return false;
    useKeymap(keymap);
    return true;
}

void Keyboard::useKeymap(xkb_keymap* keymap) {
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
    repeating_.reset();
}

void Keyboard::modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    if (!state_) return;
    xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
    for (Modifier& modifier : modifiers_) {
        const bool held = xkb_state_mod_name_is_active(state_, modifier.name, XKB_STATE_MODS_DEPRESSED) > 0;
        if (held && modifier.keysDown == 0 && !modifier.fromMask) {
            modifier.fromMask = true;
            queueKey(InputEvent::Kind::KeyDown, modifier.key);
        } else if (!held && modifier.fromMask) {
            modifier.fromMask = false;
            queueKey(InputEvent::Kind::KeyUp, modifier.key);
        }
    }
}

void Keyboard::eventState(uint32_t modifiers, uint32_t group) {
    if (state_) xkb_state_update_mask(state_, modifiers, 0, 0, 0, 0, group);
}

void Keyboard::queueKey(InputEvent::Kind kind, WORD key) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = key;
    queue_.push(event);
}

void Keyboard::repeatInfo(int rate, int delay) {
    rate_ = rate;
    delay_ = delay;
    if (rate_ <= 0) repeating_.reset();
}

void Keyboard::key(uint32_t key, bool pressed, uint64_t now) {
    if (!state_) return;
    const xkb_keycode_t code = key + kEvdevOffset;
    const WORD virtualKey = virtualKeyOf(keymap_, xkb_state_key_get_layout(state_, code), code);
    for (Modifier& modifier : modifiers_) {
        if (modifier.key != virtualKey) continue;
        // The key itself takes over from the mask.
        modifier.keysDown = std::max(0, modifier.keysDown + (pressed ? 1 : -1));
        modifier.fromMask = false;
    }
    if (!pressed) {
        if (repeating_ && repeating_->code == code) repeating_.reset();
        queueKey(InputEvent::Kind::KeyUp, virtualKey);
        return;
    }
    press(code);
    if (rate_ > 0 && xkb_keymap_key_repeats(keymap_, code))
        repeating_ = Repeat{code, now + uint64_t(delay_ > 0 ? delay_ : 0)};
    else
        repeating_.reset();
}

void Keyboard::press(xkb_keycode_t code) {
    InputEvent down;
    down.kind = InputEvent::Kind::KeyDown;
    down.virtualKey = virtualKeyOf(keymap_, xkb_state_key_get_layout(state_, code), code);
    queue_.push(down);
    // The text the key types with the modifiers as they are, or what a
    // compose sequence makes of it; control characters (Enter, Backspace,
    // Ctrl with a letter) are keys, not text.
    char utf8[64];
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state_, code);
    if (symbol != XKB_KEY_NoSymbol && compose() &&
        xkb_compose_state_feed(compose_, symbol) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(compose_)) {
            case XKB_COMPOSE_COMPOSING: return;
            case XKB_COMPOSE_CANCELLED: xkb_compose_state_reset(compose_); return;
            case XKB_COMPOSE_COMPOSED:
                xkb_compose_state_get_utf8(compose_, utf8, sizeof utf8);
                xkb_compose_state_reset(compose_);
                typeText(utf8);
                return;
            case XKB_COMPOSE_NOTHING: break;
        }
    }
    if (xkb_state_key_get_utf8(state_, code, utf8, sizeof utf8) <= 0) return;
    typeText(utf8);
}

void Keyboard::typeText(const char* utf8) {
    for (char byte : cp1252::fromUtf8(utf8)) {
        const auto character = static_cast<unsigned char>(byte);
        if (character < 0x20 || character == 0x7F || comesFromItsKey(character)) continue;
        InputEvent typed;
        typed.kind = InputEvent::Kind::Character;
        typed.character = character;
        queue_.push(typed);
    }
}

std::optional<uint64_t> Keyboard::nextRepeat() const {
    if (!repeating_) return std::nullopt;
    return repeating_->next;
}

void Keyboard::repeatUntil(uint64_t now) {
    if (!repeating_ || rate_ <= 0) return;
    const uint64_t interval = std::max<uint64_t>(1, 1000 / uint64_t(rate_));
    for (int count = 0; repeating_->next <= now; ++count) {
        if (count < kMostRepeatsAtOnce) press(repeating_->code);
        repeating_->next += interval;
        if (count >= kMostRepeatsAtOnce) repeating_->next = now + interval;
    }
}

}  // namespace velquin::shared
