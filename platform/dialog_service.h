#pragma once

#include <map>
#include <string>

namespace tarn {

// One request for a modal dialog. Every dialog of the program, from a message box
// to a file dialog, is asked for through this record so that the real windows, the
// tests and the command-line tool can each answer it in their own way.
struct DialogRequest {
    // Resource name or number of the dialog: "ERRORMSG", "INFOMSG", "YESNOMSG",
    // "32514" (input), "32528" (find), "32529" (replace), "OPENFILE", "SAVEFILE", ...
    std::string resource;
    std::string title;
    // Initial contents by control id: texts as UTF-8, check boxes "0"/"1".
    std::map<int, std::string> fields;
    // Screen y wanted for the dialog's top, -1 for the resource's position.
    int requestedTop = -1;
};

struct DialogResult {
    // The dialog's end code: 1 OK, 2 Cancel (also for closing it), 6 Yes, 7 No, ...
    int endCode = 2;
    // Contents by control id when the dialog ended.
    std::map<int, std::string> fields;
};

// The text of a field by control id; empty when the fields have none.
inline std::string dialogField(const std::map<int, std::string>& fields, int id) {
    const auto found = fields.find(id);
    return found == fields.end() ? std::string() : found->second;
}

// "1" or "0", as check boxes travel in dialog fields.
inline std::string checkField(bool on) {
    return on ? "1" : "0";
}

// Whether the check box field id is "1"; false when the fields have none.
inline bool checkFieldOn(const std::map<int, std::string>& fields, int id) {
    return dialogField(fields, id) == "1";
}

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual DialogResult run(const DialogRequest& request) = 0;
};

// Runs the request through the program-wide service; without one installed it ends with
// Cancel (2) and no fields.
DialogResult runDialog(const DialogRequest& request);

// Runs the request through the program-wide service and gives the row chosen in its list
// control: the index the control's field holds when the dialog ended with OK (1), or -1
// when it was cancelled or the index is not one of the rowCount rows.
int runChoiceDialog(const DialogRequest& request, int listControl, int rowCount);

// The program-wide service. Without one installed, every dialog ends with Cancel (2).
DialogService* dialogService();
// Installs a service (not owned) and returns the previous one.
DialogService* setDialogService(DialogService* service);

} // namespace tarn
