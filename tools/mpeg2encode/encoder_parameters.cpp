#include "tools/mpeg2encode/encoder_parameters.h"

#include "imaging/error.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace tessivo::mpeg2encode {

namespace {

// Strips spaces, tabs and CR at both ends, so CRLF files parse too; a line holding only those
// becomes empty.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

class Lines {
  public:
    // getline splits on '\n' only; a final line without a newline is still kept, and a trailing
    // newline adds no empty line.
    explicit Lines(const std::string& text) {
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line))
            lines_.push_back(trimmed(line));
    }

    std::size_t count() const { return lines_.size(); }

    [[noreturn]] void fail(int number, const std::string& what) const {
        throw Error("Parameterdatei, Zeile " + std::to_string(number) + ": " + what);
    }

    // Any number past the last line fails with "fehlt", so a truncated file is reported at the
    // first line it lacks.
    const std::string& text(int number) const {
        if (number > static_cast<int>(lines_.size()))
            fail(number, "fehlt");
        return lines_[static_cast<std::size_t>(number - 1)];
    }

    // The line as whitespace-separated integers, each within [min, max].
    std::vector<long> integers(int number, std::size_t count, long min, long max) const {
        std::istringstream in(text(number));
        std::vector<long> values;
        std::string word;
        // All words are read, not just count of them, so extra numbers on a line fail the count
        // check instead of being ignored.
        while (in >> word) {
            char* end = nullptr;
            // errno is cleared first so that an ERANGE from this word's strtol is seen; *end must
            // be the terminator, which rejects trailing text such as "12x".
            errno = 0;
            const long value = std::strtol(word.c_str(), &end, 10);
            if (*end != '\0' || errno != 0)
                fail(number, "\"" + word + "\" ist keine ganze Zahl");
            if (value < min || value > max)
                fail(number, "Wert " + word + " liegt nicht zwischen " + std::to_string(min) +
                                 " und " + std::to_string(max));
            values.push_back(value);
        }
        // For example, "1 0" on a line that needs three numbers fails here.
        if (values.size() != count)
            fail(number, std::to_string(count) + " Zahl(en) erwartet");
        return values;
    }

    double decimal(int number, double min, double max) const {
        char* end = nullptr;
        const std::string& word = text(number);
        const double value = std::strtod(word.c_str(), &end);
        // strtod on an empty word returns 0 with end at the terminator, hence the explicit empty
        // test. The negated range test also rejects NaN, since every comparison with NaN is false.
        if (word.empty() || *end != '\0' || !(value >= min && value <= max))
            fail(number, "Zahl zwischen " + std::to_string(static_cast<long long>(min)) + " und " +
                             std::to_string(static_cast<long long>(max)) + " erwartet");
        return value;
    }

    int integer(int number, long min, long max) const {
        return static_cast<int>(integers(number, 1, min, max)[0]);
    }

    // A value this encoder supports only in one setting.
    void require(int number, long wanted, const std::string& meaning) const {
        // The wide range lets any ordinary integer parse, so only the equality with wanted
        // decides.
        if (integer(number, -1000000, 1000000) != wanted)
            fail(number, "nur " + std::to_string(wanted) + " (" + meaning + ") wird unterstützt");
    }

  private:
    std::vector<std::string> lines_;
};

// Exactly 11 characters with colons at 2, 5 and 8 and digits elsewhere; hours below 24, the other
// fields below 60. "00:00:00:00" passes, "24:00:00:00" fails.
bool isTimecode(const std::string& text) {
    // hh:mm:ss:ff
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != ':')
        return false;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 9u, 10u})
        if (text[i] < '0' || text[i] > '9')
            return false;
    // Reads the two digits at at and at + 1 as one number, for example "59" as 59.
    const auto field = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    return field(0) < 24 && field(3) < 60 && field(6) < 60 && field(9) < 60;
}

} // namespace

// Replaces each "%d" by firstFrame and each "%%" by one '%', copies everything else, and appends
// ".ppm": "pic%d" with firstFrame 7 gives "pic7.ppm". Near the end compare sees fewer than 2
// characters and fails to match, so a lone trailing '%' is copied as it is.
std::string EncoderParameters::inputFile() const {
    std::string name;
    for (std::size_t i = 0; i < inputPattern.size(); ++i) {
        if (inputPattern.compare(i, 2, "%d") == 0) {
            name += std::to_string(firstFrame);
            ++i;
        } else if (inputPattern.compare(i, 2, "%%") == 0) {
            name += '%';
            ++i;
        } else {
            name += inputPattern[i];
        }
    }
    return name + ".ppm";
}

EncoderParameters parseEncoderParameters(const std::string& text) {
    const Lines lines(text);
    EncoderParameters p;
    p.title = lines.text(1);
    p.inputPattern = lines.text(2);
    if (p.inputPattern.empty())
        lines.fail(2, "Name der Eingabebilder fehlt");
    p.reconPattern = lines.text(3);
    for (int number : {4, 5})
        if (lines.text(number) != "-")
            lines.fail(number, "Quantisierungsmatrix-Dateien werden nicht unterstützt (\"-\")");
    p.statisticsFile = lines.text(6);
    if (p.statisticsFile.empty())
        lines.fail(6, "Name der Statistikdatei fehlt");
    lines.require(7, 2, "PPM-Eingabe");
    lines.require(8, 1, "ein einzelnes Bild");
    p.firstFrame = lines.integer(9, 0, 999999);
    p.timecode = lines.text(10);
    if (!isTimecode(p.timecode))
        lines.fail(10, "Zeitcode hh:mm:ss:ff erwartet");
    p.gopSize = lines.integer(11, 1, 1000);
    const int ipDistance = lines.integer(12, 1, 100);
    lines.require(13, 1, "MPEG-1");
    lines.require(14, 0, "Vollbilder");
    p.width = lines.integer(15, 1, 4095);
    p.height = lines.integer(16, 1, 4095);
    p.aspectCode = lines.integer(17, 1, 14);
    p.frameRateCode = lines.integer(18, 1, 8);

    // The header holds the bit rate in units of 400 bit/s in 18 bits.
    p.bitRate = lines.decimal(19, 400.0, 400.0 * 0x3FFFF);
    // 1..1023 fits the 10-bit VBV field that the encoder later reads back from the sequence
    // header.
    p.vbvBufferSize = lines.integer(20, 1, 1023);
    // Values read and discarded are still parsed, so a malformed line fails here even though
    // nothing uses it.
    lines.integer(21, 0, 1);
    p.constrained = lines.integer(22, 0, 1) == 1;
    lines.integer(23, 0, 7);
    lines.integer(24, 0, 15);
    lines.integer(25, 0, 1);
    lines.require(26, 1, "4:2:0");
    for (int number = 27; number <= 30; ++number)
        lines.integer(number, 0, 255);
    lines.integer(31, 1, 16383);
    lines.integer(32, 1, 16383);
    lines.require(33, 0, "8 Bit DC-Genauigkeit");
    lines.integer(34, 0, 1);
    for (int number = 35; number <= 39; ++number)
        lines.integers(number, 3, 0, 1);
    lines.integer(40, 0, 1);
    lines.integer(41, 0, 1);
    lines.integer(42, 0, 1000);
    for (int number = 43; number <= 50; ++number)
        lines.decimal(number, 0, 1e9);
    // Motion data: one line for P pictures, then forward and backward for each B picture.
    const int motionLines = 1 + 2 * (ipDistance - 1);
    for (int number = 51; number < 51 + motionLines; ++number)
        lines.integers(number, 4, 0, 1023);
    // Lines after the last motion line are not read.
    return p;
}

} // namespace tessivo::mpeg2encode
