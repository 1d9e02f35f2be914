#include "tarnmenu/message_print.h"

#include <utility>

namespace tarn {
namespace {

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
    // The print engine's plain-text printing goes here once it is part of the program;
    // until then printing does nothing and reports success.
    return true;
}

} // namespace tarn
