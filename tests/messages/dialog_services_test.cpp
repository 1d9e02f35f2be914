/*
 * Exercises the dialog services that need no windows: one answers from a prepared script and
 * records every request, the other writes messages to a stream and gives fixed answers to
 * questions. The scripted tests queue answers with expect, run requests against them and then look
 * at failures, pending answers and the report. The scope guard that installs a service and later
 * restores the previous one is tested here too.
 */
#include "platform/console_dialog_service.h"
#include "platform/scripted_dialog_service.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace tarn {
namespace {

// An empty body adds no field 101 at all, so such a request differs from one with an empty text.
DialogRequest request(const std::string& resource, const std::string& body = "",
                      const std::string& title = "T") {
    DialogRequest r;
    r.resource = resource;
    r.title = title;
    if (!body.empty())
        r.fields[101] = body;
    return r;
}

TEST(ScriptedDialogService, AnswersInOrderWithFieldsOverTheRequest) {
    ScriptedDialogService dialogs;
    dialogs.expect("32514", 1, {{102, "New name"}}).expect("YESNOMSG", 7);
    DialogRequest input = request("32514");
    input.fields = {{101, "Enter Topic Name"}, {102, "old"}};
    DialogResult first = dialogs.run(input);
    EXPECT_EQ(first.endCode, 1);
    // The result starts from the request's fields and the answer's fields replace those with the
    // same id: 101 is kept, 102 changes from "old" to "New name".
    EXPECT_EQ(first.fields.at(101), "Enter Topic Name");
    EXPECT_EQ(first.fields.at(102), "New name");
    EXPECT_EQ(dialogs.run(request("YESNOMSG")).endCode, 7);
    EXPECT_TRUE(dialogs.satisfied());
    EXPECT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.report(), "");
}

TEST(ScriptedDialogService, UnexpectedAndUnmatchedRequestsFailAndCancel) {
    ScriptedDialogService dialogs;
    std::vector<std::string> reported;
    dialogs.setFailureHandler([&](const std::string& failure) { reported.push_back(failure); });
    // Nothing is queued, so the run ends with 2, and the failure text names both resource and
    // body.
    EXPECT_EQ(dialogs.run(request("ERRORMSG", "boom", "TarnFolders Error")).endCode, 2);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("unexpected dialog ERRORMSG"), std::string::npos);
    EXPECT_NE(reported[0].find("boom"), std::string::npos);

    dialogs.expect("YESNOMSG", 6);
    EXPECT_EQ(dialogs.run(request("INFOMSG")).endCode, 2);
    EXPECT_EQ(dialogs.pendingAnswers(), 1u); // the unmatched answer waits for its dialog
    EXPECT_EQ(dialogs.run(request("YESNOMSG")).endCode, 6);
    EXPECT_EQ(dialogs.failures().size(), 2u);
    // The queue is empty by now, but the two recorded failures alone keep the script unsatisfied.
    EXPECT_FALSE(dialogs.satisfied());
    EXPECT_EQ(dialogs.requests().size(), 3u);
}

TEST(ScriptedDialogService, BodyAndPredicateMustMatch) {
    ScriptedDialogService dialogs;
    ScriptedAnswer replace;
    replace.resource = "YESNOMSG";
    replace.endCode = 6;
    replace.bodyContains = "Replace this occurrence?";
    ScriptedAnswer placed;
    // No resource is set, so the predicate alone decides: an INFOMSG request is accepted once its
    // requestedTop is 300.
    placed.endCode = 1;
    placed.matches = [](const DialogRequest& r) { return r.requestedTop == 300; };
    dialogs.expect(replace).expect(placed);

    // The resource fits but the body does not, so the answer stays queued for the next request.
    EXPECT_EQ(dialogs.run(request("YESNOMSG", "Save?")).endCode, 2);
    EXPECT_EQ(dialogs.run(request("YESNOMSG", "Replace this occurrence?")).endCode, 6);
    DialogRequest low = request("INFOMSG");
    EXPECT_EQ(dialogs.run(low).endCode, 2);
    low.requestedTop = 300;
    EXPECT_EQ(dialogs.run(low).endCode, 1);
    EXPECT_EQ(dialogs.failures().size(), 2u);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
}

TEST(ScriptedDialogService, ReportListsUnusedAnswers) {
    ScriptedDialogService dialogs;
    dialogs.expect("OPENFILE", 1);
    EXPECT_FALSE(dialogs.satisfied());
    EXPECT_NE(dialogs.report().find("unused answer 1 for OPENFILE"), std::string::npos);
    // Resetting also drops the unused answer.
    dialogs.reset();
    EXPECT_TRUE(dialogs.satisfied());
}

TEST(ScopedDialogService, PutsThePreviousServiceBack) {
    ScriptedDialogService outer, inner;
    ScopedDialogService first(&outer);
    {
        // Destroyed at the closing brace, before first, so outer becomes current again.
        ScopedDialogService second(&inner);
        EXPECT_EQ(dialogService(), &inner);
    }
    EXPECT_EQ(dialogService(), &outer);
}

std::string written(std::FILE* file) {
    // Output must be flushed and the position moved back to the start before the same stream can
    // be read.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char chunk[256];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, file))
        text.append(chunk, n);
    return text;
}

TEST(ConsoleDialogService, WritesMessagesAndAnswersQuestions) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // Both services share one stream, so the final comparison also checks the order of their
    // messages.
    ConsoleDialogService no(false, out);
    ConsoleDialogService yes(true, out);
    EXPECT_EQ(no.run(request("ERRORMSG", "line one\r\nline two", "TarnFolders Error")).endCode, 1);
    EXPECT_EQ(no.run(request("INFOMSG", "done", "TarnFolders")).endCode, 1);
    EXPECT_EQ(no.run(request("YESNOMSG", "Save?", "Topic Changed")).endCode, 7);
    EXPECT_EQ(yes.run(request("YESNOMSG", "Overwrite?", "TarnFolders")).endCode, 6);
    // A resource that is no message box ends with 2 and adds nothing to the expected output.
    EXPECT_EQ(yes.run(request("OPENFILE")).endCode, 2);
    EXPECT_EQ(written(out), "TarnFolders Error: line one\nline two\n"
                            "TarnFolders: done\n"
                            "Topic Changed: Save?\n"
                            "TarnFolders: Overwrite?\n");
    std::fclose(out);
}

} // namespace
} // namespace tarn
