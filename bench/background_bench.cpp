// The background writer's two passes over a full 720 x 576 picture, without
// pauses or files. Target: median at most 10 ms.
#include "formats/background_raw_pal.h"
#include "support/fake_interaction.h"

#include <benchmark/benchmark.h>

namespace {

// A quantised photo at its worst for the writer: 236 colours, changing at every pixel.
tessivo::Bitmap busyPicture() {
    using namespace tessivo;
    std::vector<Colour> palette;
    for (unsigned i = 0; i < 236; ++i)
        palette.push_back(makeColour(i, (i * 37) % 256, 255 - i));
    Bitmap picture(kBackgroundWidth, kBackgroundHeight, 8);
    picture.setPalette(palette);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.row(y)[x] = static_cast<std::uint8_t>((x * 7 + y * 13) % 236);
    return picture;
}

void BM_BackgroundWriterPasses(benchmark::State& state) {
    const tessivo::Bitmap picture = busyPicture();
    for (auto _ : state) {
        tessivo::testing::FakeInteraction ui;
        auto files = tessivo::EncodeBackgroundRawPal(picture, 1, ui);
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_BackgroundWriterPasses)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
