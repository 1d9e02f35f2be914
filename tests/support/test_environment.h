#pragma once

#include <string>

namespace tarn::test {

// Gives this test process its own HOME, XDG directories (config, data, cache, state,
// runtime), settings and temporary directories (mode 0700, removed at exit) and points
// the environment variables at them, so tests never touch the user's files or each
// other's. Programs the test starts inherit them.
void prepareTestEnvironment();

// The private root made by prepareTestEnvironment().
const std::string& testRoot();

// A fresh empty directory below testRoot().
std::string makeScratchDirectory(const std::string& prefix = "scratch");

} // namespace tarn::test
