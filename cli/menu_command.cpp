// tarn menu: the TarnMenu a file makes, read and built by the program's TarnMenu reader.

#include "cli/cli_support.h"

#include "tarnmenu/logic/menu_outline.h"
#include "tarnmenu/logic/tarn_menu_file.h"

#include <cstdio>

namespace tarn::cli {

int runMenu(const Arguments& args) {
    if (args.operands.size() != 1) {
        complain("usage: tarn menu FILE");
        return exitFailure;
    }
    const std::string path = folderPath(args.operands[0]);
    // A menu file that the program holds open (its folder window) is read as last saved,
    // as the other reading commands read a folder.
    if (tarnMenuFileInUse(path))
        complainReadingAsLastSaved(path);
    TarnMenuModel model;
    const TarnMenuFileBuild build = buildTarnMenuFromFile(path, model, {}, true);
    if (!build.ok)
        return exitFailure;
    std::fputs(tarnMenuOutline(model).c_str(), stdout);
    return exitSuccess;
}

} // namespace tarn::cli
