/*
 * Prints a message through the function that was set, or through printPlainText when none is.
 */
#include "tarnmenu/message_print.h"

#include "print/text_printing.h"

#include <utility>

namespace tarn {
namespace {

// A local static is constructed on first use, so a caller that runs during static initialization
// finds it ready.
std::function<bool(const QString&, const QString&)>& messagePrinter() {
    static std::function<bool(const QString&, const QString&)> printer;
    return printer;
}

} // namespace

void setMessagePrinter(std::function<bool(const QString&, const QString&)> printer) {
    messagePrinter() = std::move(printer);
}

bool printMessageText(const QString& caption, const QString& text) {
    if (messagePrinter())
        return messagePrinter()(caption, text);
    return printPlainText(nullptr, caption, text, true, std::nullopt, 8);
}

} // namespace tarn
