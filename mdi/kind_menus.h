#pragma once

#include "resources/menu_resources.h"

#include <QList>
#include <functional>

class QMenu;

// The per-kind menu table: for each child kind, its menu (the popups of the menu bar),
// its Window popup and its accelerator table. Slots are filled by the first window of a
// kind and live until the frame is destroyed. The frame builds the menus (it owns the
// one action per command id), so it installs the builder.
namespace tarn {

inline constexpr int kindSlotCount = 16;

struct TKindMenu {
    const MenuResource* resource = nullptr;
    QList<QMenu*> popups;
    QMenu* windowPopup = nullptr;
    const AcceleratorResource* accelerators = nullptr; // null: the frame's table stays
};

using MenuBuilder = std::function<QList<QMenu*>(const MenuResource& menu)>;

// Installed by the frame; without one no menu can be loaded (slots stay empty).
void setKindMenuBuilder(MenuBuilder builder);
// The slot of a kind, or null for a kind outside 0..15 or not loaded.
const TKindMenu* kindMenuFor(int kind);
// The loadKindMenu step: fills an empty slot from the resources.
void loadKindMenuFor(int kind, std::string_view menuName, int windowPopupPosition);
// Destroys the loaded menus and empties every slot (the frame's destructor).
void clearKindMenus();

} // namespace tarn
