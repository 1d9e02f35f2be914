// tarn print: a folder's topics, or the list of its topics, into a PDF file through the
// program's print engine, without a display.
#include "cli/cli_support.h"

#include "core/ansi_text.h"
#include "platform/dialog_service.h"
#include "print/print_services.h"
#include "print/qt/qt_printer_device.h"
#include "print/topic_printing.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace tarn::cli {

// Declared outside the unnamed namespace below: inside it the name would have internal linkage and
// belong to this source file alone.
void loadStatePrintingOptions();

namespace {

// The print dialog answered with the page range of the command line; every other dialog
// goes to the tool's own service.
class PrintDialogAnswer : public DialogService {
public:
    // Neither service is owned. rest may be null, and then the other dialogs get an empty result.
    PrintDialogAnswer(DialogService* rest, int from, int to) : rest_(rest), from_(from), to_(to) {}
    DialogResult run(const DialogRequest& request) override {
        if (request.resource != printdialog::resource)
            return rest_ ? rest_->run(request) : DialogResult{};
        DialogResult result;
        result.endCode = 1;
        // The fields carry text. Without a page range both numbers are -1 and are passed on as
        // such.
        result.fields[printdialog::fromPageField] = std::to_string(from_);
        result.fields[printdialog::toPageField] = std::to_string(to_);
        return result;
    }

private:
    DialogService* rest_;
    int from_, to_;
};

// A page number option: 1 to 9,999.
bool pageArgument(const std::optional<std::string>& text, const char* option, int& page) {
    // -1 stands for an option that was not given; runPrint relies on it to tell whether both ends
    // of the range are there.
    page = -1;
    if (!text)
        return true;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    // The end pointer catches trailing characters, as in "12a". A number too large for long is
    // clamped by strtol and then fails the range check, which also keeps the value within int for
    // the cast below.
    if (text->empty() || *end != '\0' || value < printdialog::minPage ||
        value > printdialog::maxPage) {
        complain(std::string(option) + " needs a page number from 1 to 9999");
        return false;
    }
    page = int(value);
    return true;
}

} // namespace

int runPrint(const Arguments& args) {
    if (args.operands.empty() || !args.output || args.output->empty()) {
        complain("usage: tarn print FOLDER -o OUT.pdf [--title T] [--page-break] "
                 "[--from N --to M] [--list] [TOPIC ...]");
        return exitFailure;
    }
    int from = -1, to = -1;
    // The --to option arrives in toTopic, the field that tarn links reads as a topic name; here it
    // must be a page number.
    if (!pageArgument(args.from, "--from", from) || !pageArgument(args.toTopic, "--to", to))
        return exitFailure;
    // The first test is true when just one end is given. With neither, both are -1 and pass; 5 and
    // 3 fail the second test.
    if ((from == -1) != (to == -1) || from > to) {
        complain("--from and --to go together, the first page not after the last");
        return exitFailure;
    }
    std::unique_ptr<TFolderDocument> folder = openFolder(args.operands[0], FileAccess::readOnly);
    if (!folder)
        return exitFailure;
    std::vector<int> indices;
    if (!namedTopicIndexes(*folder, args, 1, indices))
        return exitFailure;

    // Fonts and the PDF writer need a Gui application; the offscreen platform needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "tarn";
    static char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    loadStatePrintingOptions();
    PrintDialogAnswer answer(dialogService(), from, to);
    // The former service is kept to be put back at the end, because answer is a local object.
    DialogService* console = setDialogService(&answer);
    const QString output = QString::fromStdString(*args.output);
    // The hook holds output by reference, so it must not be called after this function returns.
    printHooks().openPrinter = [&output]() -> std::unique_ptr<TPrinterDevice> {
        return TQtPrinterDevice::forPdfFile(output);
    };
    const TopicPrintJob job = folderPrintJob(*folder, nullptr);
    bool printed = false;
    if (args.list) {
        printed = printTopicList(*folder, job);
    } else {
        TopicPrintChoice choice;
        choice.title = args.title ? utf8ToAnsi(*args.title) : proposedPrintTitle(*folder);
        // The option can only add page breaks: a folder whose header asks for them gets them
        // without it.
        choice.pageBreak = args.pageBreak || folder->header().printPageBreak != 0;
        if (indices.empty())
            indices = printableTopics(*folder);
        // A single topic is printed without the choice, so neither title nor page break is passed
        // on, even when it is the folder's only printable topic.
        printed = printTopicsWith(*folder, indices, indices.size() == 1 ? nullptr : &choice, job);
    }
    // Both must be undone before output and answer go out of scope. The hooks return to their
    // defaults, not to earlier values.
    printHooks() = PrintHooks{};
    setDialogService(console);
    return printed ? exitSuccess : exitFailure;
}

} // namespace tarn::cli
