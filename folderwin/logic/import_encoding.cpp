/*
 * Decides whether a text file is read as UTF-8 and converts its lines to match. The scan goes
 * through the file block by block, checks the complete characters of a block and carries a
 * character cut at its end into the next one. The utf8 result is what importedLine needs for the
 * lines, so the scan has to come first.
 */
#include "folderwin/logic/import_encoding.h"

#include "core/ansi_text.h"
#include "platform/posix_io.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace tarn {
namespace {

constexpr std::size_t scanBlock = 1 << 20;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Most files are ASCII throughout: 32 bytes are looked at together.
bool ascii(std::string_view text) {
    constexpr std::uint64_t high = 0x8080808080808080u;
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 32; p += 32, n -= 32) {
        std::uint64_t w[4];
        std::memcpy(w, p, sizeof w);
        // Joining the four words with OR gathers their high bits, so one test covers 32 bytes.
        if ((w[0] | w[1] | w[2] | w[3]) & high)
            return false;
    }
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if (w & high)
            return false;
    }
    for (; n > 0; ++p, --n)
        if (*p & 0x80)
            return false;
    return true;
}

} // namespace

bool scanImportEncoding(const std::string& path, TImportEncoding& encoding) {
    encoding = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The four extra bytes leave room for the carried start of a character in front of a full
    // block.
    std::unique_ptr<char[]> block(new char[scanBlock + 4]);
    std::size_t carried = 0;
    bool wellFormed = true, beyondAscii = false, first = true, readable = true, skipMark = false;
    long unfit = 0;
    for (;;) {
        const std::int64_t got = readFully(fd, block.get() + carried, scanBlock);
        if (got < 0) {
            readable = false;
            break;
        }
        std::string_view text(block.get(), carried + std::size_t(got));
        if (first) {
            encoding.byteOrderMark = skipMark = text.starts_with(byteOrderMark);
            first = false;
        }
        const bool atEnd = got == 0 || std::size_t(got) < scanBlock;
        // At the end of the file nothing can complete a cut character, so it stays in the text and
        // makes the check for valid UTF-8 fail.
        const std::size_t tail = atEnd ? 0 : incompleteUtf8Tail(text);
        std::string_view whole = text.substr(0, text.size() - tail);
        // The byte-order mark is no character of the text.
        if (skipMark) {
            whole.remove_prefix(std::min(whole.size(), byteOrderMark.size()));
            // A mark followed by nothing but ASCII still makes the file UTF-8.
            beyondAscii = true;
            skipMark = false;
        }
        if (!ascii(whole)) {
            beyondAscii = true;
            if (!isValidUtf8(whole)) {
                wellFormed = false;
                break;
            }
            int lost = 0;
            utf8ToAnsi(whole, &lost);
            unfit += lost;
        }
        if (atEnd)
            break;
        std::copy(text.end() - tail, text.end(), block.get());
        carried = tail;
    }
    ::close(fd);
    // A scan that stopped at malformed bytes may already have counted unfit characters or seen a
    // mark; both are dropped unless the file is UTF-8.
    encoding.utf8 = readable && wellFormed && beyondAscii;
    encoding.unfit = encoding.utf8 ? unfit : 0;
    encoding.byteOrderMark = encoding.utf8 && encoding.byteOrderMark;
    return readable;
}

std::string_view importedLine(std::string_view line, bool utf8, std::string& converted) {
    if (!utf8 || ascii(line))
        return line;
    converted = utf8ToAnsi(line);
    return converted;
}

} // namespace tarn
