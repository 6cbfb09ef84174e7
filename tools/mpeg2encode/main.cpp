// tessivo-mpeg2encode PARFILE OUTFILE
//
// Encodes the one PPM picture a parameter file in the classic mpeg2encode layout
// names into a bare MPEG-1 video still, and writes the statistics file the
// parameter file names. Reconstructed pictures (line 3) are not written.
// Exit status 0 on success; otherwise 1 and a message on standard error, and
// OUTFILE is not created.
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "tools/mpeg2encode/encoder_parameters.h"
#include "tools/mpeg2encode/mpeg1_still.h"
#include "tools/mpeg2encode/ppm_reader.h"

#include <cstdio>
#include <iostream>
#include <sstream>

using namespace tessivo;
using namespace tessivo::mpeg2encode;

namespace {

std::string statistics(const EncoderParameters& p, const std::string& input,
                       const std::string& output, std::size_t bytes) {
    std::ostringstream s;
    s << "tessivo-mpeg2encode\n"
      << "Titel: " << p.title << "\n"
      << "Eingabe: " << input << "\n"
      << "Ausgabe: " << output << "\n"
      << "Bildgröße: " << p.width << " x " << p.height << "\n"
      << "Bilder: 1 (I), Bildrate-Code " << p.frameRateCode << ", Seitenverhältnis-Code "
      << p.aspectCode << "\n"
      << "Bitrate: " << static_cast<long long>(p.bitRate) << " bit/s, VBV-Puffer "
      << p.vbvBufferSize << " x 16 kbit\n"
      << "Quantisierer: 2 (fest)\n"
      << "Größe: " << bytes << " Bytes (" << bytes * 8 << " Bit)\n";
    return s.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Aufruf: tessivo-mpeg2encode PARAMETERDATEI AUSGABEDATEI\n";
        return 1;
    }
    const std::string parFile = argv[1], outFile = argv[2];
    try {
        const Bytes text = readFile(parFile);
        const EncoderParameters p = parseEncoderParameters(std::string(text.begin(), text.end()));
        const std::string input = p.inputFile();
        const Bytes stream = encodeMpeg1Still(decodePpm(readFile(input)), p);
        writeFileAtomic(outFile, stream);
        const std::string stats = statistics(p, input, outFile, stream.size());
        if (p.statisticsFile == "-") {
            std::cout << stats;
        } else {
            try {
                writeScratchFile(p.statisticsFile, Bytes(stats.begin(), stats.end()));
            } catch (...) {
                removeFile(outFile);
                throw;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tessivo-mpeg2encode: " << e.what() << "\n";
        return 1;
    }
}
