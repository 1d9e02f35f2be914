/*
 * Moves the printing options into and out of the dialog's control texts, keyed by control id. One
 * table ties the check boxes to their flags, another lists the numeric edits with their ranges,
 * and valueOf and store tie those ids to the record's fields. The ranges serve the dialog and the
 * printout alike, so changing one alters what is shown, what is accepted and what withinRanges
 * replaces.
 */
#include "print/printing_options_fields.h"

#include "platform/dialog_service.h"

namespace tarn::genprint {
namespace {

struct CheckBox {
    int id;
    std::uint16_t TPrintingOptions::*flag;
};

constexpr CheckBox checkBoxes[] = {
    {underline, &TPrintingOptions::titleUnderlined},
    {bold, &TPrintingOptions::titleBold},
    {italic, &TPrintingOptions::titleItalic},
    {center, &TPrintingOptions::titleCentered},
    {noDateTime, &TPrintingOptions::noContentsDateTime},
    {noHeader, &TPrintingOptions::noPageHeader},
    {noFooter, &TPrintingOptions::noPageFooter},
    {noContents, &TPrintingOptions::noContents},
};

// The default case stands for the bottom margin, so a new numeric control needs its own case here
// and in store; without one it would share that field.
double valueOf(const TPrintingOptions& o, int id) {
    switch (id) {
    case linesBefore:
        return o.linesBeforeTitle;
    case linesAfter:
        return o.linesAfterTitle;
    case keepLines:
        return o.keepLines;
    case spacing:
        return o.spacing;
    case leftMargin:
        return o.leftMargin;
    case rightMargin:
        return o.rightMargin;
    case topMargin:
        return o.topMargin;
    default:
        return o.bottomMargin;
    }
}

// The casts cut off fractions, and a value too large for 16 bits has no defined result, so value
// has to be checked against its range before it comes here.
void store(TPrintingOptions& o, int id, double value) {
    switch (id) {
    case linesBefore:
        o.linesBeforeTitle = std::uint16_t(value);
        break;
    case linesAfter:
        o.linesAfterTitle = std::uint16_t(value);
        break;
    case keepLines:
        o.keepLines = std::uint16_t(value);
        break;
    case spacing:
        o.spacing = std::uint16_t(value);
        break;
    case leftMargin:
        o.leftMargin = float(value);
        break;
    case rightMargin:
        o.rightMargin = float(value);
        break;
    case topMargin:
        o.topMargin = float(value);
        break;
    default:
        o.bottomMargin = float(value);
        break;
    }
}

} // namespace

const std::array<NumericControl, 8>& numericControls() {
    static const std::array<NumericControl, 8> controls = {{
        {linesBefore, "lines before topic title", "Lines before &topic title:", {false, 2, 7}},
        {linesAfter, "lines after topic title", "Lines &after topic title:", {false, 2, 5}},
        {keepLines, "keep lines", "&Keep beginning lines on one page:", {false, 2, 10}},
        {spacing, "spacing in lines", "&Spacing in lines:", {false, 1, 3}},
        {leftMargin, "margin", "&Left margin (inches):", {true, 0.0, 2.0}},
        {rightMargin, "margin", "&Right margin (inches):", {true, 0.0, 2.0}},
        {topMargin, "margin", "T&op margin (inches):", {true, 0.0, 2.0}},
        {bottomMargin, "margin", "Botto&m margin (inches):", {true, 0.0, 2.0}},
    }};
    return controls;
}

std::map<int, std::string> dialogFields(const TPrintingOptions& options) {
    std::map<int, std::string> fields;
    for (const CheckBox& box : checkBoxes)
        fields[box.id] = std::string(1, options.*box.flag ? '1' : '0');
    for (const NumericControl& control : numericControls()) {
        const double value = valueOf(options, control.id);
        fields[control.id] = control.range.contains(value)
                                 ? formatNumericValue(control.range, value).toStdString()
                                 : std::string();
    }
    return fields;
}

// Flags and fields in range are kept. A spacing of 0, for example, must not reach a printout:
// advance would then leave y_ where it is and body lines would print over each other.
TPrintingOptions withinRanges(const TPrintingOptions& options) {
    TPrintingOptions valid = options;
    const TPrintingOptions defaults = TPrintingOptions::defaults();
    for (const NumericControl& control : numericControls())
        if (!control.range.contains(valueOf(options, control.id))) // NaN is in no range
            store(valid, control.id, valueOf(defaults, control.id));
    return valid;
}

// Works on a copy, so a refused entry leaves options untouched, check boxes included. A check box
// missing from fields keeps its flag; one that is present with a text other than "1" clears it.
int readDialogFields(const std::map<int, std::string>& fields, TPrintingOptions& options) {
    TPrintingOptions read = options;
    for (const CheckBox& box : checkBoxes)
        if (const auto found = fields.find(box.id); found != fields.end())
            read.*box.flag = found->second == "1" ? 1 : 0;
    for (const NumericControl& control : numericControls()) {
        const QString text = QString::fromStdString(dialogField(fields, control.id));
        const std::optional<double> value = readNumericValue(control.range, text);
        if (!value)
            return control.id;
        store(read, control.id, *value);
    }
    options = read;
    return 0;
}

} // namespace tarn::genprint
