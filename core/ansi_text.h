#pragma once

#include <string>
#include <string_view>

// Conversion between the Windows-1252 bytes of folder files and UTF-8.
namespace tarn {

// Every Windows-1252 byte maps to a character; the five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value.
std::string ansiToUtf8(std::string_view ansi);

// Converts UTF-8 to Windows-1252. Characters that Windows-1252 cannot hold (and
// malformed UTF-8) become '?' and are counted in *lost when it is given.
std::string utf8ToAnsi(std::string_view utf8, int* lost = nullptr);

// True when every character of the UTF-8 text has a Windows-1252 byte.
bool fitsAnsi(std::string_view utf8);

// Limits count characters, never bytes: the number of characters of UTF-8 text (a
// malformed sequence counts as one), which is also its length in Windows-1252; and its
// first `characters` characters, never cut inside one.
std::size_t characterCount(std::string_view utf8);
std::string_view characterPrefix(std::string_view utf8, std::size_t characters);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// The number of bytes at the end of the text that begin a UTF-8 character the text
// does not complete (0 to 3), so that a block read can stop before them.
std::size_t incompleteUtf8Tail(std::string_view text);

// UTF-8 text made safe to show in a message or on a terminal: TAB, LF and CR become
// "\t", "\n" and "\r", other control characters (U+0000 to U+001F, U+007F to U+009F)
// "\x1B" or "\u0085", and a byte that is not UTF-8 "\xC3".
std::string escapeControlCharacters(std::string_view utf8);

} // namespace tarn
