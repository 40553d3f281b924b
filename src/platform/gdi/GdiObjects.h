// Pens and brushes: the stock objects with their fixed handles, and the
// ones a program makes and deletes.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <variant>

#include "HandleSpace.h"
#include "windows.h"

namespace velquin::gdi {

enum class PenStyle { Solid, Null };
enum class BrushStyle { Solid, Hollow };

struct Pen {
    PenStyle style = PenStyle::Solid;
    uint32_t color = 0;  // 0x00RRGGBB
};

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    uint32_t color = 0;  // 0x00RRGGBB
};

class ObjectTable {
public:
    explicit ObjectTable(HandleSpace& handles);

    // The stock object of a GetStockObject index, null for an unknown index.
    HGDIOBJ stock(int index) const;
    bool isStock(HGDIOBJ object) const;

    // Null when no handle is left.
    HPEN add(const Pen& pen);
    HBRUSH add(const Brush& brush);
    void remove(HGDIOBJ object);

    // Null when the handle is not a live object of that kind.
    const Pen* pen(HGDIOBJ object) const;
    const Brush* brush(HGDIOBJ object) const;
    bool exists(HGDIOBJ object) const { return objects_.count(object.value) != 0; }

    // Made by the program and not yet deleted.
    int livePens() const { return livePens_; }
    int liveBrushes() const { return liveBrushes_; }

private:
    using Object = std::variant<Pen, Brush>;
    static constexpr WORD kStockBase = 0x0010;
    static constexpr int kStockCount = NULL_PEN + 1;

    HandleSpace& handles_;
    std::unordered_map<WORD, Object> objects_;
    int livePens_ = 0;
    int liveBrushes_ = 0;
};

}  // namespace velquin::gdi
