// A frame reaches the window as fills of one colour or as an image, chosen
// by its cost; both must leave exactly the pixels of the program's screen
// (scaled, with black bars) in the window. The same frames go both ways,
// and by cost, and each time the window is read back from the server.
// GoogleTest comes before X11, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/x11/XServer.h"
#include "display/RealScreens.h"
#include "display/shared/ScreenScaling.h"
#include "display/x11/ForeignWindowDisplay.h"
#include "display/x11/OwnWindowDisplay.h"
#include "gdi/LineRasterizer.h"
#include "gdi/Surface.h"

namespace velquin::testing {
namespace {

constexpr Size kServer{320, 240};

uint32_t pattern(int x, int y) {
    return uint32_t((x * 13) & 0xFF) << 16 | uint32_t((y * 7) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
}

// Marked as the platform marks a line drawn whole in one colour, which a
// display may send without reading the screen; a blit in the same frame
// makes it read them all.
void drawLine(gdi::Surface& screen, Point from, Point to, uint32_t color) {
    const gdi::LineRasterizer line(from, to);
    line.draw(screen, line.stepsInside(screen.bounds()), color);
    screen.markLine(from, to, color);
}

// Frame by frame what a run draws: a whole picture, lines of every slope
// crossing and drawn over in other colours (some leaving the screen), some
// of them erased in black, and a blit of many colours.
void drawFrame(gdi::Surface& screen, int frame) {
    const int w = screen.width(), h = screen.height();
    struct Segment {
        Point from, to;
        uint32_t color;
    };
    const Segment lines[] = {
        {{0, 0}, {w - 1, h - 1}, 0xFF0000},
        {{w - 1, 0}, {0, h - 1}, 0x00FF00},
        {{3, h / 2}, {w - 3, h / 2 + 1}, 0x0000FF},
        {{w / 3, 2}, {w / 3 + 1, h - 2}, 0xFFFF00},
        {{-20, 5}, {w + 30, h / 3}, 0xFF00FF},
        {{w / 2, -10}, {w / 4, h + 10}, 0x00FFFF},
        {{5, 5}, {5, h - 5}, 0xFF8000},
        {{2, 3}, {w - 2, 3}, 0x8000FF},
        {{w / 2, h / 2}, {w / 2 + 7, h / 2 + 21}, 0xFF0000},
        {{10, h - 4}, {w - 10, 8}, 0x808080},
    };
    switch (frame) {
        case 0:
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) screen.at(x, y) = pattern(x, y);
            screen.markChanged(screen.bounds());
            break;
        case 1:
            for (const Segment& line : lines) drawLine(screen, line.from, line.to, line.color);
            break;
        case 2:
            for (int i = 0; i < 10; i += 2) drawLine(screen, lines[i].from, lines[i].to, 0);
            drawLine(screen, {w / 4, h - 1}, {w - 1, h / 4}, 0x00FF00);
            break;
        case 3:
            for (int y = h / 4; y < h / 2; ++y)
                for (int x = w / 5; x < w / 2; ++x) screen.at(x, y) = pattern(y, x);
            screen.markChanged({w / 5, h / 4, w / 2, h / 2});
            drawLine(screen, {0, h - 1}, {w - 1, 0}, 0);
            break;
    }
}

struct Case {
    const char* name;
    bool root;
    std::optional<Size> program;
};

class PresentationTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.started()) << "Xvfb did not start";
        setenv("DISPLAY", server_.name().c_str(), 1);
    }
    void TearDown() override { unsetenv("VELQUIN_PRESENTATION"); }

    // The window's pixels as the server has them, 0x00RRGGBB.
    std::vector<uint32_t> readBack() const {
        ::Display* x = server_.connection();
        XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, unsigned(kServer.width), unsigned(kServer.height),
                                  AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image) return pixels;
        for (int y = 0; y < kServer.height; ++y)
            for (int x0 = 0; x0 < kServer.width; ++x0) pixels.push_back(uint32_t(XGetPixel(image, x0, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

    // Waits until the window shows the screen through the scaling, or says
    // where the first wrong pixel is.
    void expectShown(const gdi::Surface& screen, const shared::ScreenScaling& scaling, const std::string& what) {
        const Rect area = scaling.area();
        auto expected = [&](int x, int y) -> uint32_t {
            if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return 0;
            return screen.at(scaling.sourceColumns()[size_t(x - area.left)],
                             scaling.sourceRows()[size_t(y - area.top)]);
        };
        std::string failure;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            const std::vector<uint32_t> shown = readBack();
            failure = shown.empty() ? "no picture" : "";
            for (int y = 0; y < kServer.height && failure.empty(); ++y) {
                for (int x = 0; x < kServer.width; ++x) {
                    const uint32_t pixel = shown[size_t(y) * size_t(kServer.width) + size_t(x)];
                    if (pixel == expected(x, y)) continue;
                    char text[160];
                    std::snprintf(text, sizeof text, "first wrong pixel at %d,%d: 0x%06x, expected 0x%06x", x, y, pixel,
                                  expected(x, y));
                    failure = text;
                    break;
                }
            }
            if (failure.empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << what << ": " << failure;
    }

    XServer server_{kServer};
};

TEST_P(PresentationTest, FillsAndTheImageShowTheSamePixels) {
    const Case& c = GetParam();
    for (const char* way : {"image", "fills", "by cost"}) {
        if (std::string(way) == "by cost")
            unsetenv("VELQUIN_PRESENTATION");
        else
            setenv("VELQUIN_PRESENTATION", way, 1);
        WindowDisplayOptions options;
        options.programScreen = c.program;
        if (c.root) options.foreignWindow = ForeignWindow{true, 0};
        std::string error;
        std::unique_ptr<Display> display = openWindowDisplay(options, error);
        ASSERT_TRUE(display) << error;
        const shared::ScreenScaling& scaling = c.root ? static_cast<x11::ForeignWindowDisplay&>(*display).scaling()
                                                      : static_cast<x11::OwnWindowDisplay&>(*display).scaling();
        const Size size = display->screenSize();
        gdi::Surface screen(size.width, size.height, display->screenMemory());
        for (int frame = 0; frame < 4; ++frame) {
            drawFrame(screen, frame);
            display->present(screen);
            expectShown(screen, scaling, std::string(way) + ", frame " + std::to_string(frame));
            // Each wrong frame waits its 10 s out: one is enough to tell.
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PresentationTest,
    ::testing::Values(Case{"OwnUnscaled", false, std::nullopt}, Case{"OwnScaled", false, Size{100, 75}},
                      // Program pixels of two by two window pixels, and of one or two.
                      Case{"OwnDoubled", false, Size{160, 120}}, Case{"RootDoubled", true, Size{160, 120}},
                      Case{"RootByOneAndAHalf", true, Size{200, 150}}, Case{"RootScaled", true, Size{64, 48}},
                      Case{"RootNative", true, std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velquin::testing
