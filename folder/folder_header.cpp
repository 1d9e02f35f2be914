/*
 * Turns the fixed 834-byte folder header into struct fields and back, and keeps the process-wide
 * defaults from which a new folder's header starts. Reading and writing both run codeHeader, and
 * the codec's template argument decides which way the bytes move. The older 746-byte form is first
 * spread over a zeroed 834-byte buffer and then read the same way. The new-folder defaults are the
 * first 88 bytes of a header, so changing them means building a header, editing it and cutting it
 * back.
 */
#include "folder/folder_header.h"

#include "core/binary_io.h"
#include "folder/collation.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace tarn {

namespace {

// Field-by-field walk over the header bytes, shared by reading and writing so that the
// two cannot disagree about an offset.
template <bool Writing> class HeaderCodec {
public:
    using Byte = std::conditional_t<Writing, std::uint8_t, const std::uint8_t>;
    explicit HeaderCodec(Byte* p) : p_(p) {}

    // Goes through putWord and getShort on a byte pointer because a word may lie at an odd offset,
    // as printPageBreak does at 169.
    void word(std::int16_t& v) {
        if constexpr (Writing)
            putWord(p_ + at_, std::uint16_t(v));
        else
            v = getShort(p_ + at_);
        at_ += 2;
    }
    void byte(std::uint8_t& v) {
        if constexpr (Writing)
            p_[at_] = v;
        else
            v = p_[at_];
        at_ += 1;
    }
    template <std::size_t N> void raw(std::array<std::uint8_t, N>& bytes) {
        if constexpr (Writing)
            std::memcpy(p_ + at_, bytes.data(), N);
        else
            std::memcpy(bytes.data(), p_ + at_, N);
        at_ += N;
    }
    template <std::size_t N> void text(TFixedText<N>& field) { raw(field.bytes); }
    void rect(TWindowRect& r) {
        word(r.x);
        word(r.y);
        word(r.width);
        word(r.height);
    }
    void font(TLogFont& f) {
        word(f.height);
        word(f.width);
        word(f.escapement);
        word(f.orientation);
        word(f.weight);
        byte(f.italic);
        byte(f.underline);
        byte(f.strikeOut);
        byte(f.charSet);
        byte(f.outPrecision);
        byte(f.clipPrecision);
        byte(f.quality);
        byte(f.pitchAndFamily);
        text(f.faceName);
    }
    std::size_t offset() const { return at_; }

private:
    Byte* p_;
    std::size_t at_ = 0;
};

// The order of these calls is the file layout: a field's offset is the sum of the widths before
// it, so a call left out, moved or given another width shifts every later field. The walk ends at
// 786 + 48 = 834, and the caller's buffer must hold that much.
template <class Codec, class Header> std::size_t codeHeader(Codec& c, Header& h) {
    c.word(h.newTopicWordWrap);
    c.word(h.newTopicAutoIndent);
    c.font(h.editorFont);
    c.word(h.editorFontPoints);
    c.word(h.tabSize);
    c.word(h.restoreDesktop);
    c.word(h.userOrder);
    c.word(h.noOpenOnAdd);
    c.raw(h.reserved64);
    c.text(h.printTitle);
    c.word(h.printPageBreak);
    c.raw(h.reserved171);
    c.word(h.reservedFlag273);
    c.raw(h.reserved275);
    c.byte(h.miscFlags);
    c.byte(h.reserved368);
    c.text(h.folderTitle);
    c.word(h.openAtLastPosition);
    c.word(h.openOnTop);
    c.rect(h.windowRect);
    c.rect(h.lastTopicRect);
    c.text(h.activeTopic);
    c.text(h.importPattern);
    c.text(h.exportFile);
    c.byte(h.prefixFlags);
    c.byte(h.reserved773);
    c.word(h.prefixDateTime);
    c.word(h.longDate);
    c.word(h.listHScroll);
    c.raw(h.reserved780);
    c.word(h.listFontSize);
    c.raw(h.reserved786);
    return c.offset();
}

} // namespace

void TFolderHeader::readFrom(const std::uint8_t* p) {
    HeaderCodec<false> codec(p);
    codeHeader(codec, *this);
}

void TFolderHeader::writeTo(std::uint8_t* p) const {
    HeaderCodec<true> codec(p);
    // The writing codec only reads the fields; one walk serves both directions.
    codeHeader(codec, const_cast<TFolderHeader&>(*this));
}

void TFolderHeader::readOldFrom(const std::uint8_t* p) {
    std::array<std::uint8_t, size> full{};
    // The zeroed gap from 62 to 87 covers noOpenOnAdd and reserved64. After it an old offset is 26
    // less than the new one: the print title moves from 62 to 88, the folder title from 343 to
    // 369.
    std::memcpy(full.data(), p, 62);
    std::memcpy(full.data() + 88, p + 62, oldSize - 62);
    readFrom(full.data());
    listFontSize = defaultListFont;
}

// For example, -1 and 0 become 10, 5 becomes 8 and 30 becomes 18. The test for zero comes first,
// since clamp alone would turn 0 into 8.
void TFolderHeader::bringListFontIntoRange() {
    if (listFontSize <= 0)
        listFontSize = defaultListFont;
    else
        listFontSize = std::clamp(listFontSize, smallestListFont, largestListFont);
}

std::array<std::uint8_t, TFolderHeader::size> TFolderHeader::bytes() const {
    std::array<std::uint8_t, size> out{};
    writeTo(out.data());
    return out;
}

std::array<std::uint8_t, TFolderHeader::defaultsSize> TFolderHeader::defaults() const {
    auto all = bytes();
    std::array<std::uint8_t, defaultsSize> out{};
    std::memcpy(out.data(), all.data(), defaultsSize);
    return out;
}

std::array<std::uint8_t, TFolderHeader::defaultsSize> TFolderHeader::builtInDefaults() {
    std::array<std::uint8_t, defaultsSize> out{};
    putWord(out.data() + 0, 1);  // word wrap
    putWord(out.data() + 2, 1);  // auto indent
    putWord(out.data() + 56, 8); // tab size
    return out;
}

std::array<std::uint8_t, TFolderHeader::defaultsSize>& newFolderDefaults() {
    static std::array<std::uint8_t, TFolderHeader::defaultsSize> defaults =
        TFolderHeader::builtInDefaults();
    return defaults;
}

// The change works on a full header built from the current defaults, which are replaced only after
// it returns, so an exception from it leaves them as they were.
void changeNewFolderDefaults(const std::function<void(TFolderHeader&)>& change) {
    TFolderHeader header = TFolderHeader::forNewFolder(newFolderDefaults().data());
    change(header);
    newFolderDefaults() = header.defaults();
}

TFolderHeader TFolderHeader::forNewFolder(const std::uint8_t* defaults88) {
    std::array<std::uint8_t, size> full{};
    if (defaults88)
        std::memcpy(full.data(), defaults88, defaultsSize);
    else {
        auto builtIn = builtInDefaults();
        std::memcpy(full.data(), builtIn.data(), defaultsSize);
    }
    TFolderHeader h;
    // readFrom overwrites all fields, with zeros for what lies beyond the 88 bytes, so the values
    // a new folder needs there must be set after it.
    h.readFrom(full.data());
    h.reservedFlag273 = 1;
    h.windowRect = TWindowRect::notSet();
    h.listFontSize = defaultListFont;
    return h;
}

bool TFolderHeader::setFolderTitle(std::string_view title) {
    if (sameTopicName(title, "Untitled"))
        title = {};
    return folderTitle.assign(title);
}

// Five words, eight single bytes and a 32-byte face name make 50, so the font that starts at 4
// ends where editorFontPoints begins, at 54.
static_assert(TLogFont::size == 10 + 8 + 32);

} // namespace tarn
