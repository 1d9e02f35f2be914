#include "folder/folder_file.h"
#include "tests/folder/folder_builder.h"
#include "tests/folder/folder_file_test_support.h"
#include "tests/folder/message_log.h"

#include <gtest/gtest.h>

#include <algorithm>

// Every truncation and every single-byte change of small folder files: each read ends
// with a numbered message or a folder whose topics all point inside the file.
namespace tarn {
namespace {

using namespace test;

FolderFileDescription smallFolder(std::uint16_t version) {
    FolderFileDescription d;
    d.version = version;
    d.saveCounter = 3;
    d.addTopic("Alpha", "one\r\n");
    d.addTopic("", ""); // changed below into a name of one byte
    d.topics[1].name = "\xE9";
    d.addTopic("Gamma", "three\r\nlines\r\n");
    return d;
}

// What a finished read may leave: either a message was shown, or every topic is sound.
void checkOutcome(const ReadFolder& read, const MessageLog& log, std::size_t fileSize,
                  const std::string& where) {
    std::vector<int> shown = log.numbers();
    if (!read.ok) {
        ASSERT_FALSE(shown.empty()) << where << ": failed without a message";
        for (int n : shown)
            ASSERT_NE(n, 0) << where << ": unexpected message " << log.body(0);
        return;
    }
    for (int n : shown)
        ASSERT_TRUE(n == 74 || n == 394) << where << ": message " << n << " on success";
    TTopicDictionary& topics = read.folder->topics;
    ASSERT_EQ(std::size_t(topics.listCount()), topics.count()) << where;
    for (int i = 0; i < topics.listCount(); ++i) {
        const VTopic& key = *topics.keyAt(i);
        ASSERT_FALSE(key.name().empty()) << where;
        ASSERT_LE(key.name().size(), 255u) << where;
        ASSERT_EQ(key.name().find('\0'), std::string::npos) << where;
        const TFileSpec& info = *key.info;
        ASSERT_GE(info.textStart, 2) << where;
        ASSERT_LE(std::int64_t(info.textEnd) + 1, std::int64_t(fileSize)) << where;
        ASSERT_LE(info.textEnd - info.textStart + 1, 40767) << where;
        ASSERT_GE(info.textEnd - info.textStart + 1, 0) << where;
    }
}

class FolderFileDamage : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(FolderFileDamage, EveryTruncation) {
    const std::string bytes = buildFolderFile(smallFolder(GetParam()));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        MessageLog log(answerYes);
        ReadFolder read(std::string_view(bytes).substr(0, length));
        const std::string where = "length " + std::to_string(length);
        checkOutcome(read, log, length, where);
        // A file cut inside a record is damaged; cut between records it reads as fewer
        // topics, never more.
        if (read.ok) {
            EXPECT_LT(read.folder->topics.count(), 3u) << where;
        }
        if (HasFatalFailure())
            return;
    }
}

TEST_P(FolderFileDamage, EveryChangedByte) {
    const std::string bytes = buildFolderFile(smallFolder(GetParam()));
    for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
        const unsigned char original = static_cast<unsigned char>(bytes[offset]);
        for (unsigned value : {0x00u, 0xFFu, original ^ 0x01u, original ^ 0x80u, 0x20u}) {
            if (value == original)
                continue;
            std::string damaged = bytes;
            damaged[offset] = char(value);
            for (int answer : {answerYes, answerNo}) {
                MessageLog log(answer);
                ReadFolder read(damaged);
                checkOutcome(read, log, damaged.size(),
                             "offset " + std::to_string(offset) + " value " +
                                 std::to_string(value));
                if (HasFatalFailure())
                    return;
                // Whatever was read can be written and read back.
                if (read.ok) {
                    TFolderRangeTextSource texts(read.fd, fixtureName);
                    std::string written = writeToBytes(*read.folder, texts);
                    MessageLog again(answerYes);
                    ReadFolder reread(written);
                    ASSERT_TRUE(reread.ok) << "offset " << offset;
                    ASSERT_EQ(reread.folder->topics.count(), read.folder->topics.count());
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllVersions, FolderFileDamage, ::testing::Values(9046, 9047, 9048, 9049),
                         [](const auto& info) { return "v" + std::to_string(info.param); });

} // namespace
} // namespace tarn
