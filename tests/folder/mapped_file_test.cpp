#include "folder/folder_file.h"
#include "platform/mapped_file.h"
#include "tests/folder/folder_builder.h"
#include "tests/folder/message_log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// Reading through a mapping while another process (one that ignores our lock) shortens
// the file: the copy fails instead of the program dying, and the folder reader reports
// the file as damaged.
// Under AddressSanitizer a bus error is the sanitizer's to report (it exits with status 1)
// unless it leaves SIGBUS alone; the death test below needs the system's default death.
// Without the sanitizer nothing calls this.
extern "C" const char* __asan_default_options() {
    return "handle_sigbus=0";
}

namespace tarn {
namespace {

using namespace test;

// A file on disk with a read-only descriptor (the reader's) and a read-write one that
// plays the other process.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& bytes) {
        path_ = (std::filesystem::temp_directory_path() / "mapped-XXXXXX").string();
        const int created = ::mkstemp(path_.data());
        ::close(created);
        writeFile(path_, bytes);
        reader_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        other_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~ScratchFile() {
        ::close(reader_);
        ::close(other_);
        ::unlink(path_.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    int reader() const { return reader_; }
    bool shortenTo(off_t length) const { return ::ftruncate(other_, length) == 0; }

private:
    std::string path_;
    int reader_ = -1;
    int other_ = -1;
};

TEST(MappedFile, CopiesRangesInsideTheMappingOnly) {
    const std::string bytes = "0123456789";
    ScratchFile file(bytes);
    MappedFile map;
    ASSERT_TRUE(map.map(file.reader(), bytes.size()));
    char out[10] = {};
    EXPECT_TRUE(map.copyOut(3, out, 4));
    EXPECT_EQ(std::string(out, 4), "3456");
    EXPECT_TRUE(map.copyOut(10, out, 0));
    EXPECT_FALSE(map.copyOut(8, out, 3));
    EXPECT_FALSE(map.copyOut(11, out, 0));

    MappedFile empty;
    ScratchFile nothing("");
    EXPECT_FALSE(empty.map(nothing.reader(), 0));
    EXPECT_FALSE(empty.copyOut(0, out, 1));
}

TEST(MappedFile, CopyFailsWhenTheFileWasShortened) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::string bytes(std::size_t(page) * 4, 'x');
    ScratchFile file(bytes);
    MappedFile map;
    ASSERT_TRUE(map.map(file.reader(), bytes.size()));
    ASSERT_TRUE(file.shortenTo(page));
    std::string out(std::size_t(page) * 2, '\0');
    EXPECT_TRUE(map.copyOut(0, out.data(), std::size_t(page)));
    // Each fault is caught, also after the first one, and a copy that starts inside
    // the file but runs past its new end fails as well.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(map.copyOut(std::size_t(page) * 2, out.data(), 16));
        EXPECT_FALSE(map.copyOut(std::size_t(page) / 2, out.data(), std::size_t(page)));
    }
    EXPECT_TRUE(map.copyOut(16, out.data(), 16));
}

// The handler takes only faults of guarded copies: any other bus error still ends the
// program as it would without the handler.
TEST(MappedFileDeathTest, OtherBusErrorsStillEndTheProgram) {
    ScratchFile file("x");
    MappedFile map;
    ASSERT_TRUE(map.map(file.reader(), 1));
    EXPECT_EXIT(::raise(SIGBUS), ::testing::KilledBySignal(SIGBUS), "");
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    EXPECT_EXIT(
        {
            // A plain read of a page past the end of the file.
            void* p = ::mmap(nullptr, 2 * page, PROT_READ, MAP_SHARED, file.reader(), 0);
            volatile const char* beyond = static_cast<const char*>(p) + page;
            (void)*beyond;
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

// Shortens the file once the reader has taken some topics.
class ShortenWhileReading : public TFolderFileObserver {
public:
    ShortenWhileReading(const ScratchFile& file, int afterTopics, off_t length)
        : file_(file), afterTopics_(afterTopics), length_(length) {}
    void processPendingEvents() override {
        if (++topics_ == afterTopics_)
            shortened = file_.shortenTo(length_);
    }
    bool shortened = false;

private:
    const ScratchFile& file_;
    int afterTopics_;
    off_t length_;
    int topics_ = 0;
};

TEST(MappedFile, FolderShortenedDuringTheReadIsReportedAsDamaged) {
    FolderFileDescription description;
    for (int i = 0; i < 200; ++i)
        description.addTopic("Topic " + std::to_string(i), std::string(3000, 'a' + i % 26));
    FolderFileLayout layout;
    const std::string bytes = buildFolderFile(description, &layout);
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    // Cut between records, inside a name, on a page boundary (later pages fault), inside
    // a page (the rest of it reads as zeros), and to nothing.
    const struct {
        const char* where;
        std::size_t length;
    } cuts[] = {
        {"between records", layout.recordStarts[20]},
        {"inside a name", layout.recordStarts[20] + 5},
        {"page boundary", (layout.textStarts[30] / page) * page},
        {"inside a page", (layout.textStarts[30] / page) * page + 100},
        {"empty", 0},
    };
    for (const auto& cut : cuts) {
        ScratchFile file(bytes);
        ShortenWhileReading other(file, 10, off_t(cut.length));
        MessageLog log(answerYes);
        TFolderData folder;
        folder.fileName = "/data/SHORT.TRN";
        EXPECT_FALSE(readFolderFile(folder, file.reader(), &other)) << cut.where;
        EXPECT_TRUE(other.shortened) << cut.where;
        EXPECT_EQ(log.numbers(), std::vector<int>{76}) << cut.where;
    }
}

} // namespace
} // namespace tarn
