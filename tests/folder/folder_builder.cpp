/*
 * Turns a folder description into the exact bytes of a folder file and moves such bytes into and
 * out of descriptors and paths. The setters return the description so calls can be chained, and
 * buildFolderFile then appends version, save counter, header, topic records and trailer in that
 * order, with the version deciding which parts appear. Helpers that create or fill a file throw on
 * failure, so a test does not go on with half a file.
 */
#include "folder_builder.h"

#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace tarn::test {
namespace {

void appendWord(std::string& out, std::uint16_t v) {
    // Low byte first, whatever the byte order of the machine: 0xFE1A becomes 1A FE.
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void storeWord(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v & 0xFF);
    p[1] = std::uint8_t(v >> 8);
}

} // namespace

RecordWords defaultRecordWords() {
    return {0, 1, 0x8000, 0, 0x8000, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 0xFFFF};
}

std::array<std::uint8_t, 834> FolderFileDescription::newFolderHeader() {
    std::array<std::uint8_t, 834> h{};
    storeWord(&h[headerAt::newTopicWordWrap], 1);
    storeWord(&h[headerAt::newTopicAutoIndent], 1);
    storeWord(&h[headerAt::tabSize], 8);
    storeWord(&h[headerAt::reservedFlag], 1);
    // The rectangle has four words; 0x8000, or -32768 as a signed word, in the first and third
    // marks it as not set.
    storeWord(&h[headerAt::windowRect], 0x8000);
    storeWord(&h[headerAt::windowRect + 4], 0x8000);
    storeWord(&h[headerAt::listFontSize], 10);
    return h;
}

FolderFileDescription& FolderFileDescription::setHeaderWord(std::size_t offset,
                                                            std::uint16_t value) {
    // Checking the word's second byte makes a word that would cross the end throw: offset 832 is
    // the last that fits, 833 throws.
    storeWord(&header.at(offset + 1) - 1, value);
    return *this;
}

FolderFileDescription& FolderFileDescription::setHeaderByte(std::size_t offset,
                                                            std::uint8_t value) {
    header.at(offset) = value;
    return *this;
}

FolderFileDescription& FolderFileDescription::setHeaderText(std::size_t offset, std::size_t size,
                                                            std::string_view text) {
    // A text may fill the field completely, and then no zero follows it.
    if (offset + size > header.size() || text.size() > size)
        throw std::out_of_range("header text field");
    std::memset(&header[offset], 0, size);
    std::memcpy(&header[offset], text.data(), text.size());
    return *this;
}

FolderFileDescription& FolderFileDescription::addTopic(std::string name, std::string text,
                                                       RecordWords words) {
    topics.push_back({std::move(name), std::move(text), words});
    return *this;
}

std::string buildFolderFile(const FolderFileDescription& d, FolderFileLayout* layout) {
    std::string out;
    appendWord(out, d.version);
    appendWord(out, d.saveCounter);
    const char* header = reinterpret_cast<const char*>(d.header.data());
    switch (d.version) {
    case 9046:
        break;
    case 9047:
    case 9048:
        out.append(header, 62);
        // Bytes 62 to 87 and those from 772 on are dropped, so setting noOpenOnAdd or prefixFlags
        // has no effect on these versions.
        out.append(header + 88, 746 - 62);
        break;
    default:
        out.append(header, 834);
        break;
    }
    FolderFileLayout local;
    local.headerEnd = out.size();
    for (const TopicDescription& t : d.topics) {
        local.recordStarts.push_back(out.size());
        // Lengths are stored in 16 bits, so names and texts must stay within 65535 bytes.
        appendWord(out, std::uint16_t(t.name.size()));
        out += t.name;
        // The defaults are those of 9049. A topic "A" without text takes 2+1+2+36+2+2 = 45 bytes
        // there, but 2+1+4+2 = 9 in 9046.
        int words = 18;
        bool markers = true;
        if (d.version == 9048)
            words = 16;
        else if (d.version == 9047)
            words = 16, markers = false;
        else if (d.version == 9046)
            words = 2, markers = false;
        if (markers)
            appendWord(out, 0xFE1A);
        for (int i = 0; i < words; ++i)
            appendWord(out, t.words[std::size_t(i)]);
        if (markers)
            appendWord(out, 0xFF1A);
        appendWord(out, std::uint16_t(t.text.size()));
        local.textStarts.push_back(out.size());
        out += t.text;
    }
    out += d.trailer;
    if (layout)
        *layout = local;
    return out;
}

int memoryFile(std::string_view bytes, const char* name) {
    int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("memfd_create failed");
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where the last one
        // ended.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot fill the memory file");
        }
        done += std::size_t(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string readAll(int fd) {
    std::string out;
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        // pread leaves the descriptor's own position alone, so reading here does not disturb other
        // use of it.
        ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0)
            break;
        out.append(buffer, std::size_t(n));
        at += n;
    }
    return out;
}

void writeFile(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path);
    // One write has to take everything; a short one counts as failure, and the descriptor is
    // closed before the throw.
    bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

} // namespace tarn::test
