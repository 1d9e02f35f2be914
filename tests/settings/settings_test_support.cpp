/*
 * Reads and writes files byte for byte and swaps process-wide state for the length of a test:
 * environment variables, the current directory and the dialog service. Each scoped object saves
 * the old state in its constructor and puts it back in its destructor, so nested scopes must end
 * in reverse order. The fixture does the same through SetUp and TearDown.
 */
#include "settings_test_support.h"

#include "core/paths.h"
#include "platform/directories.h"
#include "test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tarn::test {

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool pathExists(const std::string& path) {
    std::error_code ignored;
    // Links are not followed, so a dangling link counts as existing.
    return std::filesystem::symlink_status(path, ignored).type() !=
           std::filesystem::file_type::not_found;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    hadValue_ = old != nullptr;
    // Copied at once, because the setenv below may invalidate the pointer from getenv.
    if (old)
        old_ = old;
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (hadValue_)
        ::setenv(name_.c_str(), old_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& path)
    : old_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
    std::filesystem::current_path(old_);
}

void SettingsFixture::SetUp() {
    // With an error code, a missing settings directory gives an empty loop instead of an
    // exception.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(settingsDirectory(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    forgetLongNamesDecision();
    scratch = makeScratchDirectory("settings");
    dialogs.reset();
    dialogs.setFailureHandler([](const std::string& failure) { ADD_FAILURE() << failure; });
    previousService = setDialogService(&dialogs);
}

void SettingsFixture::TearDown() {
    // Put back before the checks, as dialogs is a member and dies with the fixture.
    setDialogService(previousService);
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
    forgetLongNamesDecision();
}

} // namespace tarn::test
