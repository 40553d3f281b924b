// The pixel work of BitBlt and StretchBlt on the one screen. Source and
// destination may overlap: every source pixel is read before it is
// overwritten. Source pixels outside the screen read as black.
#pragma once

#include <cstdint>
#include <vector>

#include "RasterOperation.h"
#include "StretchPlan.h"
#include "Surface.h"

namespace velquin::gdi {

class Blitter {
public:
    // The stretches' column gather runs on this instruction set where the processor has it.
    Blitter(Surface& screen, InstructionSet instructions) : screen_(screen), plan_(instructions) {}

    // Callers clip: the pieces lie inside the screen and do not overlap.
    // Each destination pixel p takes the source pixel at p + sourceOffset.
    void copy(const std::vector<Rect>& pieces, Point sourceOffset, RasterOperation operation, uint32_t pattern);

    // Callers clip: the pieces lie inside request.destination and the screen.
    void stretch(const std::vector<Rect>& pieces, const StretchRequest& request);

private:
    // Source pixels [left, right) of a screen row, black off the screen.
    void fetch(int row, int left, int right, uint32_t* out) const;
    void moveNearlyWholeRows(const Rect& area, Point offset);
    void copyRow(int y, const std::vector<Rect>& pieces, Point offset, RasterOperation operation, uint32_t pattern);
    // The source rows of one destination row: one, or two to combine; and
    // the row that the next destination row starts from, to fetch meanwhile.
    // The row is gathered into a buffer, then applied piece by piece.
    struct SourceRows {
        const uint32_t* first = nullptr;  // null for an operation without a source
        const uint32_t* second = nullptr;
        const uint32_t* upcoming = nullptr;
    };
    void stretchRow(int y, const SourceRows& rows, const std::vector<Rect>& pieces, const Rect& area,
                    const StretchRequest& request);

    Surface& screen_;
    std::vector<uint32_t> rowBuffer_;
    std::vector<uint32_t> extraBuffer_;
    std::vector<uint32_t> outBuffer_;
    StretchPlan plan_;
    unsigned turn_ = 0;  // which half of a stretch comes first this time
    std::vector<int> savedAt_;
    std::vector<uint32_t> saved_;
};

}  // namespace velquin::gdi
