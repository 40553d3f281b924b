#include "Blitter.h"

#include <algorithm>
#include <cstring>

#include "PixelLoops.h"

namespace velquin::gdi {

namespace {

Rect boundsOf(const std::vector<Rect>& pieces) {
    Rect bounds;
    for (const Rect& piece : pieces) bounds = unite(bounds, piece);
    return bounds;
}

// The x range [left, right) that the pieces cover in row y, and how many do.
struct RowSpan {
    int left = 0;
    int right = 0;
    int pieces = 0;
};

// A handful of pixels, copied without the cost of a call.
void copyFewPixels(uint32_t* to, const uint32_t* from, size_t n) {
    for (; n >= 8; n -= 8, to += 8, from += 8) std::memcpy(to, from, 8 * sizeof(uint32_t));
    for (; n > 0; --n) *to++ = *from++;
}

RowSpan spanOfRow(const std::vector<Rect>& pieces, int y) {
    RowSpan span;
    for (const Rect& piece : pieces) {
        if (y < piece.top || y >= piece.bottom) continue;
        span.left = span.pieces ? std::min(span.left, piece.left) : piece.left;
        span.right = span.pieces ? std::max(span.right, piece.right) : piece.right;
        ++span.pieces;
    }
    return span;
}

}  // namespace

void Blitter::fetch(int row, int left, int right, uint32_t* out) const {
    const int width = right - left;
    if (row < 0 || row >= screen_.height() || right <= 0 || left >= screen_.width()) {
        std::fill_n(out, width, 0u);
        return;
    }
    const int from = std::max(left, 0);
    const int to = std::min(right, screen_.width());
    std::fill_n(out, from - left, 0u);
    std::memcpy(out + (from - left), screen_.row(row) + from, size_t(to - from) * sizeof(uint32_t));
    std::fill_n(out + (to - left), right - to, 0u);
}

void Blitter::copy(const std::vector<Rect>& pieces, Point offset, RasterOperation operation, uint32_t pattern) {
    if (pieces.empty() || operation.leavesDestination()) return;
    const Rect area = boundsOf(pieces);
    const Rect source = area.translated(offset.x, offset.y);
    const int width = screen_.width();
    if (operation.isSourceCopy() && pieces.size() == 1 && source.left >= 0 && source.top >= 0 &&
        source.right <= width && source.bottom <= screen_.height() && (width - area.width()) * 8 <= width) {
        moveNearlyWholeRows(area, offset);
        return;
    }
    // Rows go in the order that reads each source row before it is written.
    if (offset.y < 0) {
        for (int y = area.bottom - 1; y >= area.top; --y) copyRow(y, pieces, offset, operation, pattern);
    } else {
        for (int y = area.top; y < area.bottom; ++y) copyRow(y, pieces, offset, operation, pattern);
    }
}

// Rows as wide as the screen, or nearly, lie one after the other in memory,
// and source and destination keep one distance there: one move of the whole
// stretch, after which the few pixels between the rows get their own back.
void Blitter::moveNearlyWholeRows(const Rect& area, Point offset) {
    const size_t width = size_t(screen_.width());
    const size_t gap = width - size_t(area.width());
    uint32_t* start = screen_.row(area.top) + area.left;
    const size_t length = size_t(area.height() - 1) * width + size_t(area.width());
    const ptrdiff_t distance = ptrdiff_t(offset.y) * ptrdiff_t(width) + offset.x;
    const int rows = area.height() - 1;
    rowBuffer_.resize(gap * size_t(rows));
    for (int i = 0; i < rows; ++i)
        copyFewPixels(rowBuffer_.data() + size_t(i) * gap, start + size_t(i) * width + size_t(area.width()), gap);
    std::memmove(start, start + distance, length * sizeof(uint32_t));
    for (int i = 0; i < rows; ++i)
        copyFewPixels(start + size_t(i) * width + size_t(area.width()), rowBuffer_.data() + size_t(i) * gap, gap);
}

void Blitter::copyRow(int y, const std::vector<Rect>& pieces, Point offset, RasterOperation operation,
                      uint32_t pattern) {
    const RowSpan span = pieces.size() == 1 ? RowSpan{pieces[0].left, pieces[0].right, 1} : spanOfRow(pieces, y);
    if (!span.pieces) return;
    uint32_t* destination = screen_.row(y);
    const uint32_t* source = nullptr;  // source pixel of destination x is source[x]
    if (operation.usesSource()) {
        const int sourceRow = y + offset.y;
        const int left = span.left + offset.x;
        const int right = span.right + offset.x;
        const bool onScreen = sourceRow >= 0 && sourceRow < screen_.height() && left >= 0 && right <= screen_.width();
        const bool sameRowMove = offset.y == 0 && operation.isSourceCopy() && span.pieces == 1;
        if (onScreen && (offset.y != 0 || sameRowMove)) {
            source = screen_.row(sourceRow) + offset.x;
        } else {
            rowBuffer_.resize(size_t(right - left));
            fetch(sourceRow, left, right, rowBuffer_.data());
            source = rowBuffer_.data() - span.left;
        }
        if (sameRowMove && onScreen) {
            std::memmove(destination + span.left, source + span.left,
                         size_t(span.right - span.left) * sizeof(uint32_t));
            return;
        }
    }
    for (const Rect& piece : pieces) {
        if (y < piece.top || y >= piece.bottom) continue;
        operation.apply(destination + piece.left, source ? source + piece.left : nullptr, size_t(piece.width()),
                        pattern);
    }
}

void Blitter::stretch(const std::vector<Rect>& pieces, const StretchRequest& request) {
    if (pieces.empty() || request.operation.leavesDestination()) return;
    const Rect area = boundsOf(pieces);
    if (!request.operation.usesSource()) {
        for (int y = area.top; y < area.bottom; ++y) stretchRow(y, {}, pieces, area, request);
        return;
    }
    const int height = screen_.height();
    plan_.prepare(area, request, height);
    const AxisMap& rows = plan_.rows();
    const StretchPlan::Order& planned = plan_.order(turn_++);
    const std::vector<int>& order = planned.rows;
    const std::vector<int>& lastReader = planned.lastReader;

    // A row that a later step still reads is saved before it is written.
    savedAt_.assign(size_t(height), -1);
    saved_.clear();
    const int spanLeft = plan_.columns().first;
    const int spanRight = plan_.columns().end;
    const size_t spanWidth = size_t(spanRight - spanLeft);
    const bool spanOnScreen = spanLeft >= 0 && spanRight <= screen_.width();
    // A source row as it was before this call: its saved copy, the screen
    // itself, or (partly off the screen) a copy padded with black.
    auto sourceRowAt = [&](int row, uint32_t* buffer) -> const uint32_t* {
        if (row >= 0 && row < height && savedAt_[size_t(row)] >= 0) return saved_.data() + savedAt_[size_t(row)];
        if (row >= 0 && row < height && spanOnScreen) return screen_.row(row) + spanLeft;
        fetch(row, spanLeft, spanRight, buffer);
        return buffer;
    };
    rowBuffer_.resize(spanWidth);
    extraBuffer_.resize(spanWidth);
    const bool useOr = request.mode == StretchMode::WhiteOnBlack;
    // A plain copy in one piece is gathered straight into the screen; other
    // operations and clipped areas go through a row of their own.
    const bool direct = request.operation.isSourceCopy() && pieces.size() == 1;
    for (size_t step = 0; step < order.size(); ++step) {
        const int y = order[step];
        const size_t j = size_t(y - area.top);
        const int first = rows.start[j];
        const int count = rows.count[j];
        // Saved first, so that no row pointer below points into storage that then moves.
        if (lastReader[size_t(y)] > int(step) && savedAt_[size_t(y)] < 0) {
            savedAt_[size_t(y)] = int(saved_.size());
            saved_.resize(saved_.size() + spanWidth);
            fetch(y, spanLeft, spanRight, saved_.data() + savedAt_[size_t(y)]);
        }
        const uint32_t* sourceRow = sourceRowAt(first, rowBuffer_.data());
        const uint32_t* secondRow = count == 2 ? sourceRowAt(first + 1, extraBuffer_.data()) : nullptr;
        // Longer runs of rows, or a row about to be written, are combined in the buffer.
        if (count > 2 || (direct && first <= y && y < first + count)) {
            if (sourceRow != rowBuffer_.data()) std::memcpy(rowBuffer_.data(), sourceRow, spanWidth * sizeof(uint32_t));
            for (int k = 1; k < count; ++k)
                combinePixels(rowBuffer_.data(), sourceRowAt(first + k, extraBuffer_.data()), spanWidth, useOr);
            sourceRow = rowBuffer_.data();
            secondRow = nullptr;
        }
        const uint32_t* upcoming = nullptr;
        if (step + 1 < order.size() && spanOnScreen) {
            const int next = rows.start[size_t(order[step + 1] - area.top)];
            if (next >= 0 && next < height) upcoming = screen_.row(next) + spanLeft;
        }
        if (direct)
            plan_.gather().gather(sourceRow, secondRow, screen_.row(y) + area.left, useOr, upcoming);
        else
            stretchRow(y, {sourceRow, secondRow, upcoming}, pieces, area, request);
    }
}

void Blitter::stretchRow(int y, const SourceRows& rows, const std::vector<Rect>& pieces, const Rect& area,
                         const StretchRequest& request) {
    const RasterOperation operation = request.operation;
    uint32_t* destination = screen_.row(y);
    const uint32_t* stretched = nullptr;
    if (rows.first) {
        outBuffer_.resize(size_t(area.width()));
        plan_.gather().gather(rows.first, rows.second, outBuffer_.data(), request.mode == StretchMode::WhiteOnBlack,
                              rows.upcoming);
        stretched = outBuffer_.data();
    }
    for (const Rect& piece : pieces) {
        if (y < piece.top || y >= piece.bottom) continue;
        operation.apply(destination + piece.left, stretched ? stretched + (piece.left - area.left) : nullptr,
                        size_t(piece.width()), request.pattern);
    }
}

}  // namespace velquin::gdi
