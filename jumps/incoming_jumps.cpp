#include "jumps/incoming_jumps.h"

#include "core/paths.h"
#include "core/url.h"
#include "folder/collation.h"
#include "jumps/jump_target.h"
#include "jumps/statement_parser.h"

#include <algorithm>
#include <sys/stat.h>

namespace tarn {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The longest piece of the name without "]": a statement holds the name with each "]"
// escaped, so this piece stands in it unchanged.
std::string searchablePiece(std::string_view name) {
    std::string_view best;
    std::size_t from = 0;
    while (from <= name.size()) {
        std::size_t to = std::min(name.find(']', from), name.size());
        if (to - from > best.size())
            best = name.substr(from, to - from);
        from = to + 1;
    }
    return std::string(best);
}

// Counts lines forward through one text, so that a text's jumps cost one pass.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    int lineAt(std::size_t position) {
        for (; at_ < position && at_ < text_.size(); ++at_)
            if (text_[at_] == '\n')
                ++line_;
        return line_;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// Where the topic part of a file target begins inside its written form: after the
// first "::".
std::size_t topicPartOf(std::string_view written) {
    std::size_t colons = written.find("::");
    return colons == npos ? written.size() : colons + 2;
}

} // namespace

TJumpFileResolver::TJumpFileResolver(const std::string& folderPath) {
    PathParts parts;
    if (!folderPath.empty() && splitPath(folderPath, parts))
        directory_ = "/" + parts.directory + (parts.directory.empty() ? "" : "/");
}

const std::string& TJumpFileResolver::resolved(std::string_view file) {
    auto known = known_.find(file);
    if (known != known_.end())
        return known->second;
    // As following the jump does: the name as written, else with "/" for "\".
    const auto lookUp = [this](std::string_view name) {
        std::string full;
        if (beginsWithDrive(name))
            full = std::string(name);
        else if (!directory_.empty())
            full = directory_ + std::string(name);
        struct stat seen;
        if (!full.empty() && !(resolvePath(full) && ::stat(full.c_str(), &seen) == 0))
            full.clear();
        return full;
    };
    std::string full = lookUp(file);
    if (const std::string slashed = slashedJumpFile(file); full.empty() && !slashed.empty())
        full = lookUp(slashed);
    return known_.emplace(std::string(file), std::move(full)).first->second;
}

TIncomingJumpFinder::TIncomingJumpFinder(std::string topic, std::string topicFolder,
                                         std::string statementsFolder)
    : topic_(std::move(topic)), topicFolder_(std::move(topicFolder)),
      sameFolder_(statementsFolder == topicFolder_), resolver_(statementsFolder),
      name_(searchablePiece(topic_), false) {}

bool TIncomingJumpFinder::mayLeadHere(std::string_view sourceTopic, std::string_view text) const {
    if (linkTopicKind(sourceTopic) != LinkTopicKind::none)
        return true;
    return name_.length() == 0 || name_.foundIn(text);
}

bool TIncomingJumpFinder::leadsHere(std::string_view target, bool fileTarget) {
    if (!fileTarget)
        return sameFolder_ && sameTopicName(target, topic_);
    if (target.empty() || target.size() >= jumpTargetLimit || topicFolder_.empty())
        return false; // refused as invalid when followed, or no file to lead to
    SplitJumpTarget split = splitJumpTarget(target);
    if (!split.hasTopic || isUrl(split.file) || !isFolderFileName(split.file) ||
        !sameTopicName(split.topic, topic_))
        return false;
    return resolver_.resolved(split.file) == topicFolder_;
}

void TIncomingJumpFinder::find(std::string_view sourceTopic, std::string_view text,
                               std::vector<IncomingJump>& out) {
    if (!mayLeadHere(sourceTopic, text))
        return;
    LineCounter lines(text);
    const LinkTopicKind linkKind = linkTopicKind(sourceTopic);
    if (linkKind == LinkTopicKind::jumpFile || linkKind == LinkTopicKind::jumpTrn) {
        const std::string target = linkTopicTarget(linkKind, text);
        if (!target.empty() && leadsHere(target, true)) {
            const std::string_view line = linkTopicTargetLine(text);
            const std::size_t start = std::size_t(line.data() - text.data());
            const std::size_t end = start + line.size();
            IncomingJump jump;
            jump.sourceTopic = std::string(sourceTopic);
            jump.line = lines.lineAt(start);
            jump.start = int(start);
            jump.end = int(end);
            jump.nameStart = int(start + topicPartOf(line));
            jump.nameEnd = int(end);
            jump.written = std::string(line);
            jump.linkTopic = true;
            out.push_back(std::move(jump));
        }
    }
    forEachFollowableStatement(text, [&](const JumpStatement& statement) {
        // A text jump that names a topic of a folder opens that topic like a file jump.
        const bool fileTarget = statement.kind != StatementKind::topicJump;
        if (!leadsHere(statement.argument, fileTarget))
            return;
        const std::size_t argumentStart = std::size_t(statement.argumentStart);
        std::string_view written =
            text.substr(argumentStart, std::size_t(statement.end) - argumentStart);
        std::size_t nameOffset = 0;
        if (fileTarget) {
            nameOffset = topicPartOf(written);
        } else {
            // A topic jump follows what comes after its first "::", when anything does.
            std::size_t colons = written.find("::");
            if (colons != npos && colons + 2 < written.size())
                nameOffset = colons + 2;
        }
        IncomingJump jump;
        jump.sourceTopic = std::string(sourceTopic);
        jump.line = lines.lineAt(std::size_t(statement.start));
        jump.start = statement.start;
        jump.end = statement.end;
        jump.nameStart = int(argumentStart + nameOffset);
        jump.nameEnd = statement.end;
        jump.written = std::string(text.substr(std::size_t(statement.start),
                                               std::size_t(statement.end + 1 - statement.start)));
        out.push_back(std::move(jump));
    });
}

namespace {

// The starts of the statements in text that are followed with a target naming newName
// as written (a topic jump, or a file jump's topic part).
std::vector<int> statementsNaming(std::string_view text, std::string_view newName) {
    std::vector<int> starts;
    forEachFollowableStatement(text, [&](const JumpStatement& statement) {
        std::string_view target = statement.argument;
        if (statement.kind != StatementKind::topicJump) {
            if (target.size() >= jumpTargetLimit)
                return; // refused as invalid when followed
            target = splitJumpTarget(target).topic;
        }
        if (target == newName)
            starts.push_back(statement.start);
    });
    return starts;
}

} // namespace

std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits) {
    std::string out;
    std::size_t grows = 0;
    for (const TextEdit& edit : edits)
        grows += edit.replacement.size();
    out.reserve(text.size() + grows);
    std::size_t from = 0;
    for (const TextEdit& edit : edits) {
        out.append(text.substr(from, std::size_t(edit.start) - from));
        out.append(edit.replacement);
        from = std::size_t(edit.end);
    }
    out.append(text.substr(from));
    return out;
}

std::vector<TextEdit> renameEdits(std::string_view text, std::span<const IncomingJump> jumps,
                                  std::string_view newName) {
    const std::string escaped = EscapeBrackets(newName);
    std::vector<const IncomingJump*> kept;
    for (const IncomingJump& jump : jumps)
        kept.push_back(&jump);
    // Each round drops the statements that would no longer be followed to the new name
    // (the walk reads a bounded way past a statement's start); a dropped one keeps its
    // old name, so the others are checked again.
    for (;;) {
        std::vector<TextEdit> edits;
        std::vector<int> newStarts;
        long shift = 0;
        for (const IncomingJump* jump : kept) {
            TextEdit edit{jump->nameStart, jump->nameEnd,
                          jump->linkTopic ? std::string(newName) : escaped};
            newStarts.push_back(int(jump->start + shift));
            shift += long(edit.replacement.size()) - (edit.end - edit.start);
            edits.push_back(std::move(edit));
        }
        const std::vector<int> followed = statementsNaming(applyEdits(text, edits), newName);
        std::vector<const IncomingJump*> good;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i]->linkTopic ||
                std::binary_search(followed.begin(), followed.end(), newStarts[i]))
                good.push_back(kept[i]);
        if (good.size() == kept.size())
            return edits;
        kept = std::move(good);
    }
}

} // namespace tarn
