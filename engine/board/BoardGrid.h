#pragma once

#include "engine/core/BoardRevision.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3 {

// BoardGrid: one value per board cell, indexed [column, row] like every board grid. Every
// access is checked: a cell outside the grid answers null, never touches memory.
// A tracked grid moves the board revision on at every access that could write (the non-const
// at, assign, clear), so cached scans see every change of what it holds; read it through a
// const grid to keep their caches.
template <class T, bool kTracked = false>
class BoardGrid {
public:
    // Sizes the grid and default-constructs every cell (columns or rows below 1 give an empty grid).
    void assign(std::int32_t columns, std::int32_t rows) {
        noteWrite();
        markWholeWritten();
        cells_.clear();
        if (columns < 1 || rows < 1) {
            columns_ = 0;
            rows_ = 0;
            return;
        }
        columns_ = columns;
        rows_ = rows;
        cells_.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
        if constexpr (kTracked) {
            cellMarks_.assign(cells_.size(), 0);
            // Each cell listed once a frame: two frames' lists side by side, never grown in play.
            logStore_.assign(2 * cells_.size(), 0);
            closeCellLog();
        }
    }
    void clear() {
        noteWrite();
        markWholeWritten();
        cells_.clear();
        if constexpr (kTracked) {
            cellMarks_.clear();
            logStore_.clear();
        }
        columns_ = 0;
        rows_ = 0;
    }

    bool empty() const { return cells_.empty(); }
    std::int32_t columns() const { return columns_; }
    std::int32_t rows() const { return rows_; }
    bool contains(std::int32_t column, std::int32_t row) const {
        return column >= 0 && row >= 0 && column < columns_ && row < rows_;
    }

    T* at(std::int32_t column, std::int32_t row) {  // null outside the grid
        noteWrite();
        if (!contains(column, row)) {
            return nullptr;
        }
        const std::size_t position = index(column, row);
        markColumnWritten(column);
        markCellWritten(position);
        return &cells_[position];
    }
    const T* at(std::int32_t column, std::int32_t row) const {
        return contains(column, row) ? &cells_[index(column, row)] : nullptr;
    }

    // Sets the cells of columns first..last by rows firstRow..lastRow that lie inside the grid.
    void fillRange(std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t firstRow,
                   std::int32_t lastRow, const T& value) {
        noteWrite();
        markWholeWritten();
        const std::int32_t r0 = std::max(firstRow, 0);
        const std::int32_t r1 = std::min(lastRow, rows_ - 1);
        if (r0 > r1) {
            return;
        }
        const std::int32_t c0 = std::max(firstColumn, 0);
        const std::int32_t c1 = std::min(lastColumn, columns_ - 1);
        if (c0 > c1) {
            return;
        }
        if (r0 == 0 && r1 == rows_ - 1) {  // whole columns lie side by side: one fill
            std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(index(c0, 0)),
                      cells_.begin() + static_cast<std::ptrdiff_t>(index(c1, r1)) + 1, value);
            return;
        }
        for (std::int32_t c = c0; c <= c1; ++c) {
            const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(index(c, r0));
            std::fill(begin, begin + (r1 - r0 + 1), value);
        }
    }

    // Column-major position of a cell inside the grid (contains must hold), and the cell there:
    // for walks that resolve their cells once.
    std::size_t indexOf(std::int32_t column, std::int32_t row) const { return index(column, row); }
    const T& atIndex(std::size_t position) const { return cells_[position]; }

    // Write marks of a tracked grid: the board revision (of the context installed at the write)
    // just after the last write that could change a column, or the whole grid (assign, clear,
    // fillRange); kMarkedWithoutContext when no context was installed. A scan that noted the
    // board revision when it read the grid need read again only the columns marked after it.
    static constexpr std::uint64_t kMarkedWithoutContext = ~std::uint64_t{0};
    std::uint64_t wholeWrittenAt() const { return wholeMark_; }
    std::uint64_t lastWrittenAt() const { return lastMark_; }  // the latest mark of any column
    std::uint64_t columnWrittenAt(std::int32_t column) const {
        const auto c = static_cast<std::size_t>(column);
        return c < columnMarks_.size() ? std::max(columnMarks_[c], wholeMark_) : wholeMark_;
    }

    // The cell log of a tracked grid: the cells written (column-major positions) in this frame
    // and in the last frame that wrote any, each cell listed once a frame however often it is
    // written. openCellLogFrame, called once a frame, drops the older list when the frame
    // ending wrote something, so the log stays bounded by two entries a cell and costs nothing
    // to roll on. A scan that noted the board revision when it read the grid, in that window
    // (cellLogCovers), need read again only the cells forEachCellWrittenSince hands it. A write
    // with no context installed and a write of the whole grid close the log until the next call.
    void openCellLogFrame() {
        if constexpr (kTracked) {
            if (logOpen_ && nowCount_ == 0) {
                return;  // nothing written since the last roll: the window may stay wider
            }
            const std::uint64_t now = currentMark();
            if (now == kMarkedWithoutContext) {
                closeCellLog();
                return;
            }
            if (!logOpen_) {
                if (strayCellMarks_) {  // marks of no context say nothing of the order of writes
                    std::fill(cellMarks_.begin(), cellMarks_.end(), 0);
                    strayCellMarks_ = false;
                }
                closeCellLog();
                logOpen_ = true;
                logFrom_ = now;
                logFrame_ = now;
                return;
            }
            logFrom_ = logFrame_;
            logFrame_ = now;
            beforeBase_ = nowBase_;
            beforeCount_ = nowCount_;
            nowBase_ = cells_.size() - nowBase_;  // the other half
            nowCount_ = 0;
        }
    }
    // Every write made after the board revision mark is in the log.
    bool cellLogCovers(std::uint64_t mark) const { return logOpen_ && logFrom_ <= mark; }
    // Calls visit(position) once for each cell written after mark (cellLogCovers must hold), in
    // no particular order.
    template <class Visit>
    void forEachCellWrittenSince(std::uint64_t mark, Visit&& visit) const {
        // A cell written in both frames is visited from this frame's list.
        const std::uint32_t* before = logStore_.data() + beforeBase_;
        for (std::size_t k = 0; k < beforeCount_; ++k) {
            const std::uint64_t written = cellMarks_[before[k]];
            if (written > mark && written <= logFrame_) {
                visit(static_cast<std::size_t>(before[k]));
            }
        }
        const std::uint32_t* now = logStore_.data() + nowBase_;
        for (std::size_t k = 0; k < nowCount_; ++k) {
            if (cellMarks_[now[k]] > mark) {
                visit(static_cast<std::size_t>(now[k]));
            }
        }
    }
    std::size_t loggedEntries() const { return beforeCount_ + nowCount_; }

private:
    static void noteWrite() {
        if constexpr (kTracked) {
            board_revision::bump();
        }
    }

    static std::uint64_t currentMark() {
        const BoardCounters* counters = board_revision::t_counters;
        return counters != nullptr ? counters->all : kMarkedWithoutContext;
    }
    void markWholeWritten() {
        if constexpr (kTracked) {
            wholeMark_ = currentMark();
            lastMark_ = wholeMark_;
            columnMarks_.clear();  // every column reads as written with the whole grid
            closeCellLog();
        }
    }
    void closeCellLog() {
        logOpen_ = false;
        beforeBase_ = 0;
        beforeCount_ = 0;
        nowBase_ = 0;
        nowCount_ = 0;
    }
    void markCellWritten(std::size_t position) {  // position inside the grid, after markColumnWritten
        if constexpr (kTracked) {
            std::uint64_t& mark = cellMarks_[position];
            if (lastMark_ == kMarkedWithoutContext) {
                strayCellMarks_ = true;
                closeCellLog();
            } else if (mark <= logFrame_ && logOpen_) {  // not yet listed this frame
                if (nowCount_ < cells_.size()) [[likely]] {
                    logStore_[nowBase_ + nowCount_++] = static_cast<std::uint32_t>(position);
                } else {
                    closeCellLog();  // marks of another context's count: their order says nothing
                }
            }
            mark = lastMark_;
        }
    }
    void markColumnWritten(std::int32_t column) {  // column inside the grid
        if constexpr (kTracked) {
            if (columnMarks_.size() != static_cast<std::size_t>(columns_)) {
                columnMarks_.assign(static_cast<std::size_t>(columns_), 0);
            }
            lastMark_ = currentMark();
            columnMarks_[static_cast<std::size_t>(column)] = lastMark_;
        }
    }

    std::size_t index(std::int32_t column, std::int32_t row) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows_) +
               static_cast<std::size_t>(row);
    }

    std::vector<T> cells_;  // column-major: all rows of column 0, then column 1 ...
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::vector<std::uint64_t> columnMarks_;  // tracked grids: per column; empty until a column is written
    std::uint64_t wholeMark_ = 0;
    std::uint64_t lastMark_ = 0;
    // Tracked grids: the cell log (openCellLogFrame) and each cell's mark.
    std::vector<std::uint64_t> cellMarks_;
    // Two lists of up to a cell each: the last frame's and this frame's, at the two bases.
    std::vector<std::uint32_t> logStore_;
    std::size_t beforeBase_ = 0;
    std::size_t beforeCount_ = 0;
    std::size_t nowBase_ = 0;
    std::size_t nowCount_ = 0;
    std::uint64_t logFrom_ = 0;   // every write past this mark is listed
    std::uint64_t logFrame_ = 0;  // the mark at the latest openCellLogFrame
    bool logOpen_ = false;
    bool strayCellMarks_ = false;  // a cell was marked with no context installed
};

}  // namespace m3
