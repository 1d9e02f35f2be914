#pragma once

#include <cstddef>
#include <cstdint>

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

} // namespace tarn
