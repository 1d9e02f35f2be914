// tarn links: every jump a folder's topics hold, with whether its target is there.

#include "cli/cli_support.h"

#include "core/ansi_search.h"
#include "jumps/jump_target.h"
#include "jumps/jumps_to_topic.h"
#include "jumps/statement_parser.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarn::cli {
namespace {

// Longest target openJumpTarget accepts.
constexpr std::size_t targetLimit = 259;

struct Link {
    const char* kind; // topic, reference, folder, file or text
    std::string target;
    bool fileTarget; // a target for openJumpTarget (else a topic of this folder)
};

const char* kindWord(const JumpStatement& statement) {
    switch (statement.keyword) {
    case StatementKeyword::ref:
        return "reference";
    case StatementKeyword::jumpTrn:
        return "folder";
    case StatementKeyword::jumpFile:
        return "file";
    case StatementKeyword::jumpTxt:
        return "text";
    default:
        return "topic";
    }
}

const char* kindWord(LinkTopicKind kind) {
    switch (kind) {
    case LinkTopicKind::jumpTrn:
        return "folder";
    case LinkTopicKind::jumpTxt:
        return "text";
    default:
        return "file";
    }
}

// Checks targets as following them would find them, reading each other folder once.
class TargetChecker {
public:
    TargetChecker(TFolderDocument& folder, std::string folderPath)
        : folder_(folder), folderPath_(std::move(folderPath)), resolver_(folderPath_) {}

    bool topicExists(std::string_view name) { return folder_.topics().findKey(name); }

    // A file target: the file (or folder and topic) is there. Addresses are not checked.
    bool fileTargetExists(std::string_view target) {
        if (target.empty() || target.size() > targetLimit)
            return false; // refused as an invalid statement
        SplitJumpTarget split = splitJumpTarget(target);
        if (isUrl(split.file))
            return true;
        std::string path = resolved(split.file);
        if (path.empty())
            return false;
        if (!isFolderFileName(path) || split.topic.empty())
            return true;
        TFolderDocument* other = folderAt(path);
        return other && other->topics().findKey(split.topic);
    }

private:
    std::string resolved(std::string_view file) { return resolver_.resolved(file); }

    TFolderDocument* folderAt(const std::string& path) {
        if (path == folderPath_)
            return &folder_;
        auto known = folders_.find(path);
        if (known == folders_.end())
            known = folders_.emplace(path, openFolder(path, FileAccess::readOnly)).first;
        return known->second.get();
    }

    TFolderDocument& folder_;
    std::string folderPath_;
    TJumpFileResolver resolver_;
    std::map<std::string, std::unique_ptr<TFolderDocument>> folders_;
};

} // namespace

int runLinks(const Arguments& args) {
    if (args.operands.size() != 1) {
        complain("usage: tarn links FOLDER [--to TOPIC]");
        return exitFailure;
    }
    std::string wanted;
    if (args.toTopic && !topicNameArgument(*args.toTopic, wanted, NameUse::lookUp))
        return exitFailure;
    auto folder = openFolder(args.operands[0], FileAccess::readOnly);
    if (!folder)
        return exitFailure;
    TargetChecker checker(*folder, jumpFolderPath(*folder));
    std::optional<TIncomingJumpFinder> toWanted;
    if (args.toTopic)
        toWanted.emplace(jumpFinderFor(*folder, wanted));

    bool anyMissing = false, anyListed = false;
    OutputText out(args.raw);
    auto report = [&](std::string_view topic, const Link& link) {
        if (toWanted && !toWanted->leadsHere(link.target, link.fileTarget))
            return;
        bool ok = link.fileTarget ? checker.fileTargetExists(link.target)
                                  : checker.topicExists(link.target);
        anyMissing |= !ok;
        anyListed = true;
        out << topic << '\t' << link.kind << '\t' << link.target << (ok ? "\tok\n" : "\tmissing\n");
    };

    // The texts in list order, in one pass through the folder file. A text is looked at
    // in place first: one without a statement opener needs no copy.
    TFolderTextScanner texts(folder->folderFile(), folder->fileName());
    TAnsiTextSearcher opener("[~", true);
    auto holdsOpener = [](const std::uint8_t* bytes, std::size_t n, void* searcher) {
        std::string_view seen(reinterpret_cast<const char*>(bytes), n);
        return static_cast<const TAnsiTextSearcher*>(searcher)->foundIn(seen);
    };
    std::string_view text;
    for (int i = 0; i < folder->topics().listCount(); ++i) {
        const std::string_view name = folder->topics().list()[std::size_t(i)]->name();
        const TFileSpec& info = *folder->topics().infoAt(i);
        LinkTopicKind linkKind = linkTopicKind(name);
        const int holds = texts.scan(info, holdsOpener, &opener);
        if (holds < 0)
            return exitFailure; // the reader has shown its message
        if (holds == 0 && linkKind == LinkTopicKind::none)
            continue;
        if (!texts.view(info, text))
            return exitFailure;
        std::string linkTarget = linkTopicTarget(linkKind, text);
        if (!linkTarget.empty())
            report(name, Link{kindWord(linkKind), linkTarget, true});
        forEachFollowableStatement(text, [&](const JumpStatement& statement) {
            report(name, Link{kindWord(statement), statement.argument,
                              statement.kind != StatementKind::topicJump});
        });
    }
    if (args.toTopic)
        return anyListed ? exitSuccess : exitFailure;
    return anyMissing ? exitFailure : exitSuccess;
}

} // namespace tarn::cli
