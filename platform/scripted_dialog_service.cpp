/*
 * Plays a queue of prepared answers against dialog requests, in the order they were queued. A run
 * logs the request and compares it with the front answer; a match consumes that answer, while a
 * mismatch is logged as a failure and leaves it in place, so the next request is measured against
 * the same answer. Whatever remains in the queue appears in the report as unused.
 */
#include "platform/scripted_dialog_service.h"

#include <utility>

namespace tarn {
namespace {

constexpr int bodyField = 101;

std::string describe(const DialogRequest& request) {
    std::string text = "dialog " + request.resource + " (title \"" + request.title + "\"";
    auto body = request.fields.find(bodyField);
    if (body != request.fields.end())
        text += ", body \"" + body->second + "\"";
    return text + ")";
}

std::string describe(const ScriptedAnswer& answer) {
    std::string text = "answer " + std::to_string(answer.endCode) + " for " +
                       (answer.resource.empty() ? std::string("any dialog") : answer.resource);
    if (!answer.bodyContains.empty())
        text += " with body containing \"" + answer.bodyContains + "\"";
    return text;
}

// Why request does not fit answer, or empty when it does.
std::string mismatch(const ScriptedAnswer& answer, const DialogRequest& request) {
    if (!answer.resource.empty() && answer.resource != request.resource)
        return "expected " + answer.resource;
    if (!answer.bodyContains.empty()) {
        auto body = request.fields.find(bodyField);
        // A request with no body field at all is a mismatch as well, not a pass.
        if (body == request.fields.end() ||
            body->second.find(answer.bodyContains) == std::string::npos)
            return "expected a body containing \"" + answer.bodyContains + "\"";
    }
    // The predicate is called only after the resource and body tests have passed, so it may rely
    // on both.
    if (answer.matches && !answer.matches(request))
        return "the request does not satisfy the answer's predicate";
    return {};
}

} // namespace

ScriptedAnswer scriptedAnswer(const std::string& resource, int endCode,
                              const std::string& bodyContains) {
    ScriptedAnswer answer;
    answer.resource = resource;
    answer.endCode = endCode;
    answer.bodyContains = bodyContains;
    return answer;
}

ScriptedDialogService& ScriptedDialogService::expect(ScriptedAnswer answer) {
    queue.push_back(std::move(answer));
    return *this;
}

ScriptedDialogService& ScriptedDialogService::expect(const std::string& resource, int endCode,
                                                     std::map<int, std::string> fields) {
    ScriptedAnswer answer;
    answer.resource = resource;
    answer.endCode = endCode;
    answer.fields = std::move(fields);
    return expect(std::move(answer));
}

DialogResult ScriptedDialogService::run(const DialogRequest& request) {
    received.push_back(request);
    DialogResult result;
    if (queue.empty()) {
        fail("unexpected " + describe(request));
        return result;
    }
    // This is a reference into the queue, so the entry may be popped only after its code and
    // fields are copied out.
    const ScriptedAnswer& answer = queue.front();
    if (std::string why = mismatch(answer, request); !why.empty()) {
        fail("unmatched " + describe(request) + ": " + why);
        return result;
    }
    result.endCode = answer.endCode;
    result.fields = request.fields;
    // The answer's fields win and the others pass through: a request with 101 = a and 7 = x,
    // answered with 7 = y, ends with 101 = a and 7 = y.
    for (const auto& [id, value] : answer.fields)
        result.fields[id] = value;
    queue.pop_front();
    return result;
}

std::string ScriptedDialogService::report() const {
    std::string text;
    for (const std::string& failure : failed)
        text += failure + "\n";
    for (const ScriptedAnswer& answer : queue)
        text += "unused " + describe(answer) + "\n";
    return text;
}

void ScriptedDialogService::setFailureHandler(std::function<void(const std::string&)> handler) {
    onFailure = std::move(handler);
}

void ScriptedDialogService::reset() {
    // The failure handler is not cleared and goes on receiving failures after a reset.
    queue.clear();
    received.clear();
    failed.clear();
}

void ScriptedDialogService::fail(const std::string& message) {
    // Recorded before the handler runs, so the failure is kept even if the handler throws.
    failed.push_back(message);
    if (onFailure)
        onFailure(message);
}

} // namespace tarn
