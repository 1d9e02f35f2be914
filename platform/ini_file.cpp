/*
 * Reads and edits a text file of sections and keys as a list of lines. Each read or write loads
 * the lines, finds the section's range and tests the lines in it; a change is made on the list and
 * the whole file is then stored, so comments, blank lines and unknown text keep their order.
 * Reading takes the first matching key of the first matching section, and setting a value replaces
 * that same line. Only the path is kept between calls.
 */
#include "platform/ini_file.h"

#include "platform/posix_io.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

std::string_view trimmed(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded, whatever the locale; other bytes, such as those of UTF-8
        // letters, must match exactly.
        unsigned char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

// The section name when the line is a "[section]" header.
std::optional<std::string_view> sectionOf(std::string_view line) {
    std::string_view text = trimmed(line);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    text.remove_prefix(1);
    std::size_t close = text.find(']');
    // Without a closing bracket, close is npos and the rest of the line is the name: "[ Main"
    // gives "Main". Text after the bracket is ignored.
    return trimmed(text.substr(0, close));
}

// The key name when the line is a "key=value" line (comments start with ";").
std::optional<std::string_view> keyOf(std::string_view line) {
    std::string_view text = trimmed(line);
    if (text.empty() || text.front() == ';')
        return std::nullopt;
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::string_view key = trimmed(text.substr(0, equals));
    if (key.empty())
        return std::nullopt;
    return key;
}

std::string valueOf(std::string_view line) {
    // The line must hold an "=", which a match from keyOf ensures. Only the first one splits, so
    // "a=b=c" gives "b=c".
    std::string_view value = trimmed(line.substr(line.find('=') + 1));
    // The length test keeps a lone quote from serving as both ends of a pair. Blanks inside the
    // quotes stay, because trimming was done before.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// The range [begin, end) of the key lines of the first section with that name;
// begin is the header's index, npos when the section is missing.
struct SectionRange {
    std::size_t header = std::string::npos;
    std::size_t end = 0;
};

SectionRange findSection(const std::vector<std::string>& lines, std::string_view section) {
    SectionRange range;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionOf(lines[i]);
        if (!name)
            continue;
        // Any header after the match ends the range, even one of the same name, so a repeated
        // section is not merged in.
        if (range.header != std::string::npos) {
            range.end = i;
            return range;
        }
        if (sameName(*name, section))
            range.header = i;
    }
    // Reached when the section runs to the end of the file or is missing; header is still npos in
    // the second case, so callers test it before using the range.
    range.end = lines.size();
    return range;
}

bool breaksLines(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

} // namespace

bool IniFile::load(std::vector<std::string>& lines) const {
    lines.clear();
    struct stat st {};
    // A missing file counts as loaded with no lines, which lets write create it. Other errors
    // fail, so that write does not replace a file whose contents it could not see.
    if (::stat(path_.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary, so the CR of a CR LF line end is still there. store ends
        // lines with LF alone, so a changed file loses its CRs.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    // Reaching the end of the file sets eof and fail but not bad, so only a real read error gives
    // false.
    return !in.bad();
}

bool IniFile::store(const std::vector<std::string>& lines) const {
    std::string content;
    for (const std::string& line : lines)
        content += line + '\n';

    // A symbolic link stays and the file it names is replaced.
    return replaceFileContents(path_, content.data(), content.size());
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
    std::vector<std::string> lines;
    load(lines);
    SectionRange range = findSection(lines, section);
    if (range.header == std::string::npos)
        return std::nullopt;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        auto name = keyOf(lines[i]);
        if (name && sameName(*name, key))
            return valueOf(lines[i]);
    }
    return std::nullopt;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback, std::size_t maxLength) const {
    std::string value = read(section, key).value_or(std::string(fallback));
    // The cut counts bytes, not characters, and applies to the fallback too.
    if (value.size() > maxLength)
        value.resize(maxLength);
    return value;
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
    auto value = read(section, key);
    if (!value)
        return fallback;
    const char* p = value->c_str();
    bool negative = *p == '-';
    if (negative)
        ++p;
    long number = 0;
    // Stops at the first character that is no digit: "12px" gives 12, "-7" gives -7 and "+5" gives
    // 0.
    while (*p >= '0' && *p <= '9' && number < 1000000000L)
        number = number * 10 + (*p++ - '0');
    return int(negative ? -number : number);
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> lines;
    load(lines);
    std::vector<std::string> names;
    SectionRange range = findSection(lines, section);
    if (range.header == std::string::npos)
        return names;
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (auto name = keyOf(lines[i]))
            names.emplace_back(*name);
    return names;
}

bool IniFile::write(std::string_view section, std::string_view key,
                    std::optional<std::string_view> value) {
    section = trimmed(section);
    key = trimmed(key);
    // Tested after trimming, so leading blanks cannot hide a first character that would make the
    // line read back as a comment or a section header.
    if (section.empty() || key.empty() || breaksLines(section) || breaksLines(key) ||
        section.find(']') != section.npos || key.find('=') != key.npos || key.front() == ';' ||
        key.front() == '[' || (value && breaksLines(*value)))
        return false;

    std::vector<std::string> lines;
    if (!load(lines))
        return false;
    // Compared at the end, so that setting the value a key already has, or deleting an absent key,
    // does not rewrite the file.
    const std::vector<std::string> before = lines;
    SectionRange range = findSection(lines, section);

    if (!value) {
        if (range.header == std::string::npos)
            return true;
        // Goes backwards so that an erase shifts only lines already visited: with header 0 and end
        // 4 it takes 3, 2, 1. Every duplicate goes, since one left behind would become the value
        // that read finds.
        for (std::size_t i = range.end; i-- > range.header + 1;) {
            auto name = keyOf(lines[i]);
            if (name && sameName(*name, key))
                lines.erase(lines.begin() + std::ptrdiff_t(i));
        }
    } else {
        std::string entry = std::string(key) + "=" + std::string(*value);
        if (range.header == std::string::npos) {
            // A blank line sets the new section off, unless the file is empty or already ends in
            // one.
            if (!lines.empty() && !trimmed(lines.back()).empty())
                lines.emplace_back();
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(entry);
        } else {
            std::size_t existing = std::string::npos;
            // The last line with text, so that a new key goes before the blank lines ahead of the
            // next section. With the header at 0, a key at 1, a blank at 2 and the next header at
            // 3, the entry is inserted at 2.
            std::size_t lastFilled = range.header;
            for (std::size_t i = range.header + 1; i < range.end; ++i) {
                if (!trimmed(lines[i]).empty())
                    lastFilled = i;
                auto name = keyOf(lines[i]);
                if (existing == std::string::npos && name && sameName(*name, key))
                    existing = i;
            }
            if (existing != std::string::npos)
                lines[existing] = entry;
            else
                lines.insert(lines.begin() + std::ptrdiff_t(lastFilled + 1), entry);
        }
    }
    if (lines == before)
        return true;
    return store(lines);
}

bool IniFile::removeSection(std::string_view section) {
    std::vector<std::string> lines;
    if (!load(lines))
        return false;
    std::vector<std::string> kept;
    bool removing = false;
    bool changed = false;
    for (std::string& line : lines) {
        // Decided anew at each header, so lines before the first header stay, and a section of
        // another name between two matching ones is kept.
        if (auto name = sectionOf(line))
            removing = sameName(*name, trimmed(section));
        if (removing)
            changed = true;
        else
            kept.push_back(std::move(line));
    }
    return !changed || store(kept);
}

} // namespace tarn
