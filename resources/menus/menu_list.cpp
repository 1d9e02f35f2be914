/*
 * Gathers the menus and key tables that the find functions search; a resource not entered here
 * cannot be found by name. The lists hold addresses of function-local statics, which are built
 * when a list is first asked for.
 */
#include "resources/menus/menu_list.h"

namespace tarn {

const std::vector<const MenuResource*>& menuResources() {
    static const std::vector<const MenuResource*> menus = {
        &frameMenuResource(),   &textViewMenuResource(), &orgDirMenuResource(),
        &orgEditMenuResource(), &topicPopupResource(),   &folderPopupResource(),
        &toolPopupResource(),   &toolEditPopupResource(),
    };
    return menus;
}

const std::vector<const AcceleratorResource*>& acceleratorResources() {
    static const std::vector<const AcceleratorResource*> tables = {
        &frameAccelerators(),
        &textViewAccelerators(),
        &orgEditAccelerators(),
    };
    return tables;
}

} // namespace tarn
