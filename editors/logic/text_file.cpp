/*
 * Reads and writes whole files as bytes, and converts between those bytes and editor text with
 * '\n' breaks. The format found by decodeTextFile has to be kept and handed to encodeTextFile, or
 * the file changes its encoding or line ends on saving. Because encoding puts '?' in place of
 * characters that do not fit, textFitsFormat can be asked beforehand and unrepresentableCharacters
 * can name the culprits. Size is checked in two steps: editorFileSizeBound gives a rough limit for
 * reading, and exceedsEditorLimit then counts exactly by encoding.
 */
#include "editors/logic/text_file.h"

#include "core/ansi_text.h"
#include "editors/logic/text_positions.h"

#include <QFile>
#include <QSaveFile>
#include <QStringView>
#include <algorithm>

namespace tarn {
namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// Every CR LF, LF and lone CR of bytes becomes '\n'; *found is the first kind met.
std::string normaliseLineEnds(std::string_view bytes, LineEnd* found, bool* anyFound) {
    std::string out;
    out.reserve(bytes.size());
    *anyFound = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        LineEnd kind = LineEnd::Lf;
        if (c == '\r') {
            kind = LineEnd::Cr;
            // The LF is consumed with its CR so that the pair gives one break; CR CR LF gives two
            // breaks and is reported as Cr.
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                kind = LineEnd::CrLf;
                ++i;
            }
        }
        if (!*anyFound) {
            *found = kind;
            *anyFound = true;
        }
        out += '\n';
    }
    return out;
}

QString withLineEnds(const QString& text, LineEnd lineEnd) {
    if (lineEnd == LineEnd::Lf)
        return text;
    QString out = text;
    out.replace(QLatin1Char('\n'),
                lineEnd == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\r"));
    return out;
}

bool hasLoneSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is stepped over as a pair; any surrogate reached
        // otherwise stands alone.
        QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

bool characterFits(QStringView character, TextEncoding encoding) {
    // For UTF-8 this is the only test, since that encoding can hold every character except a lone
    // surrogate.
    if (hasLoneSurrogate(character))
        return false;
    return encoding == TextEncoding::Utf8 || fitsAnsi(character.toUtf8().toStdString());
}

} // namespace

// The result is a view into the caller's bytes, which must outlive it. decodeTextFile does not
// make this cut itself.
std::string_view cutAtCtrlZ(std::string_view bytes) {
    std::size_t end = bytes.find('\x1A');
    return end == std::string_view::npos ? bytes : bytes.substr(0, end);
}

DecodedText decodeTextFile(std::string_view bytes) {
    DecodedText result;
    result.format = newTextFileFormat;
    // Plain ASCII is valid UTF-8 and so counts as Utf8. The mark is looked for only in valid
    // UTF-8; in other files those three bytes stay part of the text.
    if (isValidUtf8(bytes)) {
        if (bytes.substr(0, utf8Mark.size()) == utf8Mark) {
            result.format.byteOrderMark = true;
            bytes.remove_prefix(utf8Mark.size());
        }
    } else {
        result.format.encoding = TextEncoding::Windows1252;
    }
    bool anyLineEnd = false;
    LineEnd lineEnd = LineEnd::Lf;
    // Line ends can be handled before decoding because CR and LF bytes never occur inside a longer
    // UTF-8 character.
    std::string plain = normaliseLineEnds(bytes, &lineEnd, &anyLineEnd);
    if (anyLineEnd)
        result.format.lineEnd = lineEnd;
    if (result.format.encoding == TextEncoding::Windows1252)
        plain = ansiToUtf8(plain);
    result.text = QString::fromStdString(plain);
    return result;
}

bool exceedsEditorLimit(std::string_view bytes, int limit) {
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // number.
    if (!isValidUtf8(bytes))
        return bytes.size() > std::size_t(std::max(limit, 0));
    return crLfLength(decodeTextFile(bytes).text) > limit;
}

std::uint32_t editorFileSizeBound(int limit) {
    constexpr std::uint32_t longestUtf8Character = 4;
    // The last 1 is there because readTextFileBytes refuses a file as large as the bound: limit
    // 1000 gives 4004, so 4003 bytes (4000 and the mark) still pass.
    return std::uint32_t(std::max(limit, 0)) * longestUtf8Character + utf8Mark.size() + 1;
}

std::string encodeTextFile(const QString& text, const TextFileFormat& format, int* lost) {
    // Line ends are put in before encoding, so both encodings share this step.
    std::string utf8 = withLineEnds(text, format.lineEnd).toStdString();
    if (format.encoding == TextEncoding::Windows1252)
        return utf8ToAnsi(utf8, lost);
    if (lost)
        *lost = 0;
    return format.byteOrderMark ? std::string(utf8Mark) + utf8 : utf8;
}

bool textFitsFormat(const QString& text, const TextFileFormat& format) {
    if (format.encoding == TextEncoding::Utf8)
        return !hasLoneSurrogate(text);
    return !hasLoneSurrogate(text) && fitsAnsi(text.toStdString());
}

QString unrepresentableCharacters(const QString& text, const TextFileFormat& format, int limit) {
    QString found;
    // Counted separately from found.size(), because a surrogate pair is one character but takes
    // two places in the string.
    int count = 0;
    for (qsizetype i = 0; i < text.size() && count < limit; ++i) {
        qsizetype width =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        QStringView character = QStringView(text).mid(i, width);
        // Steps over the second half of a pair; the loop's own increment does the rest.
        i += width - 1;
        if (characterFits(character, format.encoding) || found.contains(character))
            continue;
        found += character;
        ++count;
    }
    return found;
}

TextFileBytes readTextFileBytes(const QString& path, std::uint32_t maxFileSize) {
    TextFileBytes result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = TextFileStatus::CannotOpen;
        return result;
    }
    qint64 size = file.size();
    // Returns before the checks below, which would report an empty file as TooLarge because its
    // read gives no data.
    if (size == 0)
        return result;
    if (size < 0 || size >= qint64(maxFileSize)) {
        result.status = TextFileStatus::TooLarge;
        return result;
    }
    // Read one byte more than the size allows, so a file that grew is noticed.
    QByteArray data = file.read(qint64(maxFileSize));
    if (data.isEmpty() || data.size() > size) {
        result.status = TextFileStatus::TooLarge;
        return result;
    }
    result.bytes = data.toStdString();
    return result;
}

bool writeTextFileBytes(const QString& path, std::string_view bytes, const QString& permissionsFrom,
                        bool* notCreated) {
    // Must be asked before the file is opened and committed, since afterwards it exists either
    // way.
    const bool created = !QFile::exists(path);
    if (notCreated)
        *notCreated = false;
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        if (notCreated)
            *notCreated = created;
        return false;
    }
    // Flushed here: a short write while the file is committed would go unnoticed.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush()) {
        // Gives up the temporary file, so that the unfinished contents never replace the old file.
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // Only a new file needs this, because QSaveFile carries over the permissions of a file it
    // replaces.
    if (created && !permissionsFrom.isEmpty() && QFile::exists(permissionsFrom))
        QFile::setPermissions(path, QFile::permissions(permissionsFrom));
    return true;
}

} // namespace tarn
