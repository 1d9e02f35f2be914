/*
 * Builds the popups and key lists that several menus have in common. Each function returns a new
 * value that the caller puts into its own static resource, so a change here reaches the menus that
 * call the function, while the resulting menus hold no data in common. withKeys joins two key
 * lists in the order given, and that order counts when displayedKey has to choose between keys.
 */
#include "resources/menus/shared_popups.h"

namespace tarn {

MenuItemResource textFilePopup() {
    return menuPopup("Text &File...", {menuCommand(114), menuCommand(113)});
}

// The folder menu does not call this: its longer Options popup repeats these six commands, so a
// change here must be made there as well.
MenuItemResource optionsPopup() {
    return menuPopup("&Options",
                     {menuCommand(190), menuCommand(196), menuCommand(197), menuSeparator(),
                      menuCommand(193), menuCommand(194), menuCommand(198)});
}

MenuItemResource windowPopup() {
    return menuPopup("&Window",
                     {menuCommand(24336), menuCommand(212), menuCommand(24337), menuCommand(24335),
                      menuSeparator(), menuCommand(24338), menuCommand(210), menuCommand(211),
                      menuSeparator(), menuCommand(214), menuCommand(213)});
}

MenuItemResource helpPopup() {
    return menuPopup("&Help", {menuCommand(230), menuCommand(241), menuCommand(236),
                               menuCommand(235), menuCommand(237), menuCommand(234),
                               menuCommand(231), menuSeparator(), menuCommand(233)});
}

// Where a command has two keys, displayedKey picks the one with a letter: 24321 shows Ctrl+C and
// not Ctrl+Insert, as Insert is neither letter nor digit.
std::vector<AcceleratorEntry> editorKeys() {
    return {
        // The edit control carries these four out itself while it has the focus; listed so
        // that the menus name them, and that they work from anywhere in the window.
        {Qt::CTRL | Qt::Key_X, 24320},
        {Qt::CTRL | Qt::Key_C, 24321},
        {Qt::CTRL | Qt::Key_V, 24322},
        {Qt::CTRL | Qt::Key_Z, 24325},
        {Qt::ALT | Qt::Key_M, 250},
        {Qt::CTRL | Qt::Key_O, 102},
        {Qt::SHIFT | Qt::Key_Delete, 24320},
        {Qt::CTRL | Qt::Key_Insert, 24321},
        {Qt::SHIFT | Qt::Key_Insert, 24322},
        {Qt::ALT | Qt::Key_Backspace, 24325},
        {Qt::Key_F3, 24328},
        {Qt::CTRL | Qt::Key_F, 24326},
        {Qt::CTRL | Qt::Key_S, 24333},
        {Qt::CTRL | Qt::Key_W, 130},
        {Qt::CTRL | Qt::Key_P, 112},
        {Qt::CTRL | Qt::Key_T, 113},
        {Qt::Key_F11, 24338},
        {Qt::Key_F10, 210},
        {Qt::Key_F4, 134},
        {Qt::Key_F5, 133},
        {Qt::Key_F6, 142},
        {Qt::CTRL | Qt::Key_N, 101},
        {Qt::Key_F7, 143},
        {Qt::CTRL | Qt::Key_A, 132},
    };
}

// first is taken by value, so the caller's list is not altered by the insertion, and a temporary
// can be moved in and out without copying its entries.
std::vector<AcceleratorEntry> withKeys(std::vector<AcceleratorEntry> first,
                                       const std::vector<AcceleratorEntry>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

} // namespace tarn
