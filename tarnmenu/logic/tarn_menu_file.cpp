#include "tarnmenu/logic/tarn_menu_file.h"

#include "core/binary_io.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "folder/folder_file.h"
#include "folder/folder_header.h"
#include "folder/folder_registries.h"
#include "folder/topic_dictionary.h"
#include "folder/topic_record.h"
#include "platform/directories.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

constexpr std::uint16_t textNoDefault = 318;
constexpr std::uint16_t textCannotProcess = 319;
constexpr std::uint16_t textInUse = 320;
constexpr std::uint16_t textOldVersion = 321;
// A name of this length or more, or a text of this length or more, means the file is
// damaged.
constexpr std::size_t nameLengthLimit = 256;
constexpr std::size_t textLengthLimit = maxTopicTextLength + 1;

// Reads the file from its start, in order.
class SequentialReader {
public:
    explicit SequentialReader(int fd) : fd_(fd) {}
    bool read(void* out, std::size_t n) { return readFully(fd_, out, n) == std::int64_t(n); }
    bool readWord(std::uint16_t& value) {
        std::uint8_t bytes[2];
        if (!read(bytes, 2))
            return false;
        value = getWord(bytes);
        return true;
    }

private:
    int fd_;
};

bool readTopics(int fd, const std::string& path, std::vector<TarnMenuTopic>& topics,
                const std::function<void()>& betweenTopics) {
    const char* name = path.c_str();
    auto cannotProcess = [name] {
        errorBox(loadText(textCannotProcess), name);
        return false;
    };
    SequentialReader in(fd);
    std::uint16_t version = 0;
    if (!in.readWord(version))
        return cannotProcess();
    if (version != folderVersion) {
        errorBox(loadText(textOldVersion), name);
        return false;
    }
    std::uint8_t skipped[2 + TFolderHeader::size];
    if (!in.read(skipped, sizeof skipped)) // the save counter and the header
        return cannotProcess();
    std::string nameBytes(nameLengthLimit, '\0');
    std::string text;
    std::uint8_t record[2 + TTopicRecord::size + 2];
    for (;;) {
        std::uint16_t nameLength = 0;
        if (!in.readWord(nameLength) || nameLength == 0)
            return true;
        if (nameLength >= nameLengthLimit || !in.read(nameBytes.data(), nameLength))
            return cannotProcess();
        std::uint16_t textLength = 0;
        if (!in.read(record, sizeof record) || !in.readWord(textLength) ||
            textLength >= textLengthLimit)
            return cannotProcess();
        text.resize(textLength);
        if (!in.read(text.data(), textLength))
            return cannotProcess();
        topics.push_back(
            {std::string(trimTopicName(std::string_view(nameBytes).substr(0, nameLength))),
             std::string(trimTopicName(text))});
        if (betweenTopics)
            betweenTopics();
    }
}

enum class Opening { readable, inUse, cannotOpen };

// The path as the open folders know it; the path itself when it cannot be resolved.
std::string resolvedMenuPath(const std::string& path) {
    std::string resolved = path;
    if (!resolvePath(resolved))
        resolved = path;
    return resolved;
}

// The menu file open for reading; closing it releases its lock.
class MenuFile {
public:
    MenuFile() = default;
    MenuFile(const MenuFile&) = delete;
    MenuFile& operator=(const MenuFile&) = delete;
    ~MenuFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Opens the file with a shared lock, so that no other process writes it meanwhile.
    // The exclusive lock of a folder window of this program does not keep the reader
    // out: the window holds the file it last saved, complete under the name (resolved is
    // the path's resolvedMenuPath); nor, with readHeld, another process's lock.
    Opening open(const std::string& path, const std::string& resolved, bool readHeld = false) {
        const bool openHere = openFolders().find(resolved) != nullptr;
        fd_ = openRegularFile(path, O_RDONLY);
        if (fd_ < 0)
            return openHere ? Opening::inUse : Opening::cannotOpen;
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 0;
        if (::fcntl(fd_, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES) &&
            !openHere && !readHeld)
            return Opening::inUse;
        // Read also where the file system has no locks, as before locks were asked for.
        return Opening::readable;
    }

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

std::optional<TarnMenuFileStamp> stampOf(const struct stat& st) {
    TarnMenuFileStamp stamp;
    stamp.modified = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.device = std::uint64_t(st.st_dev);
    stamp.inode = std::uint64_t(st.st_ino);
    stamp.size = std::int64_t(st.st_size);
    return stamp;
}

// Reads the topics of the open file; false after message 319, 321 or 5.
bool readOpenFile(const MenuFile& file, const std::string& path, std::vector<TarnMenuTopic>& topics,
                  const std::function<void()>& betweenTopics) {
    bool read = false;
    try {
        read = readTopics(file.fd(), path, topics, betweenTopics);
    } catch (const std::bad_alloc&) {
        errorBox("%s", loadText(5));
    }
    if (!read)
        topics.clear();
    return read;
}

bool exists(const std::string& path) {
    return !path.empty() && fileExists(path);
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

bool readTarnMenuTopics(const std::string& path, std::vector<TarnMenuTopic>& topics,
                        const std::function<void()>& betweenTopics) {
    topics.clear();
    MenuFile file;
    switch (file.open(path, resolvedMenuPath(path))) {
    case Opening::inUse:
        errorBox(loadText(textInUse), path.c_str());
        return false;
    case Opening::cannotOpen:
        errorBox(loadText(textCannotProcess), path.c_str());
        return false;
    case Opening::readable:
        break;
    }
    return readOpenFile(file, path, topics, betweenTopics);
}

bool tarnMenuFileInUse(const std::string& path) {
    MenuFile file;
    return file.open(path, resolvedMenuPath(path)) == Opening::inUse;
}

std::optional<TarnMenuFileStamp> fileStampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

TarnMenuFileBuild buildTarnMenuFromFile(const std::string& path, TarnMenuModel& model,
                                        const std::function<void()>& betweenTopics,
                                        bool readHeldFile) {
    TarnMenuFileBuild result;
    model = TarnMenuModel();
    const std::string resolved = resolvedMenuPath(path);
    result.fileTime = fileStampOf(resolved);
    MenuFile file;
    switch (file.open(resolved, resolved, readHeldFile)) {
    case Opening::inUse:
        errorBox(loadText(textInUse), resolved.c_str());
        model = TarnMenuModel::tarnMenuSubmenuAlone();
        result.ok = true;
        result.inUseForEditing = true;
        return result;
    case Opening::cannotOpen:
        errorBox(loadText(textCannotProcess), resolved.c_str());
        return result;
    case Opening::readable:
        break;
    }
    // The stamp of the file read, should the name have changed hands since.
    if (struct stat st{}; ::fstat(file.fd(), &st) == 0)
        result.fileTime = stampOf(st);
    std::vector<TarnMenuTopic> topics;
    if (!readOpenFile(file, resolved, topics, betweenTopics))
        return result;
    const TarnMenuBuild build = buildTarnMenuModel(topics, resolved, model);
    result.ok = build.ok;
    if (build.offendingTopic)
        result.offendingTopic = topics[*build.offendingTopic].name;
    return result;
}

std::string userTarnMenuCopy() {
    return settingsDirectory() + "/" + defaultTarnMenuFileName;
}

std::string shippedTarnMenuFile() {
    return shippedFilePath(defaultTarnMenuFileName);
}

std::string defaultTarnMenuFile() {
    const std::string copy = userTarnMenuCopy();
    return fileExists(copy) ? copy : shippedTarnMenuFile();
}

bool isShippedFile(const std::string& path) {
    std::string resolved = path;
    if (!resolvePath(resolved))
        return false;
    const std::string directory = directoryOf(resolved);
    const std::string build = buildDataDirectory();
    return directory == dataDirectory() || (!build.empty() && directory == build);
}

std::string findTarnMenuFile(const std::string& currentName) {
    if (exists(currentName))
        return currentName;
    // The setting forgets a file that is gone.
    if (std::string setting = tarnMenuFileSetting(); exists(setting))
        return setting;
    clearTarnMenuFileSetting();
    const std::string fallback = defaultTarnMenuFile();
    if (exists(fallback))
        return fallback;
    errorBox(loadText(textNoDefault), fallback.c_str());
    clearTarnMenuFileSetting();
    return {};
}

} // namespace tarn
