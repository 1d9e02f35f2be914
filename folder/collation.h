#pragma once

#include "core/ansi_case.h"

#include <cstdint>
#include <string>
#include <string_view>

// Case-insensitive ordering of Windows-1252 names, close to the system's word sort:
// symbols before digits before letters, accented letters beside their base letter
// (eclair < éclair < fig), ligatures as two letters (æ as "ae", ß as "ss"), hyphens and
// apostrophes ignored unless the names are otherwise equal. Two names compare equal
// exactly when they differ in case only. Fixed tables, no locale.
namespace tarn {

// True when the names differ in case only.
bool sameTopicName(std::string_view a, std::string_view b);

// Negative, zero or positive as a sorts before, equal to or after b.
int compareTopicNames(std::string_view a, std::string_view b);

// A byte string whose plain byte comparison orders like compareTopicNames.
std::string collationKey(std::string_view name);

} // namespace tarn
