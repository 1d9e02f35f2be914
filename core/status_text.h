#pragma once

// The status bar's text line, for every part of the program: a printf-style text
// (at most 512 characters are formatted; the status bar shows what fits). An empty
// text clears the line. Without a status bar (the command-line tool, headless tests)
// nothing is shown.
namespace tarn {

void SetStatusText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace tarn
