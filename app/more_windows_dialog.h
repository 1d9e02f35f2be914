#pragma once

#include <QStringList>

// "Select Window": the list of every open child window, offered by the Window menu when
// it cannot list them all itself.
namespace tarn {

inline constexpr const char* moreWindowsResource = "MOREWINDOWS";
// The list control; its field holds the titles one a line, and in the result the index
// of the chosen one (-1 for none).
inline constexpr int moreWindowsList = 100;

void registerMoreWindowsDialog();

// The index of the window the user chose, -1 when the dialog was cancelled.
int runMoreWindowsDialog(const QStringList& titles);

} // namespace tarn
