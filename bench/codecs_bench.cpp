// Template fitting of a 12-megapixel photo (decode, stretch to 720 x 576,
// quantise to 236 colours) against libjpeg decoding the same file alone
// (target: at most 1.3 times as long), and Quantize8Bit of a 720 x 576 picture
// (target: at most 25 ms). Run with --benchmark_repetitions=5 for medians.
// libjpeg alone is measured twice: into a buffer reused from run to run (pure
// decoding), and into a buffer allocated for each run, as any decoder that
// hands out a new 36 MB picture must.
#include "app/core/template_branches.h"
#include "imaging/jpeg_codec.h"
#include "imaging/jpeg_support.h"
#include "imaging/quantize.h"
#include "imaging/stretch.h"
#include "support/fake_interaction.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

using namespace tessivo;

namespace {

// Smooth colour gradients with soft blobs and sensor-like noise.
Bitmap photoLike(int width, int height) {
    Bitmap b(width, height, 24);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const int wave = ((x / 37 + y / 53) % 7) * 9;
            p[0] = static_cast<std::uint8_t>(
                std::clamp(255 * y / height - wave + noise(random), 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(128 + wave + noise(random), 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(255 * x / width + noise(random), 0, 255));
        }
    }
    return b;
}

const Bytes& photoJpeg() {
    static const Bytes file = encodeJpeg(photoLike(4000, 3000), 90);
    return file;
}

// libjpeg on its own: decode to RGB rows, nothing else.
void libjpegDecode(const Bytes& file, std::vector<std::uint8_t>& pixels) {
    jpeg::Decompressor d;
    if (!d.readHeader(file.data(), file.size()))
        std::abort();
    jpeg_decompress_struct& info = d.info;
    const bool ok = guarded(d.errors.jump, [&] {
        jpeg_start_decompress(&info);
        const std::size_t stride = info.output_width * 3;
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + info.output_scanline * stride;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    });
    if (!ok)
        std::abort();
}

Bitmap fitTemplate(const Bytes& file) {
    Bitmap picture = decodeJpeg(file, "foto.jpg");
    StretchToSize(picture, 720, 576);
    return Quantize8Bit(picture);
}

constexpr std::size_t kPhotoBytes = 4000u * 3000u * 3u;

void BM_LibjpegDecode12MP(benchmark::State& state) {
    const Bytes& file = photoJpeg();
    std::vector<std::uint8_t> pixels(kPhotoBytes);
    for (auto _ : state) {
        libjpegDecode(file, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_LibjpegDecode12MP)->Unit(benchmark::kMillisecond);

void BM_LibjpegDecode12MPNewBuffer(benchmark::State& state) {
    const Bytes& file = photoJpeg();
    for (auto _ : state) {
        std::vector<std::uint8_t> pixels(kPhotoBytes);
        libjpegDecode(file, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_LibjpegDecode12MPNewBuffer)->Unit(benchmark::kMillisecond);

void BM_FitJpegTemplate12MP(benchmark::State& state) {
    const Bytes& file = photoJpeg();
    for (auto _ : state)
        benchmark::DoNotOptimize(fitTemplate(file));
}
BENCHMARK(BM_FitJpegTemplate12MP)->Unit(benchmark::kMillisecond);

// The program's own JPEG branch of mode 1 on the same file, reading it from disk
// and passing the picture on as a BMP of its format.
void BM_Mode1JpegBranch12MP(benchmark::State& state) {
    TemporaryFolder folder;
    Workspace workspace;
    workspace.graphicMode = 1;
    workspace.templatePath = folder.path() + "/foto.jpg";
    writeFileAtomic(workspace.templatePath, photoJpeg());
    testing::FakeInteraction ui;
    for (auto _ : state) {
        workspace.workBitmap = Bitmap();
        LoadBackgroundModeBranch(workspace, ui, ".jpg");
        if (workspace.workBitmap.bitsPerPixel() != 8)
            std::abort();
    }
}
BENCHMARK(BM_Mode1JpegBranch12MP)->Unit(benchmark::kMillisecond);

// All three in turn in one run; the counters are fitting time / decoding time
// (target <= 1.3) against the reused and the new buffer.
void BM_FitToDecodeRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const Bytes& file = photoJpeg();
    std::vector<std::uint8_t> reused(kPhotoBytes);
    double decodeReused = 0, decodeNew = 0, fit = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        libjpegDecode(file, reused);
        const auto t1 = Clock::now();
        {
            std::vector<std::uint8_t> pixels(kPhotoBytes);
            libjpegDecode(file, pixels);
            benchmark::DoNotOptimize(pixels.data());
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(fitTemplate(file));
        const auto t3 = Clock::now();
        decodeReused += seconds(t1 - t0);
        decodeNew += seconds(t2 - t1);
        fit += seconds(t3 - t2);
    }
    state.counters["ratio_reused"] = fit / decodeReused;
    state.counters["ratio_new"] = fit / decodeNew;
}
BENCHMARK(BM_FitToDecodeRatio)->Unit(benchmark::kMillisecond);

void BM_Quantize8Bit720x576(benchmark::State& state) {
    const Bitmap picture = photoLike(720, 576);
    for (auto _ : state)
        benchmark::DoNotOptimize(Quantize8Bit(picture));
}
BENCHMARK(BM_Quantize8Bit720x576)->Unit(benchmark::kMillisecond);

void BM_Stretch12MPTo720x576(benchmark::State& state) {
    const Bitmap picture = photoLike(4000, 3000);
    for (auto _ : state) {
        state.PauseTiming();
        Bitmap copy = picture;
        state.ResumeTiming();
        StretchToSize(copy, 720, 576);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_Stretch12MPTo720x576)->Unit(benchmark::kMillisecond);

} // namespace
