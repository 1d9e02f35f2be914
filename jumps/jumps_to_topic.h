#pragma once

#include "jumps/incoming_jumps.h"

#include <string>
#include <string_view>
#include <vector>

// Jumps to This Topic over a whole folder document, and carrying a rename along to the
// statements that lead to the renamed topic. The window and `tarn` share both.
namespace tarn {

class TFolderDocument;

// Topic texts that stand in open editors: they are searched as they stand there and
// changed there, as one edit the user can undo, never behind the editor's back.
class TOpenTopicTexts {
public:
    virtual ~TOpenTopicTexts() = default;
    // The text of the topic as its open editor holds it (Windows-1252, CR LF); null
    // when no editor has the topic open.
    virtual const std::string* editorText(std::string_view topic) = 0;
    // Applies the edits (CR LF positions of that text, in text order) as one edit that
    // one Undo takes back. False when the editor refused them.
    virtual bool editInEditor(std::string_view topic, const std::vector<TextEdit>& edits) = 0;
};

// The full, normalised path of the folder's file as jump targets are compared with it;
// empty for an untitled folder.
std::string jumpFolderPath(const TFolderDocument& folder);
// A finder for the jumps of the folder's own texts to its topic.
TIncomingJumpFinder jumpFinderFor(const TFolderDocument& folder, std::string topic);

// Appends every jump in the folder's texts, in list order, that the finder says leads
// to its topic. Texts without the name are looked at in place and never copied. False
// after the reader's message when a text cannot be read.
bool findJumpsToTopic(TFolderDocument& folder, TIncomingJumpFinder& finder, TOpenTopicTexts* open,
                      std::vector<IncomingJump>& out);

struct JumpRewriteResult {
    int changed = 0;   // jumps that now name the new name
    int unchanged = 0; // jumps left as they were (their statement would not be followed)
    bool ok = true;    // false after a message: a text could not be read or written
};

// Rewrites the jumps (found by findJumpsToTopic in this folder's texts, in its order)
// to newName: a text open in an editor through open, every other text into a new
// working file of the folder, which becomes the topic's text only once written. On a
// failure the texts rewritten so far stay rewritten and the rest is left alone.
JumpRewriteResult rewriteJumpsToTopic(TFolderDocument& folder,
                                      const std::vector<IncomingJump>& jumps,
                                      std::string_view newName, TOpenTopicTexts* open);

} // namespace tarn
