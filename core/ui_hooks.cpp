/*
 * Holds the one hook table, created empty on first call.
 */
#include "core/ui_hooks.h"

namespace tarn {

UiHooks& uiHooks() {
    static UiHooks hooks;
    return hooks;
}

} // namespace tarn
