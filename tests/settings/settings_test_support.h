#pragma once

#include "platform/scripted_dialog_service.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn::test {

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);
bool pathExists(const std::string& path);

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadValue_;
};

// Makes a directory current for the scope.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& path);
    ~ScopedCurrentDirectory();

private:
    std::string old_;
};

// A test with an empty settings directory, a fresh scratch directory and a scripted
// dialog service that fails the test on any dialog it was not told to expect.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string scratch;
    ScriptedDialogService dialogs;

private:
    DialogService* previousService = nullptr;
};

} // namespace tarn::test
