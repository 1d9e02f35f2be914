#pragma once

#include "folder/vstring.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The jump chain: the places the user jumped from, most recent last, so that Go Back
// returns there. One chain for the whole program (the frame owns it); never stored.
namespace tarn {

// One remembered place. Its string is the document's full path.
class TJumpInfo : public VString {
public:
    static constexpr std::size_t targetLimit = 255;
    // Kinds of place.
    static constexpr std::int16_t caretPlace = 0;    // a caret in an open topic or text file
    static constexpr std::int16_t listSelection = 1; // a topic selected in a topic list

    // The target (UTF-8) is cut to targetLimit characters, never inside one.
    TJumpInfo(std::string_view file, std::string_view target, std::int16_t kind,
              std::int16_t caret);

    const char* nameOf() const { return "TJumpInfo"; }
    const std::string& file() const { return str(); }
    // The topic name, or "OPENTXTWIN" for a place in a text file.
    const std::string& target() const { return target_; }
    std::int16_t kind() const { return kind_; }
    // The caret position (a line break counts as two); -1 for none.
    std::int16_t caret() const { return caret_; }

private:
    std::string target_;
    std::int16_t kind_;
    std::int16_t caret_;
};

// What Go Back asks of the frame: its document operations and the caret the next opened
// window takes (caretPositionToApply, -1 for none).
class TJumpOpener {
public:
    virtual ~TJumpOpener() = default;
    virtual bool openDocument(const std::string& path, const std::string& topic,
                              std::uint16_t value, bool shellOpenOthers) = 0;
    // baseFile empty: none.
    virtual bool openJumpTarget(const std::string& target, const std::string& baseFile) = 0;
    virtual void setCaretPositionToApply(std::int16_t caret) = 0;
};

class TJumpChain {
public:
    // More entries than this make the next push cut the chain to the most recent ones.
    static constexpr std::size_t cutAbove = 50;
    static constexpr std::size_t keptByCut = 25;

    // Records a place. Nothing is recorded for an empty file name or "Untitled" (exact
    // case), nor when the most recent entry has the same file, the same target (case
    // ignored), kind and caret. Memory shortage shows message 5 and leaves the chain as
    // it was. True when an entry was added.
    bool PushJump(std::string_view file, std::string_view target, std::int16_t kind,
                  std::int16_t caret);

    // Takes the most recent entry off the chain and opens its place, with its caret as
    // caretPositionToApply for that open only (reset to -1 after it): a list selection
    // through openDocument(file, target, 1, shell not allowed), a caret place through
    // openJumpTarget(file "::" target, file when it is a full path, else none). Going back
    // records nothing. False when the chain was empty (the caller refreshes the state of
    // Go Back otherwise).
    bool GoBack(TJumpOpener& opener);

    bool IsChainEmpty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // Oldest first.
    const TJumpInfo& entry(std::size_t index) const { return *entries_[index]; }
    // Deletes every entry (the program ends).
    void clear() { entries_.clear(); }

private:
    std::vector<std::unique_ptr<TJumpInfo>> entries_;
};

} // namespace tarn
