#pragma once

namespace tarn {

// Makes the "OPENFILE" and "SAVEFILE" requests answerable by the Qt dialog service
// with the toolkit's file dialogs.
void registerFileDialogs();

} // namespace tarn
