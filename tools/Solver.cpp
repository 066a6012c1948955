// Exact solver: digits used per row, column and box as bitmasks; each node branches on the empty cell
// with the fewest candidates, so forced cells are filled before any real choice is made.
#include "tools/Solver.h"

namespace storegen {

namespace {

class Search {
  public:
    Search(int limit, Grid* solution, Rng* rng) : limit_(limit), solution_(solution), rng_(rng) {}

    // Loads the givens; false when two of them clash.
    bool Load(const Grid& puzzle) {
        const Geometry& g = Geo();
        cells_ = puzzle;
        for (int cell = 0; cell < 81; ++cell) {
            const int d = puzzle[cell];
            if (d == 0) {
                empties_[emptyCount_++] = static_cast<std::uint8_t>(cell);
                continue;
            }
            const DigitMask bit = DigitBit(d);
            if ((rows_[g.row[cell]] | cols_[g.col[cell]] | boxes_[g.box[cell]]) & bit)
                return false;
            rows_[g.row[cell]] |= bit;
            cols_[g.col[cell]] |= bit;
            boxes_[g.box[cell]] |= bit;
        }
        return true;
    }

    int Run() {
        Step();
        return found_;
    }

  private:
    unsigned Candidates(int cell) const {
        const Geometry& g = Geo();
        return ~(rows_[g.row[cell]] | cols_[g.col[cell]] | boxes_[g.box[cell]]) & kAllDigits;
    }

    // True once the search should stop (limit reached).
    bool Step() {
        if (emptyCount_ == 0) {
            if (found_ == 0 && solution_ != nullptr)
                *solution_ = cells_;
            return ++found_ >= limit_;
        }
        int best = 0;
        int bestCount = 10;
        unsigned bestMask = 0;
        for (int i = 0; i < emptyCount_; ++i) {
            const unsigned mask = Candidates(empties_[i]);
            const int n = DigitCount(mask);
            if (n < bestCount) {
                best = i;
                bestCount = n;
                bestMask = mask;
                if (n <= 1)
                    break;
            }
        }
        if (bestCount == 0)
            return false;

        const int cell = empties_[best];
        std::swap(empties_[best], empties_[emptyCount_ - 1]);
        --emptyCount_;

        std::array<int, 9> order{};
        int n = 0;
        for (unsigned m = bestMask; m != 0; m &= m - 1)
            order[n++] = LowestDigit(m);
        if (rng_ != nullptr)
            rng_->Shuffle(order, n);

        const Geometry& g = Geo();
        const int r = g.row[cell], c = g.col[cell], b = g.box[cell];
        for (int k = 0; k < n; ++k) {
            const DigitMask bit = DigitBit(order[k]);
            rows_[r] |= bit;
            cols_[c] |= bit;
            boxes_[b] |= bit;
            cells_[cell] = static_cast<std::uint8_t>(order[k]);
            if (Step())
                return true;
            rows_[r] &= ~bit;
            cols_[c] &= ~bit;
            boxes_[b] &= ~bit;
        }
        cells_[cell] = 0;
        ++emptyCount_;
        return false;
    }

    int limit_;
    Grid* solution_;
    Rng* rng_;
    int found_ = 0;
    Grid cells_{};
    std::array<DigitMask, 9> rows_{}, cols_{}, boxes_{};
    std::array<std::uint8_t, 81> empties_{};
    int emptyCount_ = 0;
};

}  // namespace

int Solver::CountSolutions(const Grid& puzzle, int limit, Grid* solution) {
    Search search(limit < 1 ? 1 : limit, solution, nullptr);
    if (!search.Load(puzzle))
        return 0;
    return search.Run();
}

Grid Solver::RandomFullGrid(Rng& rng) {
    Grid full{};
    Search search(1, &full, &rng);
    search.Load(Grid{});
    search.Run();
    return full;
}

}  // namespace storegen
