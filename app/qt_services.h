#pragma once

// The Qt side of the platform services for the program's windows.
namespace tarn {

// Registers the message dialogs and installs the Qt dialog service, unless a dialog
// service is installed already (tests install a scripted one first). Safe to call again.
void installQtDialogService();

} // namespace tarn
