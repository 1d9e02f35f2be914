#pragma once

#include <QUrl>
#include <functional>

// The desktop's opener: hands an address to the browser or a file to the program the
// desktop associates with it. QDesktopServices starts the desktop's opener with an
// argument vector, so nothing of the target is read by a shell. Tests put a recording
// opener in its place.
namespace tarn {

using DesktopOpener = std::function<bool(const QUrl& url)>;

// False when the desktop could not hand the target on.
bool openOnDesktop(const QUrl& url);
// Replaces the opener; an empty one restores the desktop's.
void setDesktopOpener(DesktopOpener opener);

} // namespace tarn
