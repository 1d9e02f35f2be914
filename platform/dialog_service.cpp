#include "platform/dialog_service.h"

namespace tarn {
namespace {
DialogService* installed = nullptr;
}

DialogService* dialogService() { return installed; }

DialogService* setDialogService(DialogService* service) {
    DialogService* previous = installed;
    installed = service;
    return previous;
}

} // namespace tarn
