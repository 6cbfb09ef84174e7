#include "imaging/neighbourhood_filter.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tessivo {

namespace {

using TermTable = std::array<std::uint16_t, 256>;

// weight * value / divisor for every channel value, rounded to nearest, halves to even.
TermTable termTable(int weight, int divisor) {
    TermTable table{};
    for (int value = 0; value < 256; ++value) {
        const int product = weight * value;
        int term = product / divisor;
        const int twiceRest = 2 * (product % divisor);
        if (twiceRest > divisor || (twiceRest == divisor && term % 2 == 1))
            ++term;
        table[value] = static_cast<std::uint16_t>(term);
    }
    return table;
}

// A kernel cell as the inner loop uses it: its term table and the byte offset
// of its pixel in the source row.
struct PreparedCell {
    TermTable terms;
    int dy;
    std::ptrdiff_t offset;
};

} // namespace

const DitherKernel& FloydSteinbergKernel() {
    static const DitherKernel kernel{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16};
    return kernel;
}

const DitherKernel& BurkesKernel() {
    static const DitherKernel kernel{
        {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}, 32};
    return kernel;
}

const DitherKernel& StuckiKernel() {
    static const DitherKernel kernel{{{1, 0, 8},
                                      {2, 0, 4},
                                      {-2, 1, 2},
                                      {-1, 1, 4},
                                      {0, 1, 8},
                                      {1, 1, 4},
                                      {2, 1, 2},
                                      {-2, 2, 1},
                                      {-1, 2, 2},
                                      {0, 2, 4},
                                      {1, 2, 2},
                                      {2, 2, 1}},
                                     42};
    return kernel;
}

Bitmap FilterNeighbourhood(const Bitmap& source, const DitherKernel& kernel,
                           const std::string& rowText, Interaction& ui) {
    if (source.empty())
        return Bitmap();
    // Reading a 32-bit copy gives the same colours as per-pixel reads of the source.
    const Bitmap pixels = source.converted(32);
    Bitmap destination(source.width(), source.height(), 32);
    destination.fill(kWhite);

    int left = 0, right = 0, below = 0;
    std::vector<PreparedCell> cells;
    for (const KernelCell& cell : kernel.cells) {
        left = std::max(left, -cell.dx);
        right = std::max(right, cell.dx);
        below = std::max(below, cell.dy);
        cells.push_back(
            {termTable(cell.weight, kernel.divisor), cell.dy, std::ptrdiff_t{cell.dx} * 4});
    }

    const int width = source.width();
    for (int y = 0; y + below < source.height(); ++y) {
        ui.setStatus(rowText + std::to_string(y + 1));
        ui.processEvents();
        std::uint8_t* out = destination.row(y);
        for (int x = left; x + right < width; ++x) {
            const std::ptrdiff_t at = std::ptrdiff_t{x} * 4;
            for (int channel = 0; channel < 3; ++channel) {
                unsigned sum = 0;
                for (const PreparedCell& cell : cells)
                    sum += cell.terms[pixels.row(y + cell.dy)[at + cell.offset + channel]];
                out[at + channel] = static_cast<std::uint8_t>(std::min(sum, 255u));
            }
        }
    }
    return destination;
}

} // namespace tessivo
