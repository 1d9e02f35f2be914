#pragma once

#include "platform/dialog_service.h"

#include <map>
#include <string>

// The controls that the search dialogs (the editors' and the folder window's) share,
// and how their fields are read back from a dialog's answer.
namespace tarn {

inline constexpr int findTextControl = 4089;
inline constexpr int caseSensitiveControl = 4088;
inline constexpr int replaceTextControl = 4087;
inline constexpr int allOccurrencesControl = 4086;
inline constexpr int promptOnReplaceControl = 4085;

// The folder window's Search (1000) and Replace (1001) dialogs add two boxes.
inline constexpr const char* folderFindDialogResource = "1000";
inline constexpr const char* folderReplaceDialogResource = "1001";
inline constexpr int folderSearchContentsControl = 101; // "&Also Search Topic Contents"
inline constexpr int folderStartAtFirstControl = 102;   // "Always start at the first &topic "

using DialogFields = std::map<int, std::string>;

// A text field in the code page, cut to the search record's 254 bytes; false when a
// character would be lost (the real dialog refuses such characters as they are typed).
bool searchTextField(const DialogFields& fields, int id, std::string& out);

struct TSearchSettings;

// A search dialog's request over settings: the search text and the case box and, with
// replace, the replacement and the boxes All Occurrences and Prompt On Replace.
DialogRequest searchDialogRequest(const TSearchSettings& settings, const char* resource,
                                  bool replace);
// Those fields of an answer into settings; false (and settings unchanged) when the
// search text is empty or a text has a character that Windows-1252 cannot hold.
bool readSearchDialogAnswer(const DialogFields& fields, bool replace, TSearchSettings& settings);

} // namespace tarn
