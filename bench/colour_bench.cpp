// Colour editing on a picture of the receiver's screen size (720 x 576).
// Targets (medians): each colour operation and filter <= 10 ms before its
// Quantize8Bit; ReduceColours <= 25 ms and ConvertToFb4Bit <= 25 ms, both
// including their Quantize8Bit.
#include "imaging/black_white.h"
#include "imaging/colour_reduction.h"
#include "imaging/colour_transforms.h"
#include "imaging/fb4bit_palette.h"
#include "imaging/neighbourhood_filter.h"
#include "imaging/quantize.h"
#include "support/fake_interaction.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessivo;

// A photo-like picture: smooth gradients with some texture.
const Bitmap& photo() {
    // Built once, on first use, so every benchmark reads the same 720 x 576 24-bit picture and its
    // construction is never timed.
    static const Bitmap picture = [] {
        Bitmap p(720, 576, 24);
        // Red rises from left to right and green from top to bottom (x = 719 gives 719*255/719 =
        // 255); blue is a diagonal pattern roughened by the (x*y) % 31 term.
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 720; ++x)
                p.setPixel(x, y,
                           makeColour(x * 255 / 719, y * 255 / 575,
                                      (x * 7 + y * 13 + (x * y) % 31) % 256));
        return p;
    }();
    return picture;
}

// Only the loop body is timed, which includes building a fresh FakeInteraction each iteration so
// no status or cancel state carries over; DoNotOptimize keeps the returned result from being
// discarded.
template <class Run> void measure(benchmark::State& state, Run run) {
    const Bitmap& picture = photo();
    for (auto _ : state) {
        testing::FakeInteraction ui;
        benchmark::DoNotOptimize(run(picture, ui));
    }
}

void SwapChannelsBeforeQuantize(benchmark::State& state) {
    measure(state, [](const Bitmap& p, Interaction&) { return SwappedChannelsCopy(p, 3); });
}
void GreyBeforeQuantize(benchmark::State& state) {
    measure(state, [](const Bitmap& p, Interaction&) { return GreyCopy(p); });
}
void SepiaBeforeQuantize(benchmark::State& state) {
    measure(state, [](const Bitmap& p, Interaction&) { return SepiaCopy(p); });
}
void NegativeBeforeQuantize(benchmark::State& state) {
    measure(state, [](const Bitmap& p, Interaction&) { return NegativeCopy(p); });
}
void BlackWhite(benchmark::State& state) {
    measure(state, [](const Bitmap& p, Interaction& ui) { return ToBlackWhite(p, ui); });
}
void FloydSteinbergBeforeQuantize(benchmark::State& state) {
    // The three neighbourhood benchmarks differ only in the kernel handed to FilterNeighbourhood.
    measure(state, [](const Bitmap& p, Interaction& ui) {
        return FilterNeighbourhood(p, FloydSteinbergKernel(), "", ui);
    });
}
void BurkesBeforeQuantize(benchmark::State& state) {
    measure(state, [](const Bitmap& p, Interaction& ui) {
        return FilterNeighbourhood(p, BurkesKernel(), "", ui);
    });
}
void StuckiBeforeQuantize(benchmark::State& state) {
    measure(state, [](const Bitmap& p, Interaction& ui) {
        return FilterNeighbourhood(p, StuckiKernel(), "", ui);
    });
}
void ReduceColoursTo100(benchmark::State& state) {
    // 100 is the colour count passed to ReduceColours.
    measure(state, [](const Bitmap& p, Interaction& ui) { return ReduceColours(p, 100, ui); });
}
void ConvertToFb4BitPalette(benchmark::State& state) {
    measure(state, [](const Bitmap& p, Interaction& ui) { return ConvertToFb4Bit(p, ui); });
}
// For reference: the share of the two above that is the re-quantisation.
void Quantize8BitAlone(benchmark::State& state) {
    // Same picture and harness as the two benchmarks above, so its time can be subtracted from
    // theirs to isolate their own work.
    measure(state, [](const Bitmap& p, Interaction&) { return Quantize8Bit(p); });
}

} // namespace

// Registered after the anonymous namespace closes, which works because the functions are in this
// translation unit; all report milliseconds, matching the targets.
BENCHMARK(SwapChannelsBeforeQuantize)->Unit(benchmark::kMillisecond);
BENCHMARK(GreyBeforeQuantize)->Unit(benchmark::kMillisecond);
BENCHMARK(SepiaBeforeQuantize)->Unit(benchmark::kMillisecond);
BENCHMARK(NegativeBeforeQuantize)->Unit(benchmark::kMillisecond);
BENCHMARK(BlackWhite)->Unit(benchmark::kMillisecond);
BENCHMARK(FloydSteinbergBeforeQuantize)->Unit(benchmark::kMillisecond);
BENCHMARK(BurkesBeforeQuantize)->Unit(benchmark::kMillisecond);
BENCHMARK(StuckiBeforeQuantize)->Unit(benchmark::kMillisecond);
BENCHMARK(ReduceColoursTo100)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertToFb4BitPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(Quantize8BitAlone)->Unit(benchmark::kMillisecond);
