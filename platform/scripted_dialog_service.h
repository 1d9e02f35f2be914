#pragma once

#include "platform/dialog_service.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarn {

// One expected dialog and the answer to give it.
struct ScriptedAnswer {
    // Resource the request must name ("ERRORMSG", "32514", ...); empty accepts any.
    std::string resource;
    int endCode = 1;
    // Fields the dialog ends with, laid over the request's own fields.
    std::map<int, std::string> fields;
    // When not empty, the body (field 101) must contain this text.
    std::string bodyContains;
    // When set, the request must satisfy it as well.
    std::function<bool(const DialogRequest&)> matches;
};

// An answer with the end code; when bodyContains is given, the body must contain it.
ScriptedAnswer scriptedAnswer(const std::string& resource, int endCode,
                              const std::string& bodyContains = {});

// Answers dialogs from a queue for tests. Every request is recorded; a request that
// comes when the queue is empty, or that does not match the answer at the head of the
// queue, is recorded as a failure (the unmatched answer stays queued) and ends with
// Cancel (2).
class ScriptedDialogService : public DialogService {
public:
    ScriptedDialogService& expect(ScriptedAnswer answer);
    ScriptedDialogService& expect(const std::string& resource, int endCode,
                                  std::map<int, std::string> fields = {});

    DialogResult run(const DialogRequest& request) override;

    const std::vector<DialogRequest>& requests() const { return received; }
    const std::vector<std::string>& failures() const { return failed; }
    std::size_t pendingAnswers() const { return queue.size(); }
    // No failure so far and every answer used.
    bool satisfied() const { return failed.empty() && queue.empty(); }
    // The failures and the answers left over, one a line; empty when satisfied().
    std::string report() const;

    // Called with each failure as it happens, so a test framework can fail at once.
    void setFailureHandler(std::function<void(const std::string&)> handler);
    // Forgets the queue, the requests and the failures.
    void reset();

private:
    void fail(const std::string& message);

    std::deque<ScriptedAnswer> queue;
    std::vector<DialogRequest> received;
    std::vector<std::string> failed;
    std::function<void(const std::string&)> onFailure;
};

// Answers every dialog with Cancel without showing it: for work that reports what it
// finds in its own way (a scan of damaged files, a journal that could not be written).
class SilentDialogService : public DialogService {
public:
    DialogResult run(const DialogRequest&) override { return {}; }
};

// Installs a dialog service for the scope and puts the previous one back.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService* service) : previous(setDialogService(service)) {}
    ~ScopedDialogService() { setDialogService(previous); }
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* previous;
};

} // namespace tarn
