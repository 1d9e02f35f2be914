#pragma once

#include <QRect>
#include <cstdint>
#include <functional>
#include <string>

// What children ask of the frame they live in: the recently used files, the window
// limit and the jump chain. The frame fills these when it is made; an empty one does nothing and
// reports success.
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
    // The jump chain: records a place (file, topic or "OPENTXTWIN", kind 0 for a caret
    // and 1 for a topic selected in a list, the caret or -1); whether it is empty (Go Back
    // is grayed then; an empty hook counts as empty); Go Back on Jump Chain.
    std::function<void(const std::string& file, const std::string& target, std::int16_t kind,
                       std::int16_t caret)>
        pushJump;
    std::function<bool()> jumpChainEmpty;
    std::function<void()> goBack;
    // Follows a jump's target ("file" or "file::topic"), a relative file taken from the
    // directory of baseFile (a full path, or empty for none: then nothing happens).
    std::function<bool(const std::string& target, const std::string& baseFile)> followJumpTarget;
    // The program-wide desktop list of the closing program: whether it exists, and
    // adding the child's window state report to it.
    std::function<bool()> desktopListExists;
    std::function<void(TMdiChild* child)> recordDesktopState;
    // Opens the program's help at a help context (the help buttons of dialogs).
    std::function<void(int context)> showHelp;
};

TFrameServices& frameServices();

// A caret position carried from a command line or a DDE request into the next window
// that opens the document it was meant for; -1 when none. The taker resets it.
extern std::int16_t caretPositionToApply;

} // namespace tarn
