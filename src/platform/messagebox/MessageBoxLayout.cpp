#include "MessageBoxLayout.h"

#include <algorithm>

#include "dialogs/DialogUnits.h"
#include "text/TextDrawing.h"
#include "user/SystemMetrics.h"

namespace velquin::messagebox {

namespace {

using M = user::SystemMetrics;

// The text as its static control lays it out: left, word-wrapped, "&" as it is.
constexpr text::TextLayout kTextLayout{text::Align::Left, true, false};

// What the caption bar needs besides the frame: the system-menu box and the text with room on both sides.
int captionWidth(const text::Font& font, std::string_view caption) {
    return M::kSizeBox + text::measureText(font, 1 << 15, caption, {text::Align::Center, false, false}).width +
           2 * M::kMessageBoxMargin;
}

}  // namespace

MessageBoxLayout layoutMessageBox(const text::Font& font, Size screen, const MessageBoxContent& content) {
    dialogs::DialogUnits units = dialogs::DialogUnits::of(font);
    Size button{units.toPixelsX(M::kMessageBoxButtonWidth), units.toPixelsY(M::kMessageBoxButtonHeight)};
    int buttonGap = units.toPixelsX(M::kMessageBoxButtonGap);
    int iconSide = content.icon ? M::kIcon : 0;
    int textLeft = M::kMessageBoxMargin + (content.icon ? iconSide + M::kMessageBoxGap : 0);
    Size text = text::measureText(font, screen.width * 5 / 8, content.text, kTextLayout);
    text.height = std::max(text.height, font.height());
    int row = content.buttons * button.width + (content.buttons - 1) * buttonGap;
    int upper = std::max(iconSide, text.height);

    MessageBoxLayout layout;
    layout.client.width = std::max({textLeft + text.width + M::kMessageBoxMargin, row + 2 * M::kMessageBoxMargin,
                                    captionWidth(font, content.caption)});
    layout.client.height = M::kMessageBoxMargin + upper + M::kMessageBoxGap + button.height + M::kMessageBoxMargin;
    if (content.icon)
        layout.icon = {M::kMessageBoxMargin, M::kMessageBoxMargin, M::kMessageBoxMargin + iconSide,
                       M::kMessageBoxMargin + iconSide};
    // A text lower than the icon stands level with the icon's middle.
    int textTop = M::kMessageBoxMargin + (upper - text.height) / 2;
    layout.text = {textLeft, textTop, textLeft + text.width, textTop + text.height};
    int left = (layout.client.width - row) / 2;
    int top = M::kMessageBoxMargin + upper + M::kMessageBoxGap;
    for (int i = 0; i < content.buttons; ++i) {
        int x = left + i * (button.width + buttonGap);
        layout.buttons.push_back({x, top, x + button.width, top + button.height});
    }
    return layout;
}

}  // namespace velquin::messagebox
