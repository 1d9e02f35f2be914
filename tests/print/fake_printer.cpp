/*
 * Replaces the printer, the print status and the dialogs with objects that record what the print
 * code does. FakePrinting puts factories into printHooks(); each device they make writes to the
 * same FakeJob, and each status reports to the FakePrinting itself. Results preset in the job make
 * single steps fail, and a chosen pump cancels. The destructor puts the former hooks and dialog
 * service back and fails the test if expected dialogs did not appear.
 */
#include "tests/print/fake_printer.h"

#include <gtest/gtest.h>

namespace tarn::test {

std::vector<DrawnText> FakeJob::onPage(int page) const {
    std::vector<DrawnText> texts;
    for (const DrawnText& text : drawn)
        if (text.page == page)
            texts.push_back(text);
    return texts;
}

// The pointer leads into drawn and goes stale when more text is drawn or the job is reset. The
// whole text must match.
const DrawnText* FakeJob::find(const QString& text) const {
    for (const DrawnText& drawnText : drawn)
        if (drawnText.text == text)
            return &drawnText;
    return nullptr;
}

std::string FakeJob::dump() const {
    std::string out;
    for (const DrawnText& text : drawn)
        out += std::to_string(text.page) + ":" + std::to_string(text.y) + ":" +
               text.text.toStdString() + "\n";
    return out;
}

int FakePrinterDevice::startDoc(const QString& name) {
    job_.documentName = name;
    // A successful startDoc already opens page 1, so the first startPage call moves on to page 2.
    // drawText files its text under this count.
    if (job_.startDocResult >= 0)
        job_.pagesStarted = 1;
    return job_.startDocResult;
}

int FakePrinterDevice::startPage() {
    ++job_.pagesStarted;
    return 0;
}

int FakePrinterDevice::endPage() {
    ++job_.pagesEnded;
    // pagesEnded is at least 1 here, so a failingEndPage of 0 matches no page.
    return job_.pagesEnded == job_.failingEndPage ? job_.endPageResult : 0;
}

int FakePrinterDevice::endDoc() {
    job_.ended = true;
    return 0;
}

bool FakePrinterDevice::createFont(int slot, const PrintFont& font) {
    // Courier New still succeeds, so the fallback to the default font can be tested.
    if (job_.fontsFail && font.face != QStringLiteral("Courier New"))
        return false;
    job_.fonts[std::size_t(slot)] = font;
    return true;
}

int FakePrinterDevice::textWidth(QStringView text, int tabWidth) const {
    // Also keeps the division below from dividing by zero. With the default of 80, a tab at x 30
    // moves to 80 and a tab at 80 moves to 160.
    if (tabWidth <= 0)
        tabWidth = 8 * charWidth;
    int x = 0;
    for (QChar c : text)
        x = c == u'\t' ? (x / tabWidth + 1) * tabWidth : x + charWidth;
    return x;
}

void FakePrinterDevice::drawText(int x, int y, QStringView text, int) {
    job_.drawn.push_back({job_.pagesStarted, x, y, text.toString(), slot_});
}

namespace {

class FakeStatus : public TPrintStatus {
public:
    explicit FakeStatus(FakePrinting& printing) : printing_(printing) {}
    void show(const QString& printerText) override { printing_.printerText = printerText; }
    void setText(const QString& text) override { printing_.statusTexts.push_back(text); }
    void pump() override {
        // The count rises before the comparison, so 3 cancels during the third pump and 0 does not
        // cancel. It runs on across printouts.
        if (++printing_.pumps == printing_.cancelAtPump)
            printCancelled = true;
    }
    void close() override { printing_.statusClosed = true; }

private:
    FakePrinting& printing_;
};

} // namespace

// dialogs is declared before previousDialogs, so it is already constructed when its address is
// passed on. The hooks capture this, so they must not outlive the object.
FakePrinting::FakePrinting()
    : previousDialogs(setDialogService(&dialogs)), previousHooks(printHooks()) {
    dialogs.setFailureHandler([](const std::string& failure) { ADD_FAILURE() << failure; });
    printHooks().openPrinter = [this] { return std::make_unique<FakePrinterDevice>(job); };
    printHooks().makeStatus = [this](QObject*) { return std::make_unique<FakeStatus>(*this); };
}

FakePrinting::~FakePrinting() {
    printHooks() = previousHooks;
    setDialogService(previousDialogs);
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
}

void FakePrinting::expectPrintDialog(int from, int to) {
    dialogs.expect(printdialog::resource, 1,
                   {{printdialog::fromPageField, std::to_string(from)},
                    {printdialog::toPageField, std::to_string(to)}});
}

void FakePrinting::expectMessage(const std::string& resource, const std::string& text) {
    dialogs.expect(scriptedAnswer(resource, 1, text));
}

} // namespace tarn::test
