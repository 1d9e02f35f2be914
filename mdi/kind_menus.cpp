/*
 * Keeps one menu slot per child kind in a single table made on first use. The builder has to be
 * set before a menu can load; a loaded menu then serves later windows of its kind until
 * clearKindMenus.
 */
#include "mdi/kind_menus.h"

#include <QMenu>
#include <array>

namespace tarn {
namespace {

struct KindMenuTable {
    std::array<TKindMenu, kindSlotCount> entries;
    MenuBuilder builder;
};

KindMenuTable& table() {
    static KindMenuTable kinds;
    return kinds;
}

bool validKind(int kind) {
    return kind >= 0 && kind < kindSlotCount;
}

} // namespace

void setKindMenuBuilder(MenuBuilder builder) {
    table().builder = std::move(builder);
}

const TKindMenu* kindMenuFor(int kind) {
    // The resource pointer marks a slot as loaded, so a slot holding only accelerators still gives
    // null.
    if (!validKind(kind) || !table().entries[kind].resource)
        return nullptr;
    return &table().entries[kind];
}

void loadKindMenuFor(int kind, std::string_view menuName, int windowPopupPosition) {
    if (!validKind(kind))
        return;
    TKindMenu& slot = table().entries[kind];
    if (!slot.resource && table().builder) {
        if (const MenuResource* menu = findMenuResource(menuName)) {
            slot.popups = table().builder(*menu);
            slot.resource = menu;
            slot.windowPopup = windowPopupPosition >= 0 && windowPopupPosition < slot.popups.size()
                                   ? slot.popups[windowPopupPosition]
                                   : nullptr;
        }
    }
    // Looked up apart from the menu, so a slot gets its accelerators even without a builder.
    if (!slot.accelerators)
        slot.accelerators = findAcceleratorResource(menuName);
}

void clearKindMenus() {
    for (TKindMenu& slot : table().entries) {
        // Deleting leaves dangling pointers in the list, so the slot is reset right after.
        qDeleteAll(slot.popups);
        slot = TKindMenu{};
    }
}

} // namespace tarn
