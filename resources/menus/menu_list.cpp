#include "resources/menus/menu_list.h"

namespace tarn {

const std::vector<const MenuResource*>& menuResources() {
    static const std::vector<const MenuResource*> menus = {
        &frameMenuResource(),
        &textViewMenuResource(),
    };
    return menus;
}

const std::vector<const AcceleratorResource*>& acceleratorResources() {
    static const std::vector<const AcceleratorResource*> tables = {
        &frameAccelerators(),
        &textViewAccelerators(),
    };
    return tables;
}

} // namespace tarn
