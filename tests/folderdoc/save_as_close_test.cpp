// Save As with its dialog and questions, and the close questions.

#include "tests/folderdoc/folderdoc_fixture.h"

#include "core/busy_state.h"
#include "folder/folder_registries.h"
#include "platform/file_dialog_request.h"

#include <unistd.h>

namespace tarn::test {
namespace {

// Tests of how a folder document gets a new file name and of when it lets itself be closed. Each
// test builds a document, either untitled or opened from a file written to disk, queues the
// answers the dialogs will give, and then calls the save or close method. The order matters: an
// answer has to be queued before the call that shows its dialog. Afterwards the tests look at both
// sides, the document's state (name, modified mark, header, counter) and the bytes on disk. Save
// step hooks break into a running save to imitate a failure or another process.
class SaveAsCloseTest : public FolderDocTest {
protected:
    // The answer fits only a request with the Save title, the default extension trn and the TRN
    // filter, so these tests also check how the dialog is set up. An end code of 1 accepts the
    // chosen name; the tests pass 2 with an empty name for a cancelled dialog.
    void expectSaveDialog(const std::string& chosen, int endCode = 1) {
        ScriptedAnswer answer;
        answer.resource = filedialog::saveResource;
        answer.endCode = endCode;
        answer.fields[filedialog::nameField] = chosen;
        answer.matches = [](const DialogRequest& request) {
            return request.title == "Save a TarnFolder File" &&
                   request.fields.at(filedialog::defaultExtensionField) == "trn" &&
                   request.fields.at(filedialog::filterField) == "TarnFolder Files (*.TRN)\n*.TRN";
        };
        dialogs.expect(answer);
    }
    // Adding a topic leaves the folder changed as well as untitled, so closing it asks a question.
    // The checks are EXPECT and not ASSERT because a fatal assertion can't be used in a function
    // that returns a value.
    std::unique_ptr<TFolderDocument> untitledWith(const std::string& topic) {
        auto folder = std::make_unique<TFolderDocument>();
        EXPECT_TRUE(folder->openFolderDocument());
        EXPECT_TRUE(folder->addTopicWithText(topic, topic + "\r\n"));
        return folder;
    }
};

TEST_F(SaveAsCloseTest, SaveAsGivesTheUntitledFolderItsFile) {
    auto folder = untitledWith("Idea");
    std::string path = pathOf("new.trn");
    expectSaveDialog(path);
    ASSERT_TRUE(folder->saveFolderAs());
    // An untitled folder has no name to suggest, so the dialog starts with an empty one.
    EXPECT_EQ(dialogs.requests().front().fields.at(filedialog::nameField), "");
    EXPECT_FALSE(folder->untitled());
    EXPECT_FALSE(folder->modified());
    EXPECT_EQ(folder->fileName(), path);
    EXPECT_EQ(folder->saveCounter(), 1);
    EXPECT_EQ(openFolders().find(path), folder.get());
    // A second open is refused because the document keeps its new file locked after the save.
    LockedFile other;
    EXPECT_EQ(other.open(path), FileOpenResult::sharingViolation);
    EXPECT_EQ(contentsOf(*folder),
              (std::vector<std::pair<std::string, std::string>>{{"Idea", "Idea\r\n"}}));
}

TEST_F(SaveAsCloseTest, SaveAsToAnotherNameMovesTheFolderThere) {
    FolderFileDescription description = folderWith({{"One", "1\r\n"}});
    description.setHeaderText(headerAt::folderTitle, 41, "My title");
    description.setHeaderText(headerAt::printTitle, 81, "Printed");
    // The flags start as 4 | 1 = 5 and are 1 after the move: Save As drops the bit 4 and keeps the
    // bit 1.
    description.setHeaderByte(headerAt::miscFlags, 4 | 1);
    std::string oldPath = writeFolder("old.trn", description);
    std::string oldBytes = fileBytes(oldPath);
    auto folder = open(oldPath);
    std::vector<std::string> recent;
    folder->hooks().addRecentFile = [&](const std::string& name, const std::string& label) {
        recent.push_back(name + "|" + label);
    };

    // The target already exists, so the overwrite question comes after the dialog. Its old
    // contents are not lost on Yes: they end up in other.tbk.
    std::string newPath = pathOf("other.trn");
    writeFile(newPath, "whatever was there");
    expectSaveDialog(newPath);
    expectQuestion("TarnFolder file '" + newPath + "' exists!", answerYes);
    ASSERT_TRUE(folder->saveFolderAs());
    EXPECT_EQ(dialogs.requests().front().fields.at(filedialog::nameField), oldPath);
    EXPECT_EQ(folder->fileName(), newPath);
    EXPECT_EQ(folder->saveCounter(), 1);
    EXPECT_TRUE(folder->header().folderTitle.empty());
    EXPECT_TRUE(folder->header().printTitle.empty());
    EXPECT_EQ(folder->header().miscFlags, 1);
    // The old file enters the recent list with the title it had before the move, although the
    // header's title is empty by now.
    EXPECT_EQ(recent, std::vector<std::string>{oldPath + "|My title"});
    EXPECT_EQ(openFolders().find(oldPath), nullptr);
    EXPECT_EQ(openFolders().find(newPath), folder.get());
    EXPECT_EQ(fileBytes(pathOf("other.tbk")), "whatever was there");
    // The old file is released and unchanged.
    EXPECT_EQ(fileBytes(oldPath), oldBytes);
    LockedFile old;
    EXPECT_EQ(old.open(oldPath), FileOpenResult::ok);
}

TEST_F(SaveAsCloseTest, SaveAsStopsWithoutWriting) {
    std::string mine = writeFolder("mine.trn", folderWith({{"One", "1\r\n"}}));
    std::string theirs = writeFolder("theirs.trn", folderWith({{"Two", "2\r\n"}}));
    std::string theirBytes = fileBytes(theirs);
    auto folder = open(mine);
    auto other = open(theirs);

    expectSaveDialog("", 2); // cancelled
    EXPECT_FALSE(folder->saveFolderAs());
    expectSaveDialog(theirs); // open in another folder window
    expectError("TarnFolder " + theirs + " is in use and is open!");
    EXPECT_FALSE(folder->saveFolderAs());
    // While this document was open, choosing its file ended in the in-use error. With it gone, the
    // same choice gets as far as the overwrite question.
    other.reset();
    expectSaveDialog(theirs); // the overwrite question answered No
    expectQuestion("exists!", answerNo);
    EXPECT_FALSE(folder->saveFolderAs());

    EXPECT_EQ(fileBytes(theirs), theirBytes);
    EXPECT_EQ(folder->fileName(), mine);
}

TEST_F(SaveAsCloseTest, NameWithoutExtensionGainsTrn) {
    auto folder = untitledWith("Idea");
    expectSaveDialog(pathOf("plain"));
    ASSERT_TRUE(folder->saveFolderAs());
    EXPECT_EQ(folder->fileName(), pathOf("plain.trn"));
    EXPECT_FALSE(pathExists(pathOf("plain")));
}

// A name that was free when the save began and taken by another process before the new
// file could take it: the other file stays, and the folder stays untitled and changed.
TEST_F(SaveAsCloseTest, ANameTakenWhileSavingIsNeverReplaced) {
    // Both modes must end alike. Even askToReplace shows no question here, since the name was
    // still free when the save looked at it.
    for (auto existing :
         {TFolderDocument::ExistingFile::askToReplace, TFolderDocument::ExistingFile::refuse}) {
        SCOPED_TRACE(int(existing));
        auto folder = untitledWith("Mine");
        std::string path = pathOf("race" + std::to_string(int(existing)) + ".trn");
        // The file appears just before the new one would take the name. Returning true lets the
        // save go on, so it has to notice the file by itself.
        setSaveStepHook([&](SaveStep step) {
            if (step == SaveStep::replaceFile)
                writeFile(path, "theirs");
            return true;
        });
        expectError("Can not open TarnFolder file '" + path + "'!");
        EXPECT_FALSE(folder->saveFolderAsName(path, existing));
        // The hook refers to the local path, so it is removed before that string goes out of
        // scope.
        setSaveStepHook({});
        EXPECT_EQ(fileBytes(path), "theirs");
        // Cutting the last three characters and adding $TR turns swap.trn into swap.$TR, for
        // example. The failed save must remove this temporary file.
        EXPECT_FALSE(pathExists(path.substr(0, path.size() - 3) + "$TR"));
        EXPECT_TRUE(folder->untitled());
        EXPECT_TRUE(folder->modified());
        EXPECT_EQ(contentsOf(*folder).front().second, "Mine\r\n");
    }
}

// Another save that found this save's temporary file before it was locked put its own
// file under the temporary name: this save must not put that file in place as its own.
TEST_F(SaveAsCloseTest, ATemporaryFileReplacedByAnotherSaveIsNotTakenForOurs) {
    auto folder = untitledWith("Mine");
    std::string path = pathOf("swap.trn");
    std::string temporary = pathOf("swap.$TR");
    // Unlinking first gives the name a new file, while the one the save has open lives on without
    // a name. A check by name alone would not see the difference.
    setSaveStepHook([&](SaveStep step) {
        if (step == SaveStep::syncTemporary) {
            ::unlink(temporary.c_str());
            writeFile(temporary, "theirs");
        }
        return true;
    });
    expectError("Can not open TarnFolder file '" + path + "'!");
    EXPECT_FALSE(folder->saveFolderAsName(path, TFolderDocument::ExistingFile::refuse));
    setSaveStepHook({});
    EXPECT_FALSE(pathExists(path));
    // The temporary file stays this time, because what now bears that name belongs to the other
    // save.
    EXPECT_EQ(fileBytes(temporary), "theirs");
    EXPECT_TRUE(folder->untitled());
    EXPECT_TRUE(folder->modified());
}

TEST_F(SaveAsCloseTest, CreatingAFolderRefusesANameAlreadyTaken) {
    std::string path = writeFolder("taken.trn", folderWith({{"Theirs", "t\r\n"}}));
    std::string before = fileBytes(path);
    auto folder = untitledWith("Mine");
    // With refuse, an existing file leads straight to the error, without the overwrite question,
    // even though no document has it open.
    expectError("Can not open TarnFolder file '" + path + "'!");
    EXPECT_FALSE(folder->saveFolderAsName(path, TFolderDocument::ExistingFile::refuse));
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_TRUE(folder->untitled());
}

TEST_F(SaveAsCloseTest, SaveAsOntoItsOwnNameIsAPlainSave) {
    std::string path = writeFolder("own.trn", folderWith({{"One", "1\r\n"}}));
    auto folder = open(path);
    std::uint16_t counter = folder->saveCounter();
    folder->setModified();
    // Neither the overwrite question nor the in-use error is expected, although the file exists
    // and is open: it is this folder's own. The counter goes on from its old value, and the
    // previous file becomes own.tbk.
    expectSaveDialog(path);
    ASSERT_TRUE(folder->saveFolderAs());
    EXPECT_EQ(folder->saveCounter(), counter + 1);
    EXPECT_TRUE(pathExists(pathOf("own.tbk")));
}

TEST_F(SaveAsCloseTest, FailedSaveAsKeepsTheHeaderAndTheTexts) {
    FolderFileDescription description = folderWith({{"One", "1\r\n"}});
    description.setHeaderText(headerAt::folderTitle, 41, "Kept");
    std::string path = writeFolder("keep.trn", description);
    auto folder = open(path);
    // Returning false makes the save fail at the replace step, when most of the work is done.
    setSaveStepHook([](SaveStep step) { return step != SaveStep::replaceFile; });
    expectError("Strange error");
    EXPECT_FALSE(folder->saveFolderAsName(pathOf("elsewhere.trn")));
    // A successful move empties the title, so finding it here shows that a failed one leaves the
    // header as it was.
    EXPECT_EQ(folder->header().folderTitle.str(), "Kept");
    EXPECT_EQ(folder->fileName(), path);
    EXPECT_FALSE(pathExists(pathOf("elsewhere.trn")));
    EXPECT_EQ(contentsOf(*folder).front().second, "1\r\n");
}

TEST_F(SaveAsCloseTest, CloseQuestionsOfAnUntitledFolder) {
    auto unchanged = std::make_unique<TFolderDocument>();
    unchanged->openFolderDocument();
    EXPECT_TRUE(unchanged->canCloseFolder()); // asks nothing

    auto folder = untitledWith("Idea");
    expectQuestion("TarnFolder 'Untitled' has not been saved.  Save?", answerCancel);
    EXPECT_FALSE(folder->canCloseFolder());
    // Yes, but the Save As dialog is cancelled: the folder stays open.
    expectQuestion("has not been saved", answerYes);
    expectSaveDialog("", 2);
    EXPECT_FALSE(folder->canCloseFolder());
    expectQuestion("has not been saved", answerYes);
    expectSaveDialog(pathOf("closed.trn"));
    EXPECT_TRUE(folder->canCloseFolder());
    // The document goes first, so the file is read back after its holder has let go of it.
    folder.reset();
    EXPECT_EQ(contentsOf(pathOf("closed.trn")).size(), 1u);

    auto dropped = untitledWith("Gone");
    // No allows the close without a save, so no Save As dialog is queued.
    expectQuestion("has not been saved", answerNo);
    EXPECT_TRUE(dropped->canCloseFolder());
}

TEST_F(SaveAsCloseTest, CloseQuestionsOfAFolderWithAFile) {
    std::string path = writeFolder("c.trn", folderWith({{"One", "1\r\n"}}));
    std::string before = fileBytes(path);
    auto folder = open(path);
    int desktopWrites = 0;
    // The hook counts its calls and reports success, as the raised count is above zero.
    folder->hooks().writeFolderDesktop = [&](TFolderDocument&) { return ++desktopWrites > 0; };
    ASSERT_TRUE(folder->addTopicWithText("Two", "2\r\n"));

    expectQuestion("TarnFolder '" + path + "' has changed.  Save?", answerCancel);
    EXPECT_FALSE(folder->canCloseFolder());
    expectQuestion("has changed", answerNo);
    folder->setDesktopChanged();
    EXPECT_TRUE(folder->canCloseFolder());
    EXPECT_EQ(desktopWrites, 1); // not saving: the desktop is still written
    EXPECT_EQ(fileBytes(path), before);

    // Answering No did not clear the modified mark, so the same document asks again. This time Yes
    // saves both topics, and the desktop hook is not called a second time.
    expectQuestion("has changed", answerYes);
    EXPECT_TRUE(folder->canCloseFolder());
    EXPECT_EQ(desktopWrites, 1);
    EXPECT_EQ(contentsOf(*folder).size(), 2u);
}

TEST_F(SaveAsCloseTest, ConvertedFolderClosedUnchangedWritesNoDesktop) {
    FolderFileDescription description = folderWith({{"One", "1\r\n"}});
    description.version = 9046;
    std::string path = writeFolder("old.trn", description);
    // The question about the older format comes while the folder is being opened, so its answer is
    // queued before open.
    expectQuestion("earlier version format", answerYes);
    auto folder = open(path);
    int desktopWrites = 0;
    folder->hooks().writeFolderDesktop = [&](TFolderDocument&) { return ++desktopWrites > 0; };
    // The desktop is marked as changed, which led to a write in the test before. A converted
    // folder that is otherwise unchanged must skip it.
    folder->setDesktopChanged();
    EXPECT_TRUE(folder->canCloseFolder());
    EXPECT_EQ(desktopWrites, 0);
}

TEST_F(SaveAsCloseTest, BusyProgramRefusesTheCloseUnlessForced) {
    std::string path = writeFolder("b.trn", folderWith({{"One", "1\r\n"}}));
    auto folder = open(path);
    waitCursorShown = true;
    EXPECT_FALSE(folder->canCloseFolder());
    // Forcing the close overrides the busy state, which is still set at this point.
    folder->setForceClose();
    EXPECT_TRUE(folder->canCloseFolder());
    // The busy mark is shared by the whole program, so it is cleared before the next check and the
    // tests that follow.
    waitCursorShown = false;

    // A document that was given a path but never opened refuses to close, even with the program no
    // longer busy.
    TFolderDocument notOpened(path);
    EXPECT_FALSE(notOpened.canCloseFolder());
}

TEST_F(SaveAsCloseTest, RefusingEditorKeepsTheFolderOpenAndUndoesTheDesktopMark) {
    std::string path = writeFolder("e.trn", folderWith({{"One", "1\r\n"}}));
    auto folder = open(path);
    // An existing desktop list makes the close prepare to save the desktop, and then the editors
    // refuse. Both the header's restore mark and the saving mode must be back to off afterwards.
    folder->hooks().desktopListExists = [] { return true; };
    folder->hooks().closeTopicEditors = [] { return false; };
    EXPECT_FALSE(folder->canCloseFolder());
    EXPECT_EQ(folder->header().restoreDesktop, 0);
    EXPECT_FALSE(folder->desktopSavingMode());
}

} // namespace
} // namespace tarn::test
