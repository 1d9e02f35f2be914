/*
 * Answers every lookup with nullptr, whatever the number, so callers must handle null.
 */
#include "resources/string_table.h"

namespace tarn {

const char* stringTableText(std::uint16_t) { return nullptr; }

} // namespace tarn
