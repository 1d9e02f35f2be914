/*
 * Tests the message box functions from formatted text to the request that reaches the dialog
 * service, and from the service's end code back to the answer. A scripted service takes the place
 * of real dialogs; each test queues its answers, calls a box and inspects the last recorded
 * request. The fixture resets the hooks and nextMessageTop around each test, since both are shared
 * state outside it. The plain tests at the end install their own service, or none.
 */
#include "core/messages.h"
#include "core/ui_hooks.h"
#include "platform/scripted_dialog_service.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarn {
namespace {

constexpr int bodyField = 101;

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        uiHooks() = UiHooks{};
        nextMessageTop = -1;
        // A box that no queued answer fits fails the test at once, with the service's own
        // description.
        dialogs.setFailureHandler([](const std::string& failure) { ADD_FAILURE() << failure; });
    }
    void TearDown() override {
        EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
        uiHooks() = UiHooks{};
        nextMessageTop = -1;
    }
    // Valid only after a box has run, because back() needs a non-empty list.
    const DialogRequest& lastRequest() const { return dialogs.requests().back(); }
    std::string lastBody() const { return lastRequest().fields.at(bodyField); }

    ScriptedDialogService dialogs;
    // Declared after dialogs and therefore destroyed first, so the service is uninstalled while it
    // still exists.
    ScopedDialogService installed{&dialogs};
};

TEST_F(MessageBoxTest, EachBoxAsksForItsResourceAndTitle) {
    dialogs.expect("ERRORMSG", 1).expect("ERRORMSG", 1).expect("INFOMSG", 1).expect("YESNOMSG", 6);
    errorBox(loadText(52), "Ideas");
    EXPECT_EQ(lastRequest().title, "TarnFolders Error");
    EXPECT_EQ(lastBody(), "Topic 'Ideas' already exists!");
    warningBox("%d left", 3);
    EXPECT_EQ(lastRequest().title, "TarnFolders Warning");
    EXPECT_EQ(lastBody(), "3 left");
    infoBox(applicationName, "Done: %s", "Grüße");
    EXPECT_EQ(lastRequest().title, "TarnFolders");
    EXPECT_EQ(lastBody(), "Done: Grüße");
    EXPECT_EQ(askYesNoCancel("Topic Changed", loadText(16), "Ideas"), answerYes);
    EXPECT_EQ(lastRequest().title, "Topic Changed");
    EXPECT_EQ(lastBody(), "Topic \"Ideas\" has changed.  Save?");
}

TEST_F(MessageBoxTest, QuestionAnswersOtherThanYesOrNoCountAsCancel) {
    const struct {
        int endCode;
        int answer;
    } cases[] = {{6, 6}, {7, 7}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}};
    for (const auto& c : cases) {
        dialogs.expect("YESNOMSG", c.endCode);
        EXPECT_EQ(askYesNoCancel("Q", "Save?"), c.answer) << "end code " << c.endCode;
    }
}

TEST_F(MessageBoxTest, LineFeedsGetCarriageReturnsOnce) {
    // Only a line feed without a carriage return before it gains one. Existing pairs are not
    // doubled, and the lone carriage return at the end of "mixed" stays as it is.
    const struct {
        const char* body;
        const char* shown;
    } cases[] = {
        {"one\ntwo", "one\r\ntwo"},
        {"one\r\ntwo", "one\r\ntwo"},
        {"\nlead\n\ntrail\n", "\r\nlead\r\n\r\ntrail\r\n"},
        {"mixed\r\nand\nbare\r", "mixed\r\nand\r\nbare\r"},
        {"no breaks", "no breaks"},
    };
    for (const auto& c : cases) {
        dialogs.expect("ERRORMSG", 1);
        errorBox("%s", c.body);
        EXPECT_EQ(lastBody(), c.shown) << c.body;
    }
}

TEST_F(MessageBoxTest, BodyIsCutTo4095Bytes) {
    dialogs.expect("INFOMSG", 1);
    infoBox("T", "%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(lastBody(), std::string(4095, 'x'));
}

// A body of 4,000 bytes with n line feeds converts to 4,000 + n bytes.
std::string bodyWithLineFeeds(int lineFeeds) {
    std::string body(4000, 'x');
    // Overwrites bytes, so the length stays 4,000. With 97 line feeds the last lands at 10 + 96 *
    // 30 = 2,890, still inside the body.
    for (int i = 0; i < lineFeeds; ++i)
        body[10 + i * 30] = '\n';
    return body;
}

TEST_F(MessageBoxTest, ConversionPastTheEditLimitLeavesTheBodyAsItWas) {
    const std::string fits = bodyWithLineFeeds(96); // converted: exactly 4,096
    dialogs.expect("ERRORMSG", 1);
    errorBox("%s", fits.c_str());
    EXPECT_EQ(lastBody().size(), 4096u);
    // The first line feed moved from 10 to 11, with its carriage return now at 10.
    EXPECT_EQ(lastBody().find("\n"), lastBody().find("\r\n") + 1);

    const std::string tooLong = bodyWithLineFeeds(97); // converted: 4,097
    dialogs.expect("ERRORMSG", 1);
    errorBox("%s", tooLong.c_str());
    // One byte over the limit gives up the whole conversion: all 97 line feeds stay bare and no
    // text is cut.
    EXPECT_EQ(lastBody(), tooLong);
}

TEST_F(MessageBoxTest, NextMessageTopIsConsumedByOneDialog) {
    dialogs.expect("YESNOMSG", 6).expect("YESNOMSG", 7);
    nextMessageTop = 480;
    askYesNoCancel(applicationName, "%s", loadText(148));
    EXPECT_EQ(lastRequest().requestedTop, 480);
    EXPECT_EQ(nextMessageTop, -1);
    // The first question used up the 480, so this one carries -1, meaning no requested place.
    askYesNoCancel(applicationName, "again");
    EXPECT_EQ(lastRequest().requestedTop, -1);
}

TEST_F(MessageBoxTest, PaintEventsAreFlushedAfterTheDialog) {
    std::vector<std::string> events;
    uiHooks().pumpPaintEvents = [&] { events.push_back("paint"); };
    ScriptedAnswer answer;
    answer.resource = "ERRORMSG";
    // The predicate runs while the service handles the request, which makes it a probe for the
    // moment the dialog is up.
    answer.matches = [&](const DialogRequest&) {
        events.push_back("dialog");
        return true;
    };
    dialogs.expect(answer);
    errorBox("x");
    EXPECT_EQ(events, (std::vector<std::string>{"dialog", "paint"}));
}

TEST(MessageBoxWithoutService, AnswersCancelAndStillConsumesTheTop) {
    ScopedDialogService none(nullptr);
    nextMessageTop = 100;
    // With no service there is nobody to ask, and cancel is the answer; the top is still used up,
    // so it cannot move a later dialog.
    EXPECT_EQ(askYesNoCancel("T", "Save?"), answerCancel);
    EXPECT_EQ(nextMessageTop, -1);
    EXPECT_EQ(runMessageDialog("body", "title", 1), answerCancel);
    errorBox("nothing to show it with");
}

TEST(RunMessageDialog, KindChoosesTheResource) {
    ScriptedDialogService dialogs;
    ScopedDialogService installed(&dialogs);
    dialogs.expect("ERRORMSG", 1).expect("INFOMSG", 1).expect("YESNOMSG", 7).expect("YESNOMSG", 6);
    EXPECT_EQ(runMessageDialog("a", "t", 0), 1);
    EXPECT_EQ(runMessageDialog("b", "t", 1), 1);
    EXPECT_EQ(runMessageDialog("c", "t", 2), 7);
    // Kind 5 gets the question box just as kind 2 does; 0 is the error box and 1 the information
    // box.
    EXPECT_EQ(runMessageDialog("d", "t", 5), 6);
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
    EXPECT_EQ(dialogs.requests()[2].fields.at(bodyField), "c");
}

} // namespace
} // namespace tarn
