/*
 * Maps command ids to enabled and checked states, purely from the facts passed in, for the folder
 * menu and for the topic popup. The two functions share no state, but the ids that the popup tests
 * follow the same conditions in both, so a changed condition belongs in both.
 */
#include "folderwin/logic/folder_menu_state.h"

namespace tarn {

std::optional<FolderItemState> folderMenuState(int id, const FolderMenuFacts& f) {
    const bool listed = f.count > 0;
    const bool anySelected = f.selected > 0;
    auto enabledWhen = [](bool on) { return FolderItemState{on, false}; };
    switch (id) {
    case 195:
        return enabledWhen(f.hasFile);
    case 112:
    case 116:
    case 149:
    case 150:
    case 151:
    case 24326:
    case 24327:
    case 24328:
    case 132:
    case 182:
        return enabledWhen(listed);
    case 109:
    case 111:
    case 142:
    case 172:
    case 108:
    case 130:
    case 135:
    case 24321:
    case 147:
    case 148:
    case 117:
        return enabledWhen(anySelected);
    case 110:
    case 260:
        return enabledWhen(f.selected == 1);
    // The sizes overlap: from 9 to 17 both 145 and 144 are enabled, at 8 only 144 and at 18 only
    // 145.
    case 192:
        return enabledWhen(anySelected && f.openAtLastPosition);
    case 145:
        return enabledWhen(f.listFontSize >= 9 && listed);
    case 144:
        return enabledWhen(f.listFontSize < 18 && listed);
    // This pair looks at the first item and the next pair at the last, so selecting both ends
    // disables all four.
    case 137:
    case 139:
        return enabledWhen(f.userOrder && listed && !f.firstSelected);
    case 138:
    case 140:
        return enabledWhen(f.userOrder && listed && !f.lastSelected);
    case 120:
        return enabledWhen(!f.jumpChainEmpty && f.hasFile);
    case 24322:
        return enabledWhen(f.clipboardHasText);
    // From here on the items stay enabled and the fact sets the check mark; 136 is inverted,
    // checked while userOrder is false.
    case 136:
        return FolderItemState{true, !f.userOrder};
    case 146:
        return FolderItemState{true, f.hScroll};
    case 198:
        return FolderItemState{true, f.keepOnTop};
    default:
        return std::nullopt;
    }
}

bool topicPopupItemEnabled(int id, int count, int selected) {
    switch (id) {
    case 24326: // Find...
    case 24328: // Find Next
    case 151:   // Select Topics Containing Text...
        return count > 0;
    case 110: // Rename...
        return selected == 1;
    case 108:   // Open Topic
    case 109:   // Delete
    case 111:   // Print...
    case 117:   // Save As Text...
    case 135:   // Copy Topic Name
    case 24321: // Copy Topic Contents
    case 147:   // Copy ~JUMP Statement
    case 148:   // Copy ~REF Statement
        return selected > 0;
    // Unlike folderMenuState, which returns nothing for an unknown id, the popup enables it.
    default:
        return true;
    }
}

} // namespace tarn
