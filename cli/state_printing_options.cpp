// The printing options of the program state file, for tarn print: the general options at
// the start of the settings block of a 5050 or 5049 file whose checksum holds (older
// versions and damaged files keep the defaults, as the program's start does).
#include "cli/cli_support.h"

#include "core/binary_io.h"
#include "core/general_options.h"
#include "platform/directories.h"

#include <array>
#include <cstdio>

namespace tarn::cli {
namespace {

constexpr std::size_t settingsBlockSize = 950;
// The program state file beside the settings: the program's name with "prf".
constexpr const char* stateFileName = "/tarnfolders.prf";

// The XOR of the block's bytes, each taken as a signed byte widened to 16 bits.
std::uint16_t blockChecksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum ^= std::uint16_t(std::int16_t(std::int8_t(bytes[i])));
    return sum;
}

} // namespace

void loadStatePrintingOptions() {
    const std::string path = settingsDirectory() + stateFileName;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    std::array<std::uint8_t, 2 + settingsBlockSize + 2> bytes{};
    const bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    const std::uint16_t version = getWord(bytes.data());
    if (!whole || (version != 5050 && version != 5049))
        return;
    const std::uint8_t* block = bytes.data() + 2;
    if (blockChecksum(block, settingsBlockSize) != getWord(block + settingsBlockSize))
        return;
    generalOptions().printingOptions = GeneralOptions::read(block).printingOptions;
    generalOptions().useLongDateFormat = GeneralOptions::read(block).useLongDateFormat;
}

} // namespace tarn::cli
