#pragma once

#include "platform/dialog_service.h"

#include <cstdio>

namespace tarn {

// The non-interactive dialogs of the command-line tool: message boxes are written to
// standard error as "title: body" (line ends as LF); questions are answered No, or Yes
// when made with yes = true; every other dialog is cancelled.
class ConsoleDialogService : public DialogService {
public:
    explicit ConsoleDialogService(bool yes = false, std::FILE* output = stderr)
        : answerYes(yes), output(output) {}
    DialogResult run(const DialogRequest& request) override;

private:
    bool answerYes;
    std::FILE* output;
};

} // namespace tarn
