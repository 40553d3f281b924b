// A polygon trail well under way on a 1920 x 1080 topmost window, from the
// same settings every time, for the benchmarks that time its ticks.
#pragma once

#include "animation/Polygon.h"
#include "settings/SettingsStore.h"
#include "windows.h"

namespace velquin::bench {

inline LRESULT CALLBACK TrailWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

inline HWND startTrail(HINSTANCE instance) {
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = TrailWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "TrailBench";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(WS_EX_TOPMOST, "TrailBench", "", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr,
                                 nullptr, instance, nullptr);
    SaverSettings.xPosition = 960;
    SaverSettings.yPosition = 540;
    SaverSettings.xVelocity = 2;
    SaverSettings.yVelocity = 3;
    SaverSettings.usedLines = 5;
    PolygonStart();
    for (int step = 0; step < 2000; ++step) PolygonStep(window);
    return window;
}

}  // namespace velquin::bench
