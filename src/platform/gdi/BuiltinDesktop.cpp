#include "BuiltinDesktop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace velquin::gdi {

namespace {

// The colours of the platform's default scheme and its 16-colour palette.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0xC0C0C0, kDarkGrey = 0x808080;
constexpr uint32_t kNavy = 0x000080, kTeal = 0x008080, kDarkTeal = 0x004040, kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00, kCyan = 0x00FFFF;
constexpr uint32_t kMagenta = 0xFF00FF, kDarkRed = 0x800000, kDarkGreen = 0x008000, kOlive = 0x808000;
constexpr uint32_t kPurple = 0x800080;

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;

// Draws in the coordinates of the 640 x 480 design, scaled to the screen so
// that shapes that touch in the design touch on the screen too.
class Canvas {
public:
    explicit Canvas(Surface& screen) : screen_(screen) {}

    int px(double x) const { return int(std::floor(x * screen_.width() / kDesignWidth)); }
    int py(double y) const { return int(std::floor(y * screen_.height() / kDesignHeight)); }
    // One design pixel on the screen, at least one screen pixel.
    int unit() const { return std::max(1, std::min(screen_.width() / kDesignWidth, screen_.height() / kDesignHeight)); }

    void fillPixels(Rect r, uint32_t color) {
        r = intersect(r, screen_.bounds());
        for (int y = r.top; y < r.bottom; ++y) std::fill_n(screen_.row(y) + r.left, r.width(), color);
    }
    void fill(double x0, double y0, double x1, double y1, uint32_t color) {
        fillPixels({px(x0), py(y0), px(x1), py(y1)}, color);
    }
    // A one-pixel frame just inside the rectangle.
    void frame(double x0, double y0, double x1, double y1, uint32_t color) {
        fill(x0, y0, x1, y0 + 1, color);
        fill(x0, y1 - 1, x1, y1, color);
        fill(x0, y0, x0 + 1, y1, color);
        fill(x1 - 1, y0, x1, y1, color);
    }
    // A raised 3-D edge: light at the top and left, dark at the bottom and right.
    void raised(double x0, double y0, double x1, double y1) {
        fill(x0, y0, x1, y1, kGrey);
        fill(x0, y0, x1 - 1, y0 + 1, kWhite);
        fill(x0, y0, x0 + 1, y1 - 1, kWhite);
        fill(x0, y1 - 1, x1, y1, kDarkGrey);
        fill(x1 - 1, y0, x1, y1, kDarkGrey);
    }
    // A filled ellipse in the design's box, round on the screen's pixels.
    void ellipse(double x0, double y0, double x1, double y1, uint32_t color) {
        const double cx = (px(x0) + px(x1)) / 2.0, cy = (py(y0) + py(y1)) / 2.0;
        const double rx = (px(x1) - px(x0)) / 2.0, ry = (py(y1) - py(y0)) / 2.0;
        if (rx <= 0 || ry <= 0) return;
        for (int y = py(y0); y < py(y1); ++y) {
            const double t = (y + 0.5 - cy) / ry;
            if (t * t >= 1) continue;
            const double half = rx * std::sqrt(1 - t * t);
            fillPixels({int(std::lround(cx - half)), y, int(std::lround(cx + half)), y + 1}, color);
        }
    }
    // A filled triangle with a level base: apex at (ax, ay), base from bx0 to
    // bx1 at by, which may lie above or below the apex.
    void triangle(double ax, double ay, double bx0, double bx1, double by, uint32_t color) {
        const int apexY = py(ay), baseY = py(by);
        if (apexY == baseY) return;
        for (int y = std::min(apexY, baseY); y < std::max(apexY, baseY); ++y) {
            const double t = (y + 0.5 - apexY) / (baseY - apexY);
            const double left = px(ax) + (px(bx0) - px(ax)) * t, right = px(ax) + (px(bx1) - px(ax)) * t;
            fillPixels({int(std::lround(left)), y, int(std::lround(right)) + 1, y + 1}, color);
        }
    }
    // A straight stroke one design pixel thick.
    void stroke(double x0, double y0, double x1, double y1, uint32_t color) {
        const int ax = px(x0), ay = py(y0), bx = px(x1), by = py(y1);
        const int steps = std::max({std::abs(bx - ax), std::abs(by - ay), 1});
        const int thick = unit();
        for (int i = 0; i <= steps; ++i) {
            const int x = ax + (bx - ax) * i / steps, y = ay + (by - ay) * i / steps;
            fillPixels({x, y, x + thick, y + thick}, color);
        }
    }

    // The desktop pattern, repeated in screen pixels scaled by unit().
    void pattern(const std::array<uint8_t, 8>& bits, uint32_t ink, uint32_t paper) {
        const int cell = unit();
        for (int y = 0; y < screen_.height(); ++y) {
            uint32_t* row = screen_.row(y);
            const uint8_t line = bits[size_t((y / cell) % 8)];
            for (int x = 0; x < screen_.width(); ++x) row[x] = (line >> (7 - (x / cell) % 8)) & 1 ? ink : paper;
        }
    }

private:
    Surface& screen_;
};

// Stand-ins for words: short dark bars where a label or menu item would be.
void textBars(Canvas& c, double x, double y, std::initializer_list<int> lengths, uint32_t color) {
    for (int length : lengths) {
        c.fill(x, y, x + length, y + 4, color);
        x += length + 8;
    }
}

// A window of the platform's look: sizing frame, caption, optional menu bar.
// Returns the top of the client area.
double windowFrame(Canvas& c, double x0, double y0, double x1, double y1, bool active, bool menu) {
    c.fill(x0, y0, x1, y1, kGrey);
    c.frame(x0, y0, x1, y1, kBlack);
    c.frame(x0 + 3, y0 + 3, x1 - 3, y1 - 3, kBlack);
    const double captionBottom = y0 + 22;
    c.fill(x0 + 4, y0 + 4, x1 - 4, captionBottom, active ? kNavy : kWhite);
    c.fill(x0 + 4, captionBottom, x1 - 4, captionBottom + 1, kBlack);
    // System menu box, and the minimise and maximise buttons.
    c.fill(x0 + 4, y0 + 4, x0 + 22, captionBottom, kGrey);
    c.fill(x0 + 7, y0 + 11, x0 + 19, y0 + 14, kWhite);
    c.frame(x0 + 7, y0 + 11, x0 + 19, y0 + 15, kBlack);
    c.fill(x0 + 22, y0 + 4, x0 + 23, captionBottom, kBlack);
    for (double right : {x1 - 4, x1 - 22}) {
        c.raised(right - 18, y0 + 4, right, captionBottom);
        const bool minimise = right != x1 - 4;
        c.triangle(right - 9, minimise ? y0 + 16 : y0 + 9, right - 13, right - 5, minimise ? y0 + 10 : y0 + 15, kBlack);
    }
    textBars(c, (x0 + x1) / 2 - 40, y0 + 11, {36, 44}, active ? kWhite : kBlack);
    double top = captionBottom + 1;
    if (menu) {
        c.fill(x0 + 4, top, x1 - 4, top + 18, kWhite);
        textBars(c, x0 + 12, top + 7, {20, 28, 36, 24}, kBlack);
        c.fill(x0 + 4, top + 18, x1 - 4, top + 19, kBlack);
        top += 19;
    }
    return top;
}

// The icons of the design, 32 x 32 design pixels, drawn from shapes.
void folderIcon(Canvas& c, double x, double y) {
    c.fill(x + 2, y + 6, x + 14, y + 10, kOlive);
    c.fill(x + 2, y + 9, x + 30, y + 28, kOlive);
    c.fill(x + 3, y + 10, x + 29, y + 27, kYellow);
    c.fill(x + 3, y + 14, x + 29, y + 15, kOlive);
}

void computerIcon(Canvas& c, double x, double y) {
    c.fill(x + 3, y + 2, x + 29, y + 22, kDarkGrey);
    c.fill(x + 4, y + 3, x + 28, y + 21, kGrey);
    c.fill(x + 7, y + 5, x + 25, y + 18, kNavy);
    c.fill(x + 9, y + 7, x + 14, y + 9, kCyan);
    c.fill(x + 1, y + 24, x + 31, y + 30, kGrey);
    c.frame(x + 1, y + 24, x + 31, y + 30, kBlack);
    c.fill(x + 22, y + 26, x + 28, y + 28, kGreen);
}

void paletteIcon(Canvas& c, double x, double y) {
    c.ellipse(x + 1, y + 4, x + 31, y + 28, kBlack);
    c.ellipse(x + 2, y + 5, x + 30, y + 27, kWhite);
    const uint32_t dots[] = {kRed, kYellow, kGreen, kBlue, kMagenta};
    for (int i = 0; i < 5; ++i)
        c.ellipse(x + 5 + 4.5 * i, y + 8 + (i % 2) * 8, x + 10 + 4.5 * i, y + 13 + (i % 2) * 8, dots[i]);
    c.stroke(x + 16, y + 30, x + 30, y + 2, kDarkRed);
}

void clockIcon(Canvas& c, double x, double y) {
    c.ellipse(x + 1, y + 1, x + 31, y + 31, kBlack);
    c.ellipse(x + 3, y + 3, x + 29, y + 29, kWhite);
    for (int hour = 0; hour < 12; ++hour) {
        const double a = hour * 3.14159265358979 / 6;
        c.fill(x + 15.5 + 11 * std::sin(a), y + 15.5 - 11 * std::cos(a), x + 17 + 11 * std::sin(a),
               y + 17 - 11 * std::cos(a), kNavy);
    }
    c.stroke(x + 16, y + 16, x + 16, y + 7, kBlack);
    c.stroke(x + 16, y + 16, x + 23, y + 19, kBlack);
}

void groupIcon(Canvas& c, double x, double y, uint32_t accent) {
    c.fill(x + 2, y + 6, x + 30, y + 26, kWhite);
    c.frame(x + 2, y + 6, x + 30, y + 26, kBlack);
    c.fill(x + 3, y + 7, x + 29, y + 10, kNavy);
    for (int i = 0; i < 3; ++i) c.fill(x + 6 + 8 * i, y + 14, x + 11 + 8 * i, y + 19, i == 1 ? accent : kTeal);
}

using IconPainter = void (*)(Canvas&, double, double);

void iconWithLabel(Canvas& c, IconPainter icon, double x, double y, uint32_t label) {
    icon(c, x, y);
    c.fill(x - 4, y + 36, x + 36, y + 40, label);
}

void programManager(Canvas& c) {
    const double top = windowFrame(c, 16, 12, 424, 316, true, true);
    c.fill(20, top, 420, 312, kWhite);
    // The Main group, open inside, and the other groups as icons below it.
    const double groupTop = windowFrame(c, 28, top + 8, 300, top + 176, false, false);
    c.fill(32, groupTop, 296, top + 172, kWhite);
    const IconPainter icons[] = {folderIcon, computerIcon, clockIcon, paletteIcon};
    for (int i = 0; i < 4; ++i) iconWithLabel(c, icons[i], 48 + 64 * i, groupTop + 14, kBlack);
    for (int i = 0; i < 2; ++i) iconWithLabel(c, i ? folderIcon : computerIcon, 48 + 64 * i, groupTop + 78, kBlack);
    const uint32_t accents[] = {kRed, kYellow, kGreen, kMagenta, kBlue};
    for (int i = 0; i < 5; ++i) {
        groupIcon(c, 40 + 74 * i, 250, accents[i]);
        c.fill(36 + 74 * i, 286, 76 + 74 * i, 290, kBlack);
    }
}

void paintbrush(Canvas& c) {
    const double top = windowFrame(c, 268, 124, 628, 440, false, true);
    // The tool box on the left, the picture, and the colour palette below.
    for (int i = 0; i < 18; ++i) {
        const double x = 274 + (i % 2) * 22, y = top + 6 + (i / 2) * 22;
        c.raised(x, y, x + 20, y + 20);
        c.fill(x + 6 + (i % 3), y + 6, x + 14, y + 14 - (i % 4), i % 5 ? kBlack : kDarkGrey);
    }
    c.fill(322, top + 6, 620, 384, kWhite);
    c.frame(321, top + 5, 621, 385, kBlack);
    c.ellipse(340, top + 20, 440, top + 110, kRed);
    c.ellipse(360, top + 40, 400, top + 80, kYellow);
    c.fill(450, top + 24, 540, top + 96, kBlue);
    c.fill(470, top + 44, 520, top + 76, kCyan);
    c.triangle(570, top + 20, 530, 612, top + 110, kGreen);
    for (int i = 0; i < 12; ++i) c.stroke(336 + 22 * i, 378, 360 + 20 * i, top + 130, i % 2 ? kMagenta : kPurple);
    const uint32_t colors[] = {kBlack,   kWhite,     kDarkGrey, kGrey,    kDarkRed, kRed,     kOlive,
                               kYellow,  kDarkGreen, kGreen,    kTeal,    kCyan,    kNavy,    kBlue,
                               kPurple,  kMagenta,   0x808040,  0xFFFF80, 0x004040, 0x00FF80, 0x0080FF,
                               0x80FFFF, 0x8080FF,   0x004080,  0xFF0080, 0x8000FF, 0x804000, 0xFF8040};
    c.fill(274, 390, 620, 434, kGrey);
    for (int i = 0; i < 28; ++i) {
        const double x = 320 + (i / 2) * 21, y = 392 + (i % 2) * 20;
        c.fill(x, y, x + 19, y + 18, colors[i]);
        c.frame(x, y, x + 19, y + 18, kBlack);
    }
    c.fill(278, 394, 310, 430, kWhite);
    c.fill(284, 400, 304, 424, kRed);
}

}  // namespace

void drawBuiltinDesktop(Surface& screen) {
    Canvas c(screen);
    c.pattern({0x88, 0x54, 0x22, 0x45, 0x88, 0x15, 0x22, 0x51}, kDarkTeal, kTeal);
    programManager(c);
    paintbrush(c);
    // Minimised programs along the bottom of the desktop.
    iconWithLabel(c, clockIcon, 28, 428, kWhite);
    iconWithLabel(c, folderIcon, 96, 428, kWhite);
    iconWithLabel(c, computerIcon, 164, 428, kWhite);
    screen.markChanged(screen.bounds());
}

}  // namespace velquin::gdi
