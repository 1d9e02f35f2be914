/*
 * Describes four dialogs as constant tables, one array of controls for each and a list that ties
 * it to a name, number, size and font. Lookup scans that list and returns a pointer into it, valid
 * for the whole run.
 */
#include "resources/dialog_resources.h"

#include <string>

namespace tarn {
namespace {

constexpr unsigned messageEdit = editReadOnly | editMultiLine | editAutoVScroll | editVScrollBar;

// Sizes of the buttons, pictures and frames are ours; the positions and sizes of the
// edit controls and the button positions are the resources' own.
constexpr ControlResource errorControls[] = {
    {0, ControlKind::ShadedGroup, 4, 4, 189, 84},
    {errorPictureId, ControlKind::Picture, 9, 12, 24, 24},
    {messageBodyId, ControlKind::Edit, 39, 12, 146, 71, "", messageEdit},
    {0, ControlKind::ShadeLine, 4, 92, 189, 2},
    {1, ControlKind::DefaultButton, 80, 98, 37, 22, "OK"},
};

constexpr ControlResource infoControls[] = {
    {informationPictureId, ControlKind::Picture, 9, 11, 24, 24},
    {messageBodyId, ControlKind::Edit, 39, 11, 146, 53, "", messageEdit},
    {1, ControlKind::DefaultButton, 81, 83, 37, 22, "OK"},
};

constexpr ControlResource questionControls[] = {
    {questionPictureId, ControlKind::Picture, 9, 11, 24, 24},
    {messageBodyId, ControlKind::Edit, 39, 11, 146, 53, "", messageEdit},
    {6, ControlKind::DefaultButton, 31, 83, 37, 22, "&Yes"},
    {7, ControlKind::PushButton, 81, 83, 37, 22, "&No"},
    {2, ControlKind::PushButton, 130, 83, 37, 22, "&Cancel"},
};

constexpr ControlResource searchCancelControls[] = {
    {searchCancelTextId, ControlKind::Text, 10, 8, 140, 20,
     "Press 'Cancel' to stop the search/replace operation at any time."},
    {searchCancelButtonId, ControlKind::DefaultButton, 61, 34, 37, 22, "Cancel"},
};

// Each entry's span only refers to its control array above, so those arrays must keep static
// storage.
constexpr DialogResource dialogResources[] = {
    {"ERRORMSG", 4, 197, 125, "Arial", 8, errorControls},
    {"INFOMSG", 9, 197, 112, "Arial", 8, infoControls},
    {"YESNOMSG", 18, 197, 112, "Arial", 8, questionControls},
    {searchCancelDialogName, 0, 160, 62, "Arial", 8, searchCancelControls, "Search/Replace"},
};

} // namespace

const DialogResource* findDialogResource(std::string_view name) {
    // Numbers are matched as decimal text: "4" finds ERRORMSG, but "04" finds nothing. The test
    // for 0 keeps "0" from matching a resource that has only a name. Names are compared exactly,
    // including case.
    for (const DialogResource& resource : dialogResources)
        if (name == resource.name ||
            (resource.number != 0 && name == std::to_string(resource.number)))
            return &resource;
    return nullptr;
}

} // namespace tarn
