/*
 * Keeps pens and brushes in one map keyed by 16-bit handle, stock and program-made objects side by
 * side. The constructor enters the stock objects under fixed values below those HandleSpace gives
 * out, so the two cannot collide. Adding an object takes a handle from the shared HandleSpace and
 * raises the count of its kind; removing it undoes both. Lookups check the kind held, so a brush
 * handle asked for as a pen gives null.
 */
#include "GdiObjects.h"

namespace velquin::gdi {

ObjectTable::ObjectTable(HandleSpace& handles) : handles_(handles) {
    // BLACK_PEN, index 7, gets 0x0010 + 7 = 0x0017. Stock entries do not touch the live counts.
    auto stockHandle = [](int index) { return WORD(kStockBase + index); };
    objects_[stockHandle(WHITE_BRUSH)] = Brush{BrushStyle::Solid, 0xFFFFFF};
    objects_[stockHandle(LTGRAY_BRUSH)] = Brush{BrushStyle::Solid, 0xC0C0C0};
    objects_[stockHandle(GRAY_BRUSH)] = Brush{BrushStyle::Solid, 0x808080};
    objects_[stockHandle(DKGRAY_BRUSH)] = Brush{BrushStyle::Solid, 0x404040};
    objects_[stockHandle(BLACK_BRUSH)] = Brush{BrushStyle::Solid, 0x000000};
    objects_[stockHandle(NULL_BRUSH)] = Brush{BrushStyle::Hollow, 0};
    objects_[stockHandle(WHITE_PEN)] = Pen{PenStyle::Solid, 0xFFFFFF};
    objects_[stockHandle(BLACK_PEN)] = Pen{PenStyle::Solid, 0x000000};
    objects_[stockHandle(NULL_PEN)] = Pen{PenStyle::Null, 0};
}

HGDIOBJ ObjectTable::stock(int index) const {
    if (index < 0 || index >= kStockCount) return nullptr;
    return HGDIOBJ(WORD(kStockBase + index));
}

bool ObjectTable::isStock(HGDIOBJ object) const {
    return object.value >= kStockBase && object.value < kStockBase + kStockCount;
}

HPEN ObjectTable::add(const Pen& pen) {
    WORD handle = handles_.allocate();
    if (!handle) return nullptr;
    objects_[handle] = pen;
    ++livePens_;
    return HPEN(HGDIOBJ(handle));
}

HBRUSH ObjectTable::add(const Brush& brush) {
    WORD handle = handles_.allocate();
    if (!handle) return nullptr;
    objects_[handle] = brush;
    ++liveBrushes_;
    return HBRUSH(HGDIOBJ(handle));
}

void ObjectTable::remove(HGDIOBJ object) {
    auto found = objects_.find(object.value);
    // Unknown and stock handles stop here, leaving the counts and HandleSpace unchanged.
    if (found == objects_.end() || isStock(object)) return;
    // Must come before the erase, since the kind is read from the entry.
    if (std::holds_alternative<Pen>(found->second))
        --livePens_;
    else
        --liveBrushes_;
    objects_.erase(found);
    handles_.release(object.value);
}

const Pen* ObjectTable::pen(HGDIOBJ object) const {
    auto found = objects_.find(object.value);
    return found == objects_.end() ? nullptr : std::get_if<Pen>(&found->second);
}

const Brush* ObjectTable::brush(HGDIOBJ object) const {
    auto found = objects_.find(object.value);
    return found == objects_.end() ? nullptr : std::get_if<Brush>(&found->second);
}

}  // namespace velquin::gdi
