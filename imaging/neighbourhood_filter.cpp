/*
 * Computes each output pixel as a weighted sum of the source pixels under a kernel's cells, using
 * a 24-bit copy of the picture. termTable precomputes each weight's rounded term for every byte
 * value, TermRows keeps those terms for the last few source rows in a ring, and addTerms adds one
 * cell's shifted row of terms into the channel sums. Source rows must be loaded in increasing
 * order, one new row per output row, with enough rows kept to cover the kernel's depth.
 */
#include "imaging/neighbourhood_filter.h"

#include "imaging/true_colour_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tessivo {

namespace {

using TermTable = std::array<std::uint16_t, 256>;

// weight * value / divisor for every channel value, rounded to nearest, halves to even.
TermTable termTable(int weight, int divisor) {
    // Example for weight 7 and divisor 16: value 8 gives 56/16 = 3 with twice the rest equal to
    // 16, and 3 is odd, so the term becomes 4; value 24 gives 168/16 = 10 with the same half, and
    // 10 stays.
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

// The terms of the source rows that the current output row reads, one row of
// terms per distinct weight, kept in a ring so that each source row is looked
// up once per weight rather than once per cell and output row.
class TermRows {
  public:
    TermRows(const Bitmap& source, const DitherKernel& kernel, int rowsKept)
        : source_(source), rowsKept_(rowsKept) {
        // Only distinct weights get a table: Stucki's twelve cells have the weights 8, 4, 2 and 1,
        // so four tables and four term rows per kept source row.
        for (const KernelCell& cell : kernel.cells)
            if (std::find(weights_.begin(), weights_.end(), cell.weight) == weights_.end())
                weights_.push_back(cell.weight);
        for (int weight : weights_)
            tables_.push_back(termTable(weight, kernel.divisor));
        rows_.assign(weights_.size() * std::size_t(rowsKept),
                     std::vector<std::uint16_t>(source.stride()));
    }

    void load(int y) {
        const std::uint8_t* bytes = source_.row(y);
        for (std::size_t w = 0; w < weights_.size(); ++w) {
            std::uint16_t* terms = slot(y, w).data();
            for (std::size_t i = 0; i < source_.stride(); ++i)
                terms[i] = tables_[w][bytes[i]];
        }
    }

    const std::uint16_t* terms(int y, int weight) {
        // The weight is always found because every weight asked for comes from the same kernel's
        // cells.
        const auto w = std::find(weights_.begin(), weights_.end(), weight) - weights_.begin();
        return slot(y, std::size_t(w)).data();
    }

  private:
    std::vector<std::uint16_t>& slot(int y, std::size_t w) {
        // Row y shares its slot with row y + rowsKept, so loading a row overwrites the one
        // rowsKept rows back; keeping below + 1 rows leaves rows y to y + below all present for
        // output row y.
        return rows_[std::size_t(y % rowsKept_) * weights_.size() + w];
    }

    const Bitmap& source_;
    const int rowsKept_;
    std::vector<int> weights_;
    std::vector<TermTable> tables_;
    std::vector<std::vector<std::uint16_t>> rows_;
};

// sums[i] += terms[i] for i below count, in fixed blocks that the compiler
// turns into vector additions.
void addTerms(std::uint16_t* __restrict sums, const std::uint16_t* __restrict terms,
              std::ptrdiff_t count) {
    // Blocks of 16 additions; the tail loop adds the remainder when count is not a multiple of 16.
    constexpr std::ptrdiff_t kBlock = 16;
    std::ptrdiff_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (std::ptrdiff_t k = 0; k < kBlock; ++k)
            sums[i + k] += terms[i + k];
    for (; i < count; ++i)
        sums[i] += terms[i];
}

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
    // A 24-bit copy holds the same colours that per-pixel reads of the source give.
    const Bitmap pixels = source.converted(24);
    const int width = source.width();
    const int height = source.height();
    Bitmap destination(width, height, 32);
    // Pixels that are never computed (the border the kernel cannot cover) stay white.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setColourAt32(destination.row(y), x, kWhite);

    // The kernel's reach. Floyd-Steinberg gives left 1, right 1, below 1, and Stucki gives 2, 2
    // and 2.
    int left = 0, right = 0, below = 0;
    for (const KernelCell& cell : kernel.cells) {
        left = std::max(left, -cell.dx);
        right = std::max(right, cell.dx);
        below = std::max(below, cell.dy);
    }
    TermRows termRows(pixels, kernel, below + 1);
    // Rows 0 to below - 1 are loaded in advance; each output row y then loads row y + below.
    for (int y = 0; y < below && y < height; ++y)
        termRows.load(y);
    // Channel sums of the output columns, 3 per pixel in the byte order of the copy.
    std::vector<std::uint16_t> sums(pixels.stride());
    // Byte range of the output columns. For width 100 with Floyd-Steinberg it is 3 to 297,
    // covering pixels 1 to 98; when width is at most left + right, last equals first and nothing
    // is added.
    const std::ptrdiff_t first = std::ptrdiff_t{left} * 3;
    const std::ptrdiff_t last = width > left + right ? std::ptrdiff_t{width - right} * 3 : first;

    // Output stops where the deepest cell row would leave the picture, so the bottom `below` rows
    // stay white.
    for (int y = 0; y + below < height; ++y) {
        ui.setStatus(rowText + std::to_string(y + 1));
        ui.processEvents();
        termRows.load(y + below);
        std::fill(sums.begin(), sums.end(), 0);
        for (const KernelCell& cell : kernel.cells) {
            const std::uint16_t* terms = termRows.terms(y + cell.dy, cell.weight);
            // Shifting the terms by dx pixels makes the sum at x read source pixel x + dx;
            // starting at `left` keeps that index at zero or above.
            addTerms(sums.data() + first, terms + first + std::ptrdiff_t{cell.dx} * 3,
                     last - first);
        }
        std::uint8_t* out = destination.row(y);
        for (int x = left; x + right < width; ++x) {
            // The copy stores blue, green, red, so sum[2] goes in as red. Terms rounded on their
            // own can exceed 255: a Floyd-Steinberg pixel of 255 gives 112 + 48 + 80 + 16 = 256,
            // which is capped.
            const std::uint16_t* sum = &sums[std::size_t(x) * 3];
            setColourAt32(out, x,
                          makeColour(std::min<unsigned>(sum[2], 255),
                                     std::min<unsigned>(sum[1], 255),
                                     std::min<unsigned>(sum[0], 255)));
        }
    }
    return destination;
}

} // namespace tessivo
