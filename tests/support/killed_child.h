#pragma once

#include <functional>
#include <string>

namespace tarn::test {

// Runs work in a child process, which answers with a line of text (what it made) and
// then waits; the child is killed with SIGKILL as soon as the answer is in, so nothing
// of it cleans up, as when a program is killed. Returns the answer; empty when the
// child failed (work returned an empty text or the child died by itself).
std::string runThenKill(const std::function<std::string()>& work);

} // namespace tarn::test
