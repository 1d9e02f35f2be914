#pragma once

#include <string>
#include <string_view>

// Which encoding a text file to import is in. Topics hold Windows-1252; a file that is
// well-formed UTF-8 throughout and has characters beyond ASCII is taken as UTF-8 and
// converted, any other file is taken as Windows-1252 bytes as it is.
namespace tarn {

struct TImportEncoding {
    bool utf8 = false;
    bool byteOrderMark = false; // the file begins with a UTF-8 byte-order mark
    long unfit = 0;             // characters Windows-1252 cannot hold (they become '?')
};

// Reads the file once; false when it cannot be read (the encoding then stays Windows-1252).
bool scanImportEncoding(const std::string& path, TImportEncoding& encoding);

// One line of the file as Windows-1252: the bytes as they are (the line itself), or
// converted from UTF-8 into converted (replaced), which then holds the line.
std::string_view importedLine(std::string_view line, bool utf8, std::string& converted);

} // namespace tarn
