/*
 * Runs the jump finder over a folder's topics and later writes a new name into the jumps it found.
 * Both passes prefer the text in an open editor to the stored one, because a jump's positions
 * count in the text it was found in. The list from findJumpsToTopic must therefore reach
 * rewriteJumpsToTopic in its order and before those texts change.
 */
#include "jumps/jumps_to_topic.h"

#include "core/paths.h"
#include "folder/folder_document.h"
#include "folder/topic_text_store.h"

#include <span>

namespace tarn {
namespace {

struct FinderContext {
    TIncomingJumpFinder* finder;
    std::string_view topic;
};

// Adapter for the scanner's plain callback: the finder and the topic name come through the untyped
// context, which lives on the caller's stack during the scan.
bool mayLeadHere(const std::uint8_t* bytes, std::size_t n, void* context) {
    auto* seen = static_cast<FinderContext*>(context);
    return seen->finder->mayLeadHere(seen->topic,
                                     std::string_view(reinterpret_cast<const char*>(bytes), n));
}

} // namespace

std::string jumpFolderPath(const TFolderDocument& folder) {
    if (folder.untitled())
        return {};
    std::string path = folder.fileName();
    // A path that cannot be resolved is treated like an untitled folder, by an empty result.
    return resolvePath(path) ? path : std::string();
}

TIncomingJumpFinder jumpFinderFor(const TFolderDocument& folder, std::string topic) {
    std::string path = jumpFolderPath(folder);
    // The same path serves as the topic's folder and the statements' folder, since the folder's
    // own texts are searched.
    return TIncomingJumpFinder(std::move(topic), path, path);
}

bool findJumpsToTopic(TFolderDocument& folder, TIncomingJumpFinder& finder, TOpenTopicTexts* open,
                      std::vector<IncomingJump>& out) {
    TTopicDictionary& topics = folder.topics();
    TFolderTextScanner texts(folder.folderFile(), folder.fileName());
    std::string_view text;
    for (int i = 0; i < topics.listCount(); ++i) {
        const std::string_view name = topics.list()[std::size_t(i)]->name();
        if (const std::string* edited = open ? open->editorText(name) : nullptr) {
            // The editor's text is already in memory, so it goes straight to the full search
            // without the cheap first look.
            finder.find(name, *edited, out);
            continue;
        }
        const TFileSpec& info = *topics.infoAt(i);
        FinderContext context{&finder, name};
        // Negative means the read failed and ends the search, zero rules the topic out, and
        // anything else calls for the full walk. Jumps appended before a failure stay in out.
        const int holds = texts.scan(info, mayLeadHere, &context);
        if (holds < 0)
            return false;
        if (holds == 0)
            continue;
        if (!texts.view(info, text))
            return false;
        finder.find(name, text, out);
    }
    return true;
}

JumpRewriteResult rewriteJumpsToTopic(TFolderDocument& folder,
                                      const std::vector<IncomingJump>& jumps,
                                      std::string_view newName, TOpenTopicTexts* open) {
    JumpRewriteResult result;
    TFolderDocument::RecordBatch batch(folder);
    TFolderTextSequence texts(folder.folderFile(), folder.fileName());
    std::string stored;
    for (std::size_t first = 0; first < jumps.size();) {
        // The jumps of one source topic stand together, in text order.
        std::size_t last = first;
        // A topic's jumps are rewritten in one go: changing the first alone would shift the
        // positions of those after it. For sources A, A, B the first group is [0, 2) and the next
        // starts at 2.
        while (last < jumps.size() && jumps[last].sourceTopic == jumps[first].sourceTopic)
            ++last;
        const std::span<const IncomingJump> group = std::span(jumps).subspan(first, last - first);
        const std::string& topic = group.front().sourceTopic;
        // Advanced here because the continue below skips the rest of the loop body.
        first = last;

        const std::string* edited = open ? open->editorText(topic) : nullptr;
        if (!edited) {
            const TFileSpec* info = folder.topics().infoOf(topic);
            if (!info || !texts.read(*info, stored)) {
                result.ok = false;
                return result;
            }
        }
        const std::string& text = edited ? *edited : stored;
        const std::vector<TextEdit> edits = renameEdits(text, group, newName);
        const int changed = int(edits.size());
        // Three jumps with two edits add 1 here, and 2 to changed once the write has succeeded.
        result.unchanged += int(group.size()) - changed;
        if (changed == 0)
            continue;
        // An open topic is changed through its editor and its stored text is not written here;
        // otherwise the edits are applied to the copy just read.
        const bool written = edited ? open->editInEditor(topic, edits)
                                    : folder.replaceTopicText(topic, applyEdits(text, edits));
        if (!written) {
            result.ok = false;
            return result;
        }
        result.changed += changed;
    }
    return result;
}

} // namespace tarn
