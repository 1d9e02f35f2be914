#pragma once

#include <functional>

class QDialog;

namespace tarn {

struct DialogResource;

// Builds the controls of a dialog resource on dialog: the user's font (at least the
// resource's size), the resource's fixed size in dialog units of that font, each control
// at its place with its id. A push button calls pressed with its id; the default button
// is the dialog's default and takes the focus.
void buildResourceControls(QDialog& dialog, const DialogResource& resource,
                           const std::function<void(int id)>& pressed);

} // namespace tarn
