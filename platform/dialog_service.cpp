/*
 * Keeps one program-wide dialog service pointer and sends dialog requests through it. The pointer
 * is not owned here, so whoever installs a service must take it out again before destroying it.
 */
#include "platform/dialog_service.h"

#include <stdexcept>
#include <string>

namespace tarn {
namespace {
DialogService* installed = nullptr;
}

DialogService* dialogService() {
    return installed;
}

DialogService* setDialogService(DialogService* service) {
    DialogService* previous = installed;
    installed = service;
    return previous;
}

DialogResult runDialog(const DialogRequest& request) {
    DialogService* service = dialogService();
    return service ? service->run(request) : DialogResult{};
}

int runChoiceDialog(const DialogRequest& request, int listControl, int rowCount) {
    const DialogResult result = runDialog(request);
    if (result.endCode != 1)
        return -1;
    auto chosen = result.fields.find(listControl);
    if (chosen == result.fields.end())
        return -1;
    try {
        // stoi throws for text without a leading number and for one outside int's range. With
        // rowCount 5, "4" gives 4 and "5" gives -1.
        const int index = std::stoi(chosen->second);
        return index >= 0 && index < rowCount ? index : -1;
    } catch (const std::exception&) {
        return -1; // not a number
    }
}

} // namespace tarn
