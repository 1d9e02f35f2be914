#pragma once

#include <span>
#include <string_view>

// Descriptions of dialog resources: size, font and controls in dialog units, so that
// the window side builds each dialog from the same numbers.
namespace tarn {

enum class ControlKind {
    ShadedGroup,   // sunken group frame
    ShadeLine,     // horizontal sunken line
    Picture,       // picture button without an action
    Edit,          // edit control
    PushButton,    // push button ending the dialog with its id
    DefaultButton, // the default push button
    Text,          // static text, wrapped at the control's width
};

// Style flags of edit controls.
inline constexpr unsigned editReadOnly = 1;
inline constexpr unsigned editMultiLine = 2;
inline constexpr unsigned editAutoVScroll = 4;
inline constexpr unsigned editVScrollBar = 8;

struct ControlResource {
    int id; // 0 for controls without an id
    ControlKind kind;
    int x, y, width, height;
    const char* text = "";
    unsigned style = 0;
};

struct DialogResource {
    const char* name;
    int number; // 0 for a resource known by its name only
    int width, height;
    const char* fontFace;
    int fontPoints;
    std::span<const ControlResource> controls;
    const char* caption = "";
};

// Control id of the body text of the message dialogs.
inline constexpr int messageBodyId = 101;
// Request field of a message dialog naming the button that is its default (no control).
inline constexpr int messageDefaultButtonField = 9999;
// Picture buttons of the message dialogs.
inline constexpr int questionPictureId = 902;
inline constexpr int errorPictureId = 903;
inline constexpr int informationPictureId = 904;
// The modeless dialog of a replace of all occurrences: its text and its Cancel button.
inline constexpr const char* searchCancelDialogName = "SEARCHREPLCANCEL";
inline constexpr int searchCancelTextId = 101;
inline constexpr int searchCancelButtonId = 2;

// The resource of that name ("ERRORMSG") or number ("4"), or nullptr.
const DialogResource* findDialogResource(std::string_view name);

} // namespace tarn
