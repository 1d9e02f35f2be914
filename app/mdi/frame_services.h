#pragma once

#include <QRect>
#include <cstdint>
#include <functional>
#include <string>

// What children ask of the frame they live in: the recently used files and the window
// limit. The frame fills these when it is made; an empty one does nothing and reports
// success.
namespace tarn {

class TMdiChild;

struct TFrameServices {
    std::function<void(const std::string& path, const std::string& label)> addRecentFile;
    std::function<void(const std::string& path)> removeRecentFile;
    // True when one more window may open (text 91 otherwise).
    std::function<bool()> windowLimitAllows;
    // Puts a new child into the frame (as prepareChild and createChild do), at the
    // rectangle when it is valid, and shows it.
    std::function<void(TMdiChild* child, const QRect& rect)> hostChild;
    // Restores (when minimized), activates and focuses a child.
    std::function<void(TMdiChild* child)> activateChild;
};

TFrameServices& frameServices();

// A caret position carried from a command line or a DDE request into the next window
// that opens the document it was meant for; -1 when none. The taker resets it.
extern std::int16_t caretPositionToApply;

} // namespace tarn
