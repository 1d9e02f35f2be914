/*
 * Creates one private directory tree per process, on first request, and points the environment at
 * it. The string root holds its path and also marks that the work is done, so repeated calls from
 * testRoot and makeScratchDirectory cost nothing and share the same tree.
 */
#include "test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace tarn::test {
namespace {

std::string root;

void makePrivateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create " + path);
}

void removeRoot() {
    // Setting TARN_KEEP_TESTDIR, even to an empty value, keeps the tree for a look after the run.
    if (!root.empty() && !std::getenv("TARN_KEEP_TESTDIR")) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
}

} // namespace

void prepareTestEnvironment() {
    if (!root.empty())
        return;
    // Read before TMPDIR is pointed into the new tree further down.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarntest-XXXXXX";
    // mkdtemp replaces the X letters in place, so pattern holds the real name afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the test directory");
    root = pattern;
    for (const char* sub :
         {"/settings", "/runtime", "/tmp", "/config", "/share", "/cache", "/state", "/home"})
        makePrivateDirectory(root + sub);
    ::setenv("HOME", (root + "/home").c_str(), 1);
    ::setenv("TARNFOLDERS_SETTINGS_DIR", (root + "/settings").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    ::setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Reached once per process, thanks to the early return at the top.
    std::atexit(removeRoot);
}

const std::string& testRoot() {
    prepareTestEnvironment();
    return root;
}

std::string makeScratchDirectory(const std::string& prefix) {
    std::string pattern = testRoot() + "/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch directory");
    return pattern;
}

} // namespace tarn::test
