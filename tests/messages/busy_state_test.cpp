/*
 * Checks the busy state without any window by replacing the UI hooks with lambdas that log what
 * they were asked to do. Window requests land in calls and status texts in status, so a test can
 * compare a whole sequence, order included. A pump can also pretend that Escape was pressed.
 * Cancel flag, wait cursor, running operation and progress dialog live outside the fixture, so
 * state could leak from one test to the next unless TearDown resets it.
 */
#include "core/busy_state.h"
#include "core/ui_hooks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarn {
namespace {

// Records what the busy state asks of the windows.
class BusyStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Empty hooks first, so destroyProgressDialog stays unset unless a test supplies it.
        uiHooks() = UiHooks{};
        uiHooks().pumpAllEvents = [this] {
            calls.push_back("pump");
            if (escapeOnNextPump) {
                // Reset before cancelling, so one request gives exactly one Escape.
                escapeOnNextPump = false;
                cancelRequested = true; // what an Escape key handler does
            }
        };
        uiHooks().pumpPaintEvents = [this] { calls.push_back("paint"); };
        uiHooks().setWaitCursor = [this](bool wait) { calls.push_back(wait ? "wait" : "arrow"); };
        uiHooks().enableFrame = [this](bool on) { calls.push_back(on ? "enable" : "disable"); };
        uiHooks().showStatusText = [this](const std::string& text) { status.push_back(text); };
    }
    void TearDown() override {
        endLongOperation();
        waitCursorShown = false;
        // The lambdas capture this, so they must be gone before the fixture is destroyed.
        uiHooks() = UiHooks{};
    }

    std::vector<std::string> calls;
    std::vector<std::string> status;
    bool escapeOnNextPump = false;
};

TEST_F(BusyStateTest, WaitCursorFlushesPaintingFirst) {
    beginWaitCursor();
    EXPECT_TRUE(waitCursorShown);
    endWaitCursor();
    EXPECT_FALSE(waitCursorShown);
    EXPECT_EQ(calls, (std::vector<std::string>{"paint", "wait", "arrow"}));
}

TEST_F(BusyStateTest, FlushesAndFrameGoToTheHooks) {
    flushAllMessages();
    flushPaintMessages();
    enableFrame(false);
    enableFrame(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"pump", "paint", "disable", "enable"}));
}

TEST_F(BusyStateTest, StatusTextIsTheCancelHintOrAsGiven) {
    // A leftover cancel from earlier must not stop the new operation, so beginning one has to
    // clear it.
    cancelRequested = true;
    beginLongOperation("Searching");
    EXPECT_TRUE(longOperationRunning);
    EXPECT_FALSE(cancelRequested);
    beginLongOperation("Copying topics", true);
    EXPECT_EQ(status, (std::vector<std::string>{"Press ESC to cancel operation: \"Searching\"",
                                                "Copying topics"}));
}

TEST_F(BusyStateTest, EscapeEndsTheOperationAtTheNextPoll) {
    beginLongOperation("Replacing");
    EXPECT_FALSE(pollLongOperation());
    EXPECT_TRUE(longOperationRunning);
    escapeOnNextPump = true;
    EXPECT_TRUE(pollLongOperation());
    EXPECT_FALSE(longOperationRunning);
    EXPECT_FALSE(cancelRequested);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "");
    // One pump for each poll. The second poll already sees the Escape its own pump delivered,
    // which holds only if pumping comes before the test of the flag.
    EXPECT_EQ(calls, (std::vector<std::string>{"pump", "pump"}));
}

TEST_F(BusyStateTest, EndDestroysTheProgressDialogThroughTheHook) {
    QObject* destroyed = nullptr;
    // With this hook set, deleting the dialog is the hook's job.
    uiHooks().destroyProgressDialog = [&](QObject* dialog) {
        destroyed = dialog;
        delete dialog;
    };
    auto* dialog = new QObject;
    progressDialog = dialog;
    beginLongOperation("Importing");
    endLongOperation();
    EXPECT_EQ(destroyed, dialog);
    EXPECT_TRUE(progressDialog.isNull());
}

TEST_F(BusyStateTest, ProgressDialogIsDeletedWithoutAHookAndForgottenWhenGone) {
    QPointer<QObject> watched = new QObject;
    progressDialog = watched.data();
    endLongOperation();
    EXPECT_TRUE(watched.isNull());

    // A dialog destroyed by its owner before the end is simply forgotten.
    progressDialog = new QObject;
    // The pointer notices the deletion by itself, so the end that follows has nothing left to
    // delete.
    delete progressDialog.data();
    EXPECT_TRUE(progressDialog.isNull());
    endLongOperation();
}

TEST(BusyStateWithoutWindows, EveryOperationIsHarmless) {
    uiHooks() = UiHooks{};
    beginWaitCursor();
    endWaitCursor();
    flushAllMessages();
    enableFrame(true);
    beginLongOperation(nullptr);
    EXPECT_FALSE(pollLongOperation());
    // Without a pump hook nothing can deliver an Escape, so the flag is set by hand.
    cancelRequested = true;
    EXPECT_TRUE(pollLongOperation());
    EXPECT_FALSE(longOperationRunning);
}

} // namespace
} // namespace tarn
