#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

// Plain text files as the text file editor reads and writes them. A file keeps its
// encoding (UTF-8 when its bytes are valid UTF-8, else Windows-1252) and its line
// ends (the first CR LF, LF or CR found); the text in the editor uses '\n' breaks.
namespace tarn {

enum class TextEncoding { Utf8, Windows1252 };
enum class LineEnd { CrLf, Lf, Cr };

// How one file is stored: taken when it is read and used again when it is written.
struct TextFileFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    LineEnd lineEnd = LineEnd::Lf;
    // The UTF-8 file began with the byte order mark EF BB BF.
    bool byteOrderMark = false;
    bool operator==(const TextFileFormat&) const = default;
};

// Format of a new file and of a file without line ends: UTF-8 with LF.
inline constexpr TextFileFormat newTextFileFormat{};
// Format of topic texts: Windows-1252 with CR LF.
inline constexpr TextFileFormat topicTextFormat{TextEncoding::Windows1252, LineEnd::CrLf, false};

struct DecodedText {
    QString text;
    TextFileFormat format;
};

// The bytes before the first Ctrl+Z (0x1A), or all of them.
std::string_view cutAtCtrlZ(std::string_view bytes);

// Decodes the bytes of a file: detects encoding, byte order mark and line end; every
// CR LF, LF and lone CR becomes '\n'.
DecodedText decodeTextFile(std::string_view bytes);

// Encodes text for a file of the format: '\n' becomes the format's line end. A
// character the encoding cannot hold becomes '?' and is counted in *lost when given.
std::string encodeTextFile(const QString& text, const TextFileFormat& format, int* lost = nullptr);

// True when the format's encoding can hold every character of the text.
bool textFitsFormat(const QString& text, const TextFileFormat& format);

// Characters of text the format's encoding cannot hold, each listed once, at most limit.
QString unrepresentableCharacters(const QString& text, const TextFileFormat& format,
                                  int limit = 10);

// True when the file's bytes hold more than limit characters as the editor counts them,
// so that whatever an editor of that limit holds can be read back: a Windows-1252 file
// counts its bytes (one character each), a UTF-8 file its characters, a line break as
// two and a character outside the Basic Multilingual Plane as one. Line breaks of a
// Windows-1252 file are left to the check of its decoded text.
bool exceedsEditorLimit(std::string_view bytes, int limit);

// Files of this many bytes or more cannot fit an editor of limit characters in either
// encoding: a UTF-8 character takes at most four bytes, and a byte order mark may lead.
std::uint32_t editorFileSizeBound(int limit);

enum class TextFileStatus { Ok, CannotOpen, TooLarge };

struct TextFileBytes {
    TextFileStatus status = TextFileStatus::Ok;
    std::string bytes;
};

// Reads a whole file that is smaller than maxFileSize bytes: an empty file is Ok and
// empty; one of maxFileSize bytes or more, or one whose read gives nothing or more
// than its size, is TooLarge.
TextFileBytes readTextFileBytes(const QString& path, std::uint32_t maxFileSize);

// Creates or replaces the file with the bytes, unchanged. The new contents are written
// to a temporary file beside it and renamed over it, so a failed write leaves the old
// file as it was; where the directory cannot take the temporary file the file is
// written in place. When permissionsFrom names a file (the backup just made of this
// one), a newly created file takes its permission bits, so a private file stays private.
// False when the file cannot be created or written; *notCreated (when given) tells
// that the file did not exist and could not be created.
bool writeTextFileBytes(const QString& path, std::string_view bytes,
                        const QString& permissionsFrom = {}, bool* notCreated = nullptr);

} // namespace tarn
