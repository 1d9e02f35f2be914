#pragma once

#include "platform/locked_file.h"

#include <cstdint>
#include <string>
#include <string_view>

// Writes a text file line by line through a buffer, breaking lines at a display column
// when column is set (a TAB reaches the next multiple of tabSize). Every line it writes
// ends with CR LF.
namespace tarn {

class TTextFileWriter {
public:
    TTextFileWriter() = default;
    ~TTextFileWriter();
    TTextFileWriter(const TTextFileWriter&) = delete;
    TTextFileWriter& operator=(const TTextFileWriter&) = delete;

    // With append and an existing file, opens it for writing at its end; otherwise
    // creates or empties it. False on failure.
    bool open(const std::string& name, bool append);
    // Writes into a file just created and opened (an empty working file), which the
    // writer closes.
    void open(LockedFile&& created);
    // Writes at the end of a text held in memory (not owned; it must outlive the writer).
    void open(std::string& held);
    // Writes what is buffered and closes the file; false when any write came up short.
    bool close();
    // Cuts the file back to its size at opening (an append that must not stay half
    // done); false on failure.
    bool truncateToOpeningSize();

    // An empty text writes nothing. Without a column, or when the line's display width
    // is below it, the line is written as it is, ending in CR LF; otherwise it is broken
    // into pieces at blanks (or inside a word that is longer than the column).
    void writeLine(std::string_view text);
    // A whole text line by line, as writeLine would write each of its lines.
    void writeText(std::string_view text);

    bool failed() const { return failed_; }
    std::int64_t sizeAtOpening() const { return sizeAtOpen_; }

    int column = 0; // 0: no breaking
    int tabSize = 8; // outside 1 to 16: 8

private:
    void put(std::string_view bytes);
    void putLineEnd() { put("\r\n"); }
    bool flush();

    int fd_ = -1;
    std::string* held_ = nullptr; // the held text written to, else null
    bool heldOpen_ = false;
    LockedFile created_;
    std::int64_t sizeAtOpen_ = 0;
    std::string name_;
    std::string buffer_;
    bool failed_ = false;
};

// The display width of text: each character 1, a TAB up to the next multiple of tabSize.
int displayWidth(std::string_view text, int tabSize);

} // namespace tarn
