#include "jumps/jump_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn {
namespace {

// Records what Go Back asks of the frame, with the caret pending at each call.
class RecordingOpener : public TJumpOpener {
public:
    bool openDocument(const std::string& path, const std::string& topic, std::uint16_t value,
                      bool shellOpenOthers) override {
        calls.push_back("openDocument " + path + " | " + topic + " | " + std::to_string(value) +
                        (shellOpenOthers ? " shell" : " no shell") + " | caret " +
                        std::to_string(caret));
        return true;
    }
    bool openJumpTarget(const std::string& target, const std::string& baseFile) override {
        calls.push_back("openJumpTarget " + target + " | " + baseFile + " | caret " +
                        std::to_string(caret));
        return true;
    }
    void setCaretPositionToApply(std::int16_t position) override { caret = position; }

    std::vector<std::string> calls;
    std::int16_t caret = -1;
};

TEST(JumpChain, PushRecordsPlacesExceptUntitledAndRepeats) {
    TJumpChain chain;
    EXPECT_FALSE(chain.PushJump("", "Budget", 0, 5));
    EXPECT_FALSE(chain.PushJump("Untitled", "Budget", 0, 5));
    EXPECT_TRUE(chain.IsChainEmpty());

    EXPECT_TRUE(chain.PushJump("untitled", "Budget", 0, 5)); // only the exact name is skipped
    EXPECT_TRUE(chain.PushJump("/n/A.TRN", "Budget", 0, 5));
    EXPECT_FALSE(chain.PushJump("/n/A.TRN", "BUDGET", 0, 5)); // the same place again
    EXPECT_TRUE(chain.PushJump("/n/A.TRN", "Budget", 0, 6));
    EXPECT_TRUE(chain.PushJump("/n/A.TRN", "Budget", 1, 6));
    EXPECT_TRUE(chain.PushJump("/n/a.trn", "Budget", 1, 6)); // another file here
    EXPECT_TRUE(chain.PushJump("/n/A.TRN", "Budget", 1, 6)); // only the last entry counts
    EXPECT_EQ(chain.size(), 6u);

    EXPECT_TRUE(chain.PushJump("/n/A.TRN", std::string(300, 't'), 0, -1));
    EXPECT_EQ(chain.entry(6).target(), std::string(255, 't'));
    EXPECT_EQ(chain.entry(6).caret(), -1);
    EXPECT_STREQ(chain.entry(6).nameOf(), "TJumpInfo");
}

TEST(JumpChain, TargetsAreCutByCharactersNeverInsideOne) {
    // A topic name of 255 accented letters (255 bytes in the folder, 510 in UTF-8) is
    // kept whole; a longer target loses whole characters only.
    std::string name;
    for (int i = 0; i < 255; ++i)
        name += "\u00e9";
    TJumpChain chain;
    ASSERT_TRUE(chain.PushJump("/n/A.TRN", name, 0, 3));
    EXPECT_EQ(chain.entry(0).target(), name);
    ASSERT_TRUE(chain.PushJump("/n/A.TRN", name + "\u00e9\u00e9", 0, 4));
    EXPECT_EQ(chain.entry(1).target(), name);
}

TEST(JumpChain, MoreThanFiftyEntriesAreCutToTheMostRecent25) {
    TJumpChain chain;
    for (int i = 0; i < 51; ++i)
        ASSERT_TRUE(chain.PushJump("/n/A.TRN", "Topic " + std::to_string(i), 0, 0));
    EXPECT_EQ(chain.size(), 51u);
    ASSERT_TRUE(chain.PushJump("/n/A.TRN", "Topic 51", 0, 0));
    ASSERT_EQ(chain.size(), 26u);
    for (std::size_t i = 0; i < 26; ++i)
        EXPECT_EQ(chain.entry(i).target(), "Topic " + std::to_string(26 + i));
}

TEST(JumpChain, GoBackOpensTheMostRecentPlaceWithItsCaret) {
    TJumpChain chain;
    chain.PushJump("/n/A.TRN", "Budget", TJumpInfo::caretPlace, 123);
    chain.PushJump("/n/B.TRN", "List topic", TJumpInfo::listSelection, -1);
    chain.PushJump("/web/page.htm", "OPENTXTWIN", TJumpInfo::caretPlace, 7);
    chain.PushJump("notes/C.TRN", "Relative", TJumpInfo::caretPlace, 0);

    RecordingOpener opener;
    while (chain.GoBack(opener)) {
        EXPECT_EQ(opener.caret, -1); // reset right after each open
    }
    EXPECT_TRUE(chain.IsChainEmpty());
    const std::vector<std::string> expected = {
        "openJumpTarget notes/C.TRN::Relative |  | caret 0", // no base for a relative name
        "openJumpTarget /web/page.htm::OPENTXTWIN | /web/page.htm | caret 7",
        "openDocument /n/B.TRN | List topic | 1 no shell | caret -1",
        "openJumpTarget /n/A.TRN::Budget | /n/A.TRN | caret 123",
    };
    EXPECT_EQ(opener.calls, expected);
    EXPECT_FALSE(chain.GoBack(opener));
    EXPECT_EQ(opener.calls.size(), expected.size());
}

// Go Back records nothing itself; a push made while a place opens (the opened window
// records where it came from) does not see the entry being taken back.
TEST(JumpChain, TheEntryIsOffTheChainWhileItsPlaceOpens) {
    struct PushingOpener : RecordingOpener {
        TJumpChain* chain = nullptr;
        bool openJumpTarget(const std::string& target, const std::string& base) override {
            chain->PushJump("/n/A.TRN", "Budget", 0, 1);
            return RecordingOpener::openJumpTarget(target, base);
        }
    } opener;
    TJumpChain chain;
    opener.chain = &chain;
    chain.PushJump("/n/A.TRN", "Budget", 0, 1);
    EXPECT_TRUE(chain.GoBack(opener));
    EXPECT_EQ(chain.size(), 1u);
}

} // namespace
} // namespace tarn
