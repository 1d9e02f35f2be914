#pragma once

#include "editors/logic/numeric_entry.h"
#include "print/printing_options.h"

#include <array>
#include <map>
#include <string>

// The controls of GENPRINTDLG ("Printing options"), their ranges and names, and the record
// put into and taken out of them by control id.
namespace tarn::genprint {

inline constexpr const char* resource = "GENPRINTDLG";
inline constexpr const char* caption = "Printing options";
inline constexpr int helpContext = 5196;
inline constexpr int helpButton = 998;

inline constexpr int underline = 103;
inline constexpr int bold = 104;
inline constexpr int italic = 105;
inline constexpr int center = 118;
inline constexpr int linesBefore = 106;
inline constexpr int linesAfter = 107;
inline constexpr int keepLines = 108;
inline constexpr int spacing = 109;
inline constexpr int leftMargin = 110;
inline constexpr int rightMargin = 111;
inline constexpr int topMargin = 112;
inline constexpr int bottomMargin = 113;
inline constexpr int noDateTime = 114;
inline constexpr int noHeader = 115;
inline constexpr int noFooter = 116;
inline constexpr int noContents = 117;

// A numeric edit: its control, the name its messages give it, its label and its range.
struct NumericControl {
    int id;
    const char* name;
    const char* label;
    NumericRange range;
};

// The eight numeric edits in the order Ok checks them: 106 to 109, then 110 to 113.
const std::array<NumericControl, 8>& numericControls();

// The record as control texts: check boxes "1"/"0", integers "%d", margins "%4.2f"; a
// value outside its range gives an empty text.
std::map<int, std::string> dialogFields(const TPrintingOptions& options);

// The record with the dialog's fields laid over base; the first numeric control whose
// entry lies outside its range, or 0 when every entry is taken.
int readDialogFields(const std::map<int, std::string>& fields, TPrintingOptions& options);

// The record a printout lays out with: a numeric field outside its range (a damaged
// program state file; a margin that is not a number) has its default instead.
TPrintingOptions withinRanges(const TPrintingOptions& options);

} // namespace tarn::genprint
