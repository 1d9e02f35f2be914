#pragma once

#include <cstdarg>
#include <cstddef>

// Bounded printf formatting that never cuts a UTF-8 character in two.
namespace tarn {

// Length of text (length bytes) cut to at most limit bytes at a character boundary.
std::size_t utf8CutLength(const char* text, std::size_t length, std::size_t limit);

// vsnprintf into buffer of size bytes; a result that does not fit is cut to fewer than
// size bytes at a character boundary. Returns the length written.
std::size_t formatInto(char* buffer, std::size_t size, const char* format, std::va_list args);

} // namespace tarn
