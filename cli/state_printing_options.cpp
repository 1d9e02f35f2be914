// The printing options of the program state file, for tarn print: those of a whole,
// recognised file, read by the program's own reader (older versions bring the defaults,
// as they do at the program's start).
#include "cli/cli_support.h"

#include "app/logic/program_state_file.h"
#include "app/logic/startup_names.h"
#include "core/general_options.h"

namespace tarn::cli {

void loadStatePrintingOptions() {
    const StateFileReading reading = readProgramStateFile(stateFilePath());
    if (reading.status != StateFileStatus::read)
        return;
    const GeneralOptions& stored = reading.state.block.options;
    generalOptions().printingOptions = stored.printingOptions;
    generalOptions().useLongDateFormat = stored.useLongDateFormat;
}

} // namespace tarn::cli
