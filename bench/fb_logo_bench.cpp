// The whole boot logo pipeline (JPEG, resize, djpeg, parameter file, encoder,
// clean-up) without the pauses the window makes. Target: median <= 150 ms.
#include "formats/fb_logo.h"
#include "imaging/file_io.h"
#include "support/fake_interaction.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <sys/resource.h>

using namespace tessivo;

// CPU seconds the finished child processes used so far.
static double childCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

static void BM_FbLogoPipeline(benchmark::State& state) {
    Bitmap picture(720, 576, 24);
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720; ++x)
            picture.setPixel(x, y,
                             makeColour(x * 255 / 719, y * 255 / 575,
                                        static_cast<unsigned>(128 + 90 * std::sin(x * y / 900.0))));
    TemporaryFolder temp, place;
    FbLogoSetup setup;
    setup.tempFolder = temp.path();
    setup.windowTitle = "Tessivo V1.0";
    setup.encoderProgram = TESSIVO_BINARY_DIR "/app/qt/tessivo-mpeg2encode";
    const std::string templatePath = place.path() + "/logo.bmp";
    const double childCpuBefore = childCpuSeconds();
    for (auto _ : state) {
        tessivo::testing::FakeInteraction ui;
        WriteFbLogo(templatePath, picture, setup, ui);
        if (ui.status().rfind("Boot Logo", 0) != 0)
            state.SkipWithError(ui.status().c_str());
    }
    // Wall time depends on how busy the machine is; this part of the work does not.
    state.counters["tools_cpu_ms"] = benchmark::Counter((childCpuSeconds() - childCpuBefore) * 1000,
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FbLogoPipeline)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
