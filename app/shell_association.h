#pragma once

#include <string>

namespace tarn {

class TRegistrationStore;

// The program's document class in the registration store.
inline constexpr const char* documentClassName = "TarnFolders";

// Brings the registration of folder files (".trn") up to date for the program at
// programPath: when the open command is missing or names another program, when the DDE
// entry is not "NoDdeAction(2)", or when ".trn" belongs to another class (unless
// DontGrabTRNExtension is Y), every entry is written. True when nothing was missing
// or all entries were written; *changed tells whether anything was written.
bool updateRegistration(TRegistrationStore& store, const std::string& programPath,
                        bool* changed = nullptr);

// So that a file manager opens folder files with this program: the desktop entry and the
// MIME type for *.trn in the user's data directory ($XDG_DATA_HOME, else
// ~/.local/share), made from the shipped files in dataDirectory ("desktop/...") with the
// program's path in its Exec line. Written only when missing or different; the desktop's
// database tools then run, when they exist. With DontGrabTRNExtension Y the ".trn"
// association is left alone: the entry names no MIME type and the type is not written.
// Nothing is written when the program is installed with its desktop entry and MIME type
// registered for every user (a package: <prefix>/share/applications holds the entry and
// the MIME database of <prefix>/share/mime knows the type). True when the files are in
// place. The frame calls it for an installed program only.
bool installDesktopEntry(const std::string& programPath, const std::string& dataDirectory);

// The registration store's answer for an extension's class (".HPJ"), for the settings'
// start-up bookkeeping.
bool extensionHasClass(const std::string& extension);

// The Exec value that starts programPath with one file argument: the path quoted when
// it holds characters the desktop entry format reserves.
std::string desktopExecLine(const std::string& programPath);

} // namespace tarn
