#include "tools/mpeg2encode/mpeg1_still.h"

#include "imaging/error.h"

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

namespace tessivo::mpeg2encode {

namespace {

// Used both as the context's global_quality and as the frame's quality, each scaled by
// FF_QP2LAMBDA.
constexpr int kQuantiser = 2;

// Height/width of a pel for the MPEG-1 pel aspect ratio codes 1..14.
constexpr double kPelAspect[15] = {0,      1.0,    0.6735, 0.7031, 0.7615, 0.8055, 0.8437, 0.8935,
                                   0.9157, 0.9815, 1.0255, 1.0695, 1.0950, 1.1575, 1.2015};
// Frame rates of the codes 1..8 as frames per second (num / den).
constexpr AVRational kFrameRate[9] = {{0, 1},  {24000, 1001}, {24, 1},       {25, 1}, {30000, 1001},
                                      {30, 1}, {50, 1},       {60000, 1001}, {60, 1}};

// The buffer starts zeroed, so whatever av_strerror leaves unwritten reads as the end of the
// string.
std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// libav calls return a negative code on failure; zero and positive values pass.
void check(int code, const char* what) {
    if (code < 0)
        throw Error(std::string(what) + ": " + avError(code));
}

// The deleters take the pointer by value and hand its address on, since the libav free functions
// take a pointer to the pointer.
struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

std::uint8_t clampByte(double v) {
    // Adding 0.5 before truncation rounds to nearest, and clamping first keeps the cast in 0..255:
    // 254.6 becomes 255, -3 becomes 0.
    return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

// Full-range JPEG/BT.601 conversion; chroma is the mean of each 2 x 2 block
// (MPEG-1 sites chroma samples between the four luma samples).
void fillFrame(const Bitmap& picture, AVFrame& frame) {
    // Bitmap rows hold blue, green, red, so in[2] is red and in[0] is blue.
    const int w = picture.width(), h = picture.height();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = picture.row(y);
        // linesize is the plane's row stride in bytes, which may exceed the width.
        std::uint8_t* out = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        for (int x = 0; x < w; ++x, in += 3)
            out[x] = clampByte(0.299 * in[2] + 0.587 * in[1] + 0.114 * in[0]);
    }
    // The chroma planes hold (w + 1) / 2 by (h + 1) / 2 samples. With odd size the last blocks
    // cover fewer pixels: for w = 5 the block cx = 2 covers only x = 4, and n counts just the
    // pixels present.
    for (int cy = 0; cy < (h + 1) / 2; ++cy) {
        std::uint8_t* cb = frame.data[1] + static_cast<std::ptrdiff_t>(cy) * frame.linesize[1];
        std::uint8_t* cr = frame.data[2] + static_cast<std::ptrdiff_t>(cy) * frame.linesize[2];
        for (int cx = 0; cx < (w + 1) / 2; ++cx) {
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = 2 * cy; y < std::min(h, 2 * cy + 2); ++y)
                for (int x = 2 * cx; x < std::min(w, 2 * cx + 2); ++x, ++n) {
                    const std::uint8_t* p = picture.row(y) + 3 * x;
                    b += p[0];
                    g += p[1];
                    r += p[2];
                }
            // n is at least 1, because pixel (2cx, 2cy) always lies inside the picture.
            r /= n, g /= n, b /= n;
            // Each coefficient set sums to zero, so a grey pixel (r = g = b) gives 128 for both Cb
            // and Cr.
            cb[cx] = clampByte(128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b);
            cr[cx] = clampByte(128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b);
        }
    }
}

std::unique_ptr<AVCodecContext, CodecContextDeleter> openEncoder(const EncoderParameters& p) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (!codec)
        throw Error("libavcodec enthält keinen MPEG-1-Encoder");
    std::unique_ptr<AVCodecContext, CodecContextDeleter> c(avcodec_alloc_context3(codec));
    if (!c)
        throw Error("Kein Speicher für den Encoder");
    // The tables keep a filler entry 0, so the codes 1..8 and 1..14 that the parser allows index
    // their own rows.
    const AVRational rate = kFrameRate[p.frameRateCode];
    c->width = p.width;
    c->height = p.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // time_base is one frame's duration, for example 1/25 at 25 frames per second.
    c->time_base = av_inv_q(rate);
    c->framerate = rate;
    // The table holds pel height over width, while libav's sample aspect ratio is width over
    // height, hence the reciprocal, made a fraction with numerator and denominator at most 1000.
    c->sample_aspect_ratio = av_d2q(1.0 / kPelAspect[p.aspectCode], 1000);
    c->gop_size = p.gopSize;
    c->max_b_frames = 0;
    c->thread_count = 1;
    // The header takes its bit rate from rc_max_rate and its VBV size from
    // rc_buffer_size; bit_rate only has to stay within what the buffer allows.
    c->rc_max_rate = static_cast<std::int64_t>(std::ceil(p.bitRate));
    // The parameter counts units of 16384 bits and rc_buffer_size wants bits: 112 becomes 1835008.
    c->rc_buffer_size = p.vbvBufferSize * 16384;
    c->rc_initial_buffer_occupancy = c->rc_buffer_size;
    // Caps bit_rate at one buffer's worth per frame times the frame rate: a buffer of 20 units
    // (327680 bits) at 25 frames per second caps it at 8192000 bit/s.
    c->bit_rate = std::min<std::int64_t>(
        c->rc_max_rate, static_cast<std::int64_t>(c->rc_buffer_size) * rate.num / rate.den);
    // With QSCALE the encoder uses the fixed quality given here and on the frame instead of rate
    // control.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = kQuantiser * FF_QP2LAMBDA;
    check(av_opt_set(c->priv_data, "gop_timecode", p.timecode.c_str(), 0), "Zeitcode");
    // Must follow every field above; if opening fails the deleter still frees the context when the
    // throw leaves this function.
    check(avcodec_open2(c.get(), codec, nullptr), "Encoder kann nicht geöffnet werden");
    return c;
}

// Drains every ready packet. EAGAIN (more input needed) and EOF (fully flushed) both end the loop
// normally; any other negative code throws. Each packet is unreferenced before the next receive so
// the same packet is reused.
void collectPackets(AVCodecContext& c, Bytes& stream) {
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!packet)
        throw Error("Kein Speicher für den Encoder");
    for (;;) {
        const int code = avcodec_receive_packet(&c, packet.get());
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return;
        check(code, "Kodieren fehlgeschlagen");
        stream.insert(stream.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet.get());
    }
}

// The sequence header must say what was asked, or the receiver shows nothing.
void checkSequenceHeader(const Bytes& s, const EncoderParameters& p) {
    // After the start code come 12 bits of width, 12 of height, 4 of aspect code and 4 of frame
    // rate code: 720 x 576 gives bytes 4 to 6 as 2D 02 40. The size test covers every fixed index
    // up to 11.
    const bool ok = s.size() >= 12 && s[0] == 0 && s[1] == 0 && s[2] == 1 && s[3] == 0xB3 &&
                    ((s[4] << 4) | (s[5] >> 4)) == p.width &&
                    (((s[5] & 0x0F) << 8) | s[6]) == p.height && (s[7] >> 4) == p.aspectCode &&
                    (s[7] & 0x0F) == p.frameRateCode;
    if (!ok)
        throw Error("libavcodec hat einen abweichenden Sequenzkopf geschrieben");
    // Bytes 8-11: bit rate (18 bits, units of 400 bit/s), marker, VBV buffer size
    // (10 bits, units of 16 kbit), constrained parameters flag, two matrix flags.
    const long bitRate = (long(s[8]) << 10) | (s[9] << 2) | (s[10] >> 6);
    const int vbv = ((s[10] & 0x1F) << 5) | (s[11] >> 3);
    // The parameter is rounded up to units of 400 bit/s before the comparison: 1000100 bit/s gives
    // ceil(2500.25) = 2501.
    if (bitRate != std::lround(std::ceil(p.bitRate / 400.0)) || vbv != p.vbvBufferSize)
        throw Error("libavcodec hat eine abweichende Bitrate oder VBV-Puffergröße geschrieben");
    // The constrained parameters flag is bit 2 of byte 11, just after the low five VBV bits.
    if (((s[11] >> 2) & 1) != int(p.constrained))
        throw Error(p.constrained ? "Die Parameter liegen außerhalb der \"constrained parameters\""
                                  : "libavcodec hat \"constrained parameters\" gesetzt");
    // Scans the whole stream, not only the header, for the extension start code.
    for (std::size_t i = 0; i + 3 < s.size(); ++i)
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1 && s[i + 3] == 0xB5)
            throw Error("libavcodec hat eine Sequenzerweiterung geschrieben");
}

} // namespace

Bytes encodeMpeg1Still(const Bitmap& picture, const EncoderParameters& p) {
    if (picture.width() != p.width || picture.height() != p.height || picture.bitsPerPixel() != 24)
        throw Error("Das Eingabebild hat " + std::to_string(picture.width()) + " x " +
                    std::to_string(picture.height()) + " Pixel, die Parameter verlangen " +
                    std::to_string(p.width) + " x " + std::to_string(p.height));
    // Sets libav's log level for the whole process, hiding messages below errors.
    av_log_set_level(AV_LOG_ERROR);
    auto c = openEncoder(p);

    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!frame)
        throw Error("Kein Speicher für den Encoder");
    frame->format = c->pix_fmt;
    frame->width = c->width;
    frame->height = c->height;
    // Alignment 0 lets libav choose; linesize may then exceed the width, which fillFrame respects.
    check(av_frame_get_buffer(frame.get(), 0), "Bildspeicher");
    fillFrame(picture, *frame);
    frame->pts = 0;
    frame->pict_type = AV_PICTURE_TYPE_I;
    frame->quality = kQuantiser * FF_QP2LAMBDA;

    Bytes stream;
    check(avcodec_send_frame(c.get(), frame.get()), "Kodieren fehlgeschlagen");
    collectPackets(*c, stream);
    // A null frame starts draining; the second collect takes the remaining packets until EOF.
    check(avcodec_send_frame(c.get(), nullptr), "Kodieren fehlgeschlagen");
    collectPackets(*c, stream);

    // checkSequenceHeader throws unless the stream has at least 12 bytes, so stream.end() - 4
    // below stays inside the stream.
    checkSequenceHeader(stream, p);
    const Bytes end = {0x00, 0x00, 0x01, 0xB7};
    if (!std::equal(end.begin(), end.end(), stream.end() - 4))
        stream.insert(stream.end(), end.begin(), end.end());
    return stream;
}

} // namespace tessivo::mpeg2encode
