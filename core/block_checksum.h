#pragma once

#include "core/binary_io.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn {

// The checksum word written after every block of the program state file and of folder
// desktop files: the XOR of all the block's bytes, each taken as a signed 8-bit value
// widened to 16 bits (so the high byte is 0xFF when an odd number of bytes have their
// top bit set).
inline std::uint16_t blockChecksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum ^= std::uint16_t(std::int16_t(std::int8_t(bytes[i])));
    return sum;
}

inline void appendWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
    std::uint8_t word[2];
    putWord(word, value);
    out.insert(out.end(), word, word + 2);
}

// The block's bytes followed by their checksum word.
inline void appendBlock(std::vector<std::uint8_t>& out, const std::uint8_t* block,
                        std::size_t size) {
    out.insert(out.end(), block, block + size);
    appendWord(out, blockChecksum(block, size));
}

// Reads words and checksummed blocks in turn; a short or failing one leaves the reader
// where it was.
class BlockReader {
public:
    explicit BlockReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool word(std::uint16_t& value) {
        if (at_ + 2 > bytes_.size())
            return false;
        value = getWord(bytes_.data() + at_);
        at_ += 2;
        return true;
    }
    // The block of size bytes, or null when it is short or fails its checksum.
    const std::uint8_t* block(std::size_t size) {
        if (at_ + size + 2 > bytes_.size())
            return nullptr;
        const std::uint8_t* start = bytes_.data() + at_;
        if (getWord(start + size) != blockChecksum(start, size))
            return nullptr;
        at_ += size + 2;
        return start;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

} // namespace tarn
