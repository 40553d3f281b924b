#include "Gdi.h"

namespace velquin::gdi {

Gdi::Gdi(Platform& platform) : platform_(platform) {}
Gdi::~Gdi() = default;
HDC Gdi::createDC(Point, std::vector<Rect>) { return HDC(); }
bool Gdi::releaseDC(HDC) { return false; }
bool Gdi::fillRect(HDC, const Rect&, HBRUSH) { return false; }
int Gdi::livePens() const { return 0; }
int Gdi::liveBrushes() const { return 0; }

}  // namespace velquin::gdi
