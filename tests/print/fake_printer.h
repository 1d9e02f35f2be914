#pragma once

#include "platform/scripted_dialog_service.h"
#include "print/print_services.h"
#include "print/printer_device.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A printer with fixed metrics for the layout tests: a page of 850 by 1100 units at 100
// units per inch, every character 10 units wide and 20 high (no leading). It records
// what is drawn on which page, and can be told to fail.
namespace tarn::test {

struct DrawnText {
    int page; // 1 for the job's first page
    int x, y;
    QString text;
    int slot; // 0 body, 1 title
};

struct FakeJob {
    std::vector<DrawnText> drawn;
    std::vector<PrintFont> fonts{2};
    QString documentName;
    int pagesStarted = 0; // the job's first page counts
    int pagesEnded = 0;
    bool ended = false;
    bool aborted = false;
    // Results to give: startDoc, and endPage on this page number (0: never).
    int startDocResult = 0;
    int failingEndPage = 0;
    int endPageResult = 0;
    bool abortProcedureFails = false;
    bool fontsFail = false;
    QString deviceName = QStringLiteral("Fake Printer");

    // The texts drawn on a page, top to bottom as drawn.
    std::vector<DrawnText> onPage(int page) const;
    // The first text drawn that equals text, or null.
    const DrawnText* find(const QString& text) const;
    // Every text drawn, one a line, "page:y:text".
    std::string dump() const;
};

class FakePrinterDevice : public TPrinterDevice {
public:
    static constexpr int charWidth = 10;
    static constexpr int charHeight = 20;

    explicit FakePrinterDevice(FakeJob& job) : job_(job) {}
    DeviceMetrics metrics() const override { return {850, 1100, 100, 100}; }
    QString deviceName() const override { return job_.deviceName; }
    QString port() const override { return QStringLiteral("FAKE:"); }
    int startDoc(const QString& name) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;
    void abortDoc() override { job_.aborted = true; }
    bool setAbortProcedure() override { return !job_.abortProcedureFails; }
    bool createFont(int slot, const PrintFont& font) override;
    void selectFont(int slot) override { slot_ = slot; }
    TextMetrics textMetrics() const override { return {charHeight, 0, charWidth}; }
    int textWidth(QStringView text, int tabWidth) const override;
    void drawText(int x, int y, QStringView text, int tabWidth) override;

private:
    FakeJob& job_;
    int slot_ = 0;
};

// Installs the fake printer and a status that counts its pumps (and may cancel at a
// given pump) for the scope, and a scripted dialog service that fails the test on an
// unexpected dialog.
class FakePrinting {
public:
    FakePrinting();
    ~FakePrinting();

    // The print dialog answered with Ok and the page range (-1: all pages).
    void expectPrintDialog(int from = -1, int to = -1);
    void expectMessage(const std::string& resource, const std::string& text);

    FakeJob job;
    ScriptedDialogService dialogs;
    std::vector<QString> statusTexts;
    QString printerText;
    int pumps = 0;
    int cancelAtPump = 0; // 0: never
    bool statusClosed = false;

private:
    DialogService* previousDialogs;
    PrintHooks previousHooks;
};

} // namespace tarn::test
