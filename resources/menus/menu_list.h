#pragma once

#include "resources/menu_resources.h"

#include <vector>

// Every menu and accelerator table of the program. A new menu is a file of its own in
// this folder defining its function below, and one line in menu_list.cpp.
namespace tarn {

const MenuResource& frameMenuResource();
const AcceleratorResource& frameAccelerators();
const MenuResource& textViewMenuResource();
const AcceleratorResource& textViewAccelerators();
const MenuResource& orgDirMenuResource();
const MenuResource& orgEditMenuResource();
const AcceleratorResource& orgEditAccelerators();
const MenuResource& topicPopupResource();
const MenuResource& folderPopupResource();
// TarnMenu's management commands (the "&TarnMenu..." submenu) and the editor's commands
// (the "&Edit..." submenu at the top of the TarnMenu).
const MenuResource& toolPopupResource();
const MenuResource& toolEditPopupResource();

const std::vector<const MenuResource*>& menuResources();
const std::vector<const AcceleratorResource*>& acceleratorResources();

} // namespace tarn
