#pragma once

#include "core/messages.h"
#include "platform/dialog_service.h"

#include <string>
#include <vector>

// Records the message boxes a test causes and answers questions with a fixed answer,
// so that a walk over thousands of damaged files can run without a script per file.
namespace tarn::test {

class MessageLog : public DialogService {
public:
    explicit MessageLog(int answer = answerYes)
        : answer_(answer), previous_(setDialogService(this)) {}
    ~MessageLog() override { setDialogService(previous_); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    DialogResult run(const DialogRequest& request) override;

    void setAnswer(int answer) { answer_ = answer; }
    const std::vector<DialogRequest>& requests() const { return requests_; }
    void clear() { requests_.clear(); }
    // The number of each message shown, found by matching the bodies against texts of
    // the string table (0 when none matches).
    std::vector<int> numbers() const;
    // The body of the i-th message, with LF line ends.
    std::string body(std::size_t i) const;

private:
    int answer_;
    DialogService* previous_;
    std::vector<DialogRequest> requests_;
};

// True when body is what formatText(format, ...) could have made: the literal pieces
// of the format appear in it in order, the first at the start.
bool matchesFormat(const std::string& body, const std::string& format);

} // namespace tarn::test
