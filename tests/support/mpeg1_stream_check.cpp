#include "support/mpeg1_stream_check.h"

#include <stdexcept>

namespace tessivo::testing {

namespace {

// Reads bits from the most significant bit first, starting at a byte position. peek past the end
// yields zero bits, while read throws when the bits it wants reach past the last byte.
class BitReader {
  public:
    // data_ is held by reference, so the reader must not outlive the bytes it was given.
    BitReader(const Bytes& data, std::size_t byte) : data_(data), bit_(byte * 8) {}

    unsigned peek(int count) const {
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            const std::size_t at = bit_ + static_cast<std::size_t>(i);
            // Bit number `at` is bit 7 - at % 8 of byte at / 8, so bit 0 is the top bit of the
            // first byte.
            const unsigned bit = at / 8 < data_.size() ? (data_[at / 8] >> (7 - at % 8)) & 1u : 0u;
            value = (value << 1) | bit;
        }
        return value;
    }
    unsigned read(int count) {
        if ((bit_ + static_cast<std::size_t>(count) + 7) / 8 > data_.size())
            throw std::runtime_error("stream ends inside a slice");
        const unsigned value = peek(count);
        bit_ += static_cast<std::size_t>(count);
        return value;
    }
    int leadingZeros(int limit) const {
        int zeros = 0;
        // Counts the zero bits before the first one bit, stopping at limit. For example, the bits
        // 0001 give 3.
        while (zeros < limit && peek(zeros + 1) == 0)
            ++zeros;
        return zeros;
    }
    // True for a 23-bit zero prefix, and also at the end of the data, where peek supplies zeros.
    // Either way the macroblock loop of a slice ends there.
    bool atStartCode() const { return peek(23) == 0; }

  private:
    const Bytes& data_;
    std::size_t bit_;
};

// dct_dc_size: the count of leading ones decides the code length.
int readDcSize(BitReader& in, bool luminance) {
    if (luminance) {
        // Luminance codes: 00 gives 1, 01 gives 2, 100 gives 0, 101 gives 3 and 110 gives 4. After
        // that, each further leading 1 adds one, up to 1111110, which gives 8. Seven ones throw.
        const unsigned two = in.read(2);
        if (two == 0)
            return 1;
        if (two == 1)
            return 2;
        if (two == 2)
            return in.read(1) == 0 ? 0 : 3;
        if (in.read(1) == 0)
            return 4;
        for (int size = 5; size <= 8; ++size)
            if (in.read(1) == 0)
                return size;
        throw std::runtime_error("bad luminance dc size");
    }
    // Chrominance codes: 00, 01 and 10 give 0, 1 and 2. After that, 110 gives 3 and each further 1
    // adds one, up to 11111110, which gives 8.
    const unsigned two = in.read(2);
    if (two < 3)
        return static_cast<int>(two);
    for (int size = 3; size <= 8; ++size)
        if (in.read(1) == 0)
            return size;
    throw std::runtime_error("bad chrominance dc size");
}

// Skips one dct_coeff_next code (MPEG-1 escape included); false at end of block.
bool skipCoefficient(BitReader& in) {
    // Only the length of each code matters, because the values are thrown away. The number of
    // leading zeros, and for some counts the next few bits, decides the length. Each read below
    // counts from the start of the code, zeros included.
    const int zeros = in.leadingZeros(12);
    switch (zeros) {
    case 0:
        // With no leading zero the first bit is 1, so the two bits are 10 (end of block) or 11,
        // which is followed by one sign bit.
        if (in.read(2) == 2)
            return false; // "10": end of block
        in.read(1);
        return true;
    case 1:
        in.read(in.peek(3) == 3 ? 4 : 5); // 011s | 010xs
        return true;
    case 2:
        in.read(in.peek(5) == 4 ? 9 : 6); // 00100xxxs | 0010 1s, 0011 xs
        return true;
    case 3:
        in.read(7);
        return true;
    case 4:
        in.read(8);
        return true;
    case 5: {
        // The escape is the six bits 000001, followed by a 6-bit run and an 8-bit level. A level
        // of 0x00 or 0x80 means that 8 more bits follow.
        in.read(6 + 6); // escape, run
        const unsigned level = in.read(8);
        if (level == 0x00 || level == 0x80)
            in.read(8);
        return true;
    }
    case 6:
        in.read(11);
        return true;
    default:
        // With seven to eleven leading zeros the code is zeros + 6 bits long; for example, 7 zeros
        // give a 13-bit code. Twelve zeros match no code.
        if (zeros > 11)
            throw std::runtime_error("bad dct coefficient code");
        in.read(zeros + 6);
        return true;
    }
}

void walkSlice(const Bytes& s, std::size_t at, int row, Mpeg1StreamReport& r,
               std::vector<int>& coverage) {
    // The picture size is rounded up to whole 16 x 16 macroblocks; for example, 720 x 576 gives 45
    // x 36 = 1620.
    const int mbWidth = (r.width + 15) / 16;
    const int mbCount = mbWidth * ((r.height + 15) / 16);
    // Skips the four start-code bytes. The code byte, which arrives here as row, is the slice's
    // vertical position and counts from 1.
    BitReader in(s, at + 4);
    in.read(5); // quantiser_scale
    while (in.read(1) == 1)
        in.read(8); // extra information
    // This is the address before the first macroblock of the row; for example, row 2 at width 45
    // gives 44, so the first increment lands on 45.
    int address = (row - 1) * mbWidth - 1;
    for (bool first = true; !in.atStartCode(); first = false) {
        // Only the one-bit code 1 (an increment of 1) is accepted. Longer increments, stuffing and
        // escape all start with 0, and any of them ends the walk of this slice.
        if (in.peek(1) != 1) {
            r.problems.push_back(
                "slice " + std::to_string(row) + ": macroblock address increment " +
                "other than 1 (skip, stuffing or escape) after address " + std::to_string(address));
            return;
        }
        in.read(1);
        ++address;
        if (first && address % mbWidth != 0)
            r.problems.push_back("slice " + std::to_string(row) + " starts inside a row");
        if (address >= mbCount) {
            r.problems.push_back("macroblock address beyond the picture");
            return;
        }
        ++coverage[static_cast<std::size_t>(address)];
        ++r.macroblocks;
        if (in.read(1) == 0) { // "01": intra with quantiser
            if (in.read(1) != 1) {
                r.problems.push_back("macroblock type other than intra in an I picture");
                return;
            }
            in.read(5);
        }
        // Four luminance blocks come first, then two chrominance blocks. Each holds a DC size,
        // that many DC differential bits, and then coefficients up to the end of the block.
        for (int block = 0; block < 6; ++block) {
            in.read(readDcSize(in, block < 4));
            while (skipCoefficient(in)) {
            }
        }
    }
}

// Returns the index of the next 00 00 01 at or after from, or s.size() when there is none. The
// bound i + 3 < size ensures that the code byte after the prefix exists.
std::size_t nextStartCode(const Bytes& s, std::size_t from) {
    for (std::size_t i = from; i + 3 < s.size(); ++i)
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1)
            return i;
    return s.size();
}

} // namespace

Mpeg1StreamReport inspectMpeg1Stream(const Bytes& s) {
    Mpeg1StreamReport r;
    const auto code = [&](std::size_t at) { return s[at + 3]; };
    // At least 12 bytes are required so that the fields at offsets 4 to 7 below can be read.
    r.startsWithSequenceHeader = s.size() >= 12 && nextStartCode(s, 0) == 0 && code(0) == 0xB3;
    r.endsWithSequenceEnd = s.size() >= 4 && s[s.size() - 4] == 0 && s[s.size() - 3] == 0 &&
                            s[s.size() - 2] == 1 && s[s.size() - 1] == 0xB7;
    if (!r.startsWithSequenceHeader) {
        r.problems.push_back("no sequence header at the start");
        return r;
    }
    // Width is 12 bits across byte 4 and the top half of byte 5; height is the low half of byte 5
    // and byte 6. For example, bytes 2D 02 40 give 720 x 576.
    r.width = (s[4] << 4) | (s[5] >> 4);
    r.height = ((s[5] & 0x0F) << 8) | s[6];
    r.aspectCode = s[7] >> 4;
    r.frameRateCode = s[7] & 0x0F;
    std::vector<int> coverage;
    bool intraPicture = false;
    try {
        // Each search starts four bytes past the code just found, so that code is not matched
        // again.
        for (std::size_t at = nextStartCode(s, 4); at < s.size(); at = nextStartCode(s, at + 4)) {
            const int c = code(at);
            if (c == 0xB5) {
                r.hasSequenceExtension = true;
            } else if (c == 0x00) {
                ++r.pictures;
                intraPicture = ((s[at + 5] >> 3) & 7) == 1;
                r.intraPictures += intraPicture;
                coverage.assign(
                    static_cast<std::size_t>(((r.width + 15) / 16) * ((r.height + 15) / 16)), 0);
            } else if (c >= 0x01 && c <= 0xAF) {
                ++r.slices;
                if (!intraPicture) {
                    r.problems.push_back("slice outside an I picture");
                    continue;
                }
                walkSlice(s, at, c, r, coverage);
            } else if (c == 0xB7 && at + 4 != s.size()) {
                r.problems.push_back("sequence end code before the end");
            }
        }
    } catch (const std::exception& e) {
        r.problems.push_back(e.what());
    }
    // At most one coverage problem is reported, whatever the number of bad addresses.
    for (int n : coverage)
        if (n != 1) {
            r.problems.push_back("a macroblock is missing or coded twice");
            break;
        }
    return r;
}

} // namespace tessivo::testing
