#pragma once

#include "core/ansi_search.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The statements that lead to one topic: found with the same walk that following a
// statement uses (forEachFollowableStatement), so a statement the walk would not follow
// is never listed or changed; and the rewriting of the topic's name inside them when
// the topic is renamed.
namespace tarn {

// Where file parts of jump targets lead: the full, normalised path of what exists there,
// relative names taken from the directory of the folder that holds the statements.
// Each name is looked up once.
class TJumpFileResolver {
public:
    // folderPath: full path of the folder file holding the statements; empty for an
    // untitled folder (relative names then lead nowhere).
    explicit TJumpFileResolver(const std::string& folderPath);

    // Empty when nothing has the name or it cannot be made absolute.
    const std::string& resolved(std::string_view file);

private:
    std::string directory_; // ends in "/"; empty: relative names are not resolved
    std::map<std::string, std::string, std::less<>> known_;
};

// One statement, or a link topic's target line, that leads to the topic looked for.
struct IncomingJump {
    std::string sourceTopic; // the topic whose text holds it (Windows-1252)
    int line = 0;            // 1-based line of the text
    int start = 0;           // the statement's "[" (a link topic: its target line's start)
    int end = 0;             // the statement's "]" (a link topic: the target line's end)
    int nameStart = 0;       // the topic name as written in it, [nameStart, nameEnd)
    int nameEnd = 0;
    std::string written;    // the statement as written, "[" to "]" (a link topic: its target line)
    bool linkTopic = false; // the source is a link topic whose target leads here
    bool inStatement() const { return !linkTopic; }
};

// Finds the jumps to one topic in the texts of one folder (the topic's own folder, or
// another folder whose [~JUMPTRN statements may name it).
class TIncomingJumpFinder {
public:
    // topic: the name looked for (Windows-1252); topicFolder: the full, normalised path
    // of its folder file (empty when untitled); statementsFolder: the same for the
    // folder whose texts are searched.
    TIncomingJumpFinder(std::string topic, std::string topicFolder, std::string statementsFolder);

    // False when the text cannot hold a jump to the topic: it holds no statement opener
    // and no form of the name. A cheap first look, so that most texts are never walked.
    bool mayLeadHere(std::string_view sourceTopic, std::string_view text) const;
    // Appends the jumps in the text of sourceTopic that lead to the topic, in text order.
    void find(std::string_view sourceTopic, std::string_view text, std::vector<IncomingJump>& out);

    // The target (as a statement's argument or a link topic's line gives it, unescaped)
    // leads to the topic. fileTarget: a file, "::" and a topic; else a topic name of the
    // statements' folder.
    bool leadsHere(std::string_view target, bool fileTarget);

    const std::string& topic() const { return topic_; }

private:
    std::string topic_;
    std::string topicFolder_;
    bool sameFolder_;
    TJumpFileResolver resolver_;
    TAnsiTextSearcher name_; // the name up to its first "]", ignoring case
};

// One replacement in a text: [start, end) becomes replacement.
struct TextEdit {
    int start = 0;
    int end = 0;
    std::string replacement;
};

// The edits that put newName, escaped as its statement needs, in place of the topic
// name of each jump (found by TIncomingJumpFinder::find in this very text, in text
// order). A jump whose rewritten form would no longer lead to newName (its statement
// grows past what the walk reads) gets no edit and keeps its old name.
std::vector<TextEdit> renameEdits(std::string_view text, std::span<const IncomingJump> jumps,
                                  std::string_view newName);
// The text with the edits (in text order, not overlapping) applied.
std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits);

} // namespace tarn
