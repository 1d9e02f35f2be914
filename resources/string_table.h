#pragma once

#include <cstdint>

namespace tarn {

// Text N of the string table, or nullptr when the table has no such number.
const char* stringTableText(std::uint16_t number);

} // namespace tarn
