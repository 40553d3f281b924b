/*
 * Answers which control comes next in a dialog, for Tab, the arrows and mnemonics. Each question
 * starts from a list of the dialog's children in creation order, which is template order for a
 * built dialog, and most then walk that list in a circle from the focused control. Nothing is
 * cached, so controls hidden, disabled or created in the meantime are taken into account. The
 * functions here only find controls; moving the focus or clicking is left to the caller.
 */
#include "DialogNavigation.h"

#include <algorithm>
#include <vector>

#include "base/CodePage1252.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace velquin::dialogs {

namespace {

// The index of from in the list, or -1.
int indexOf(const std::vector<HWND>& list, HWND from) {
    auto it = std::find(list.begin(), list.end(), from);
    return it == list.end() ? -1 : int(it - list.begin());
}

// Walks the list from an index, wrapping, and returns the first item the test accepts.
template <typename Test>
HWND walk(const std::vector<HWND>& list, int start, bool previous, Test accept) {
    // The starting item is tried last, after a full circle, so it is returned when it alone passes
    // the test. An empty list gives a null handle without a division by zero.
    int count = int(list.size());
    for (int step = 1; step <= count; ++step) {
        int at = previous ? start - step : start + step;
        // The remainder of a negative number is negative in C++, hence the added count: with 5
        // items, one step back from 0 gives -1, then 4.
        at = ((at % count) + count) % count;
        if (accept(list[size_t(at)])) return list[size_t(at)];
    }
    return HWND();
}

}  // namespace

std::vector<HWND> DialogNavigation::controls() const {
    const user::Window* dialog = user_.tree().find(dialog_);
    if (!dialog) return {};
    std::vector<HWND> inOrder = dialog->children;
    // This sorts a copy, so the window's own child list keeps its order.
    std::sort(inOrder.begin(), inOrder.end(), [this](HWND a, HWND b) {
        return user_.tree().find(a)->creationOrder < user_.tree().find(b)->creationOrder;
    });
    return inOrder;
}

HWND DialogNavigation::item(short id) const {
    const user::Window* dialog = user_.tree().find(dialog_);
    if (!dialog) return HWND();
    // If several children share an id, the first in the window's child list is taken, which need
    // not be the first created.
    for (HWND child : dialog->children)
        if (user_.tree().find(child)->id == WORD(id)) return child;
    return HWND();
}

std::optional<BYTE> mnemonicOf(std::string_view text) {
    // A doubled "&" stands for the character itself and is skipped as a pair, and a single one at
    // the very end marks nothing. "Save && E&xit" gives X.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return cp1252::toUpper(BYTE(text[i + 1]));
    }
    return std::nullopt;
}

DWORD DialogNavigation::styleOf(HWND control) const {
    const user::Window* window = user_.tree().find(control);
    return window ? window->style : 0;
}

bool DialogNavigation::usable(HWND control) const {
    const user::Window* window = user_.tree().find(control);
    return window && window->visible() && window->enabled();
}

bool DialogNavigation::carriesMnemonic(HWND control, BYTE letter) const {
    if (!usable(control)) return false;
    // Only labels and buttons carry mnemonics: an edit field's "&" is text typed.
    WORD code = WORD(user_.sendMessage(control, WM_GETDLGCODE, 0, 0));
    if (!(code & (DLGC_STATIC | DLGC_BUTTON))) return false;
    const user::Window* window = user_.tree().find(control);
    // SS_NOPREFIX is a style of static controls, and the same bit means something else in a
    // button's style, so it is tested only on controls that are not buttons.
    bool noPrefix = !(code & DLGC_BUTTON) && (window->style & SS_NOPREFIX);
    // Text without a mnemonic gives an empty optional, which equals no letter.
    return !noPrefix && mnemonicOf(window->text) == cp1252::toUpper(letter);
}

bool DialogNavigation::isTabStop(HWND control) const { return usable(control) && (styleOf(control) & WS_TABSTOP); }

HWND DialogNavigation::firstTabStop() const {
    for (HWND child : controls())
        if (isTabStop(child)) return child;
    return HWND();
}

HWND DialogNavigation::nextTabStop(HWND from, bool previous) const {
    std::vector<HWND> children = controls();
    if (children.empty()) return HWND();
    int start = indexOf(children, controlOf(from));
    // Without a focused control the walk must begin at an end of the list: one step back from 0
    // wraps to the last control, and one step on from -1 reaches the first.
    if (start < 0) start = previous ? 0 : -1;
    return walk(children, start, previous, [this](HWND c) { return isTabStop(c); });
}

HWND DialogNavigation::nextInGroup(HWND from, bool previous) const {
    HWND control = controlOf(from);
    if (!control) return HWND();
    std::vector<HWND> children = controls();
    int at = indexOf(children, control);
    // A group runs from the nearest WS_GROUP control at or before this one up to, but not
    // including, the next. With WS_GROUP on controls 1 and 4, control 2 is in group 1..3, and
    // going on from 3 wraps to 1.
    int first = at;
    while (first > 0 && !(styleOf(children[size_t(first)]) & WS_GROUP)) --first;
    int last = at + 1;
    while (last < int(children.size()) && !(styleOf(children[size_t(last)]) & WS_GROUP)) ++last;
    std::vector<HWND> group(children.begin() + first, children.begin() + last);
    HWND next = walk(group, at - first, previous, [this](HWND c) { return usable(c); });
    return next ? next : control;
}

HWND DialogNavigation::nextWithMnemonic(HWND from, BYTE letter) const {
    std::vector<HWND> children = controls();
    if (children.empty()) return HWND();
    // With no focused control this is -1, and the search begins at the first control.
    int start = indexOf(children, controlOf(from));
    return walk(children, start, false, [&](HWND c) { return carriesMnemonic(c, letter); });
}

int DialogNavigation::countWithMnemonic(BYTE letter) const {
    int count = 0;
    for (HWND child : controls())
        if (carriesMnemonic(child, letter)) ++count;
    return count;
}

// Unlike nextTabStop this does not wrap, so a label after the last tab stop leads nowhere.
HWND DialogNavigation::tabStopAfter(HWND control) const {
    std::vector<HWND> children = controls();
    int at = indexOf(children, control);
    if (at < 0) return HWND();
    for (int i = at + 1; i < int(children.size()); ++i)
        if (isTabStop(children[size_t(i)])) return children[size_t(i)];
    return HWND();
}

// The focus may be in a window nested inside a control, such as the edit field of a combo box.
// Climbing the parents finds the dialog's direct child; the dialog itself, or a window outside it,
// gives a null handle.
HWND DialogNavigation::controlOf(HWND window) const {
    const user::WindowTree& tree = user_.tree();
    for (const user::Window* w = tree.find(window); w && w->isChild(); w = tree.find(w->parent))
        if (w->parent == dialog_) return w->handle;
    return HWND();
}

}  // namespace velquin::dialogs
