#pragma once

#include "core/messages.h"
#include "folder/folder_document.h"
#include "platform/scripted_dialog_service.h"
#include "tests/folder/folder_builder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A scratch directory, a strict scripted dialog service (an unexpected dialog fails the
// test) and small helpers for folder files on disk.
namespace tarn::test {

class FolderDocTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The path of name in the scratch directory.
    std::string pathOf(const std::string& name) const { return directory + "/" + name; }
    // Writes a folder file built from the description; returns its path.
    std::string writeFolder(const std::string& name, const FolderFileDescription& description);
    // A 9049 folder with the topics (name, text), in that order.
    static FolderFileDescription
    folderWith(const std::vector<std::pair<std::string, std::string>>& topics);
    // Opens the folder file at path in a new document (expects success).
    std::unique_ptr<TFolderDocument> open(const std::string& path);
    // The names in list order and the texts, read through a fresh document.
    std::vector<std::pair<std::string, std::string>> contentsOf(const std::string& path);
    // The texts of every topic of an open document.
    static std::vector<std::pair<std::string, std::string>> contentsOf(TFolderDocument& folder);
    // Expects an error box whose body contains text.
    void expectError(const std::string& text);
    void expectQuestion(const std::string& text, int answer);

    std::string directory;
    ScriptedDialogService dialogs;

private:
    DialogService* previous = nullptr;
};

std::string fileBytes(const std::string& path);
bool pathExists(const std::string& path);

} // namespace tarn::test
