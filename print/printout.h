#pragma once

#include "print/print_services.h"
#include "print/printer_device.h"
#include "print/printing_options.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace tarn {

// One printout: runs the print dialog, opens the job on the chosen printer, lays pages out
// from the printing options (margins, header with its rule, footer with the page label,
// title font, spacing), renders jump statements, honours forced page breaks and a selected
// page range, collects the table of contents and prints it at the end. Every operation
// fails once the user cancelled or printing stopped (an error, or the end of the selected
// range); callers stop at the first failure. The destructor closes the job.
class TPrintout {
public:
    static constexpr int titleLimit = 80;
    static constexpr int documentNameLimit = 31;
    static constexpr int headerLimit = 79;

    // title: of the printout and the contents; font: the caller's body font (none: the
    // default); tabSize in characters.
    TPrintout(QObject* parent, const QString& title, bool wrapAtWords,
              std::optional<PrintFont> font, int tabSize);
    // Close.
    ~TPrintout();
    TPrintout(const TPrintout&) = delete;
    TPrintout& operator=(const TPrintout&) = delete;

    // At most 79 characters; ignored when the options say no page header (footer).
    void SetPageHeader(const QString& text);
    void SetPageFooter(const QString& text);

    bool StartPrinting();
    bool PrintLine(QStringView text);
    bool PrintTitleLine(const QString& text);
    bool PrintBlankLines(int count);
    bool EnsureRoom(int lines);
    bool NewPage();
    bool AddContentsEntry(const QString& title);
    bool PrintContents();
    void FinishPrinting();
    // Closes the last page and the job (or drops a job that was cancelled, failed or
    // printed no page), removes the status dialog and shows the notes on a page range
    // beyond the end. True when pages were printed; the printout is done afterwards.
    bool Close();
    // The abort procedure: dispatches pending events; false once cancelled.
    bool AbortProc();

    void setNextLineBold() { nextLineBold_ = true; }
    void setNextLineCentered() { nextLineCentered_ = true; }

    // For the callers' layout and the tests.
    const TPrintingOptions& options() const { return options_; }
    int pageNumber() const { return pageNumber_; }
    bool inContents() const { return inContents_; }
    bool failed() const { return printCancelled || stopped_ || rangeEnded_; }
    // Pages sent to the printer so far.
    int outputPages() const { return outputPages_; }

private:
    struct Layout {
        int left = 0, right = 0, bottomLine = 0, wrapLimit = 0, pageNumberEdge = 0;
        int headerLine = 0, ruleUnderHeader = 0, footerRule = 0;
    };
    struct ContentsEntry {
        QString title;
        int page;
    };

    bool running() const { return device_ && jobOpen_ && !failed(); }
    void createFonts();
    void computeLayout();
    int lastTextLine() const;
    int firstTextLine() const;
    // Starts the layout of a page: status text, printer page, position, header, font.
    bool beginPage();
    void printHeader();
    void printFooter();
    // Stops printing after a failed job or page operation, with its message.
    void reportFailure(int code);
    bool checkResult(int code);
    bool newPageWhenFull();
    void selectLineFont();
    // Draws a line in the current font, centred when asked.
    void drawLine(QStringView text);
    // Prints a line, up to its first CR, in pieces that fit the page, each on a line of its
    // own, in the line font, which the caller has selected. lastPieceWidth, when given,
    // receives the width of the last piece printed.
    bool printPieces(QStringView whole, int* lastPieceWidth = nullptr);
    // Moves down a line; extra spacing outside the title font and the contents.
    void advance();
    // The length of the longest beginning of text that fits in width, but at least atLeast.
    qsizetype longestFit(QStringView text, qsizetype atLeast, int width) const;
    QString shortened(const QString& text, int width) const;
    void drawRightAligned(int edge, int y, const QString& text);
    void drawCentered(int y, QStringView text);
    void pollNow();

    QObject* parent_;
    QString title_;
    QString documentName_;
    QString pageHeader_;
    QString pageFooter_;
    QString ruleLine_;
    bool wrapAtWords_;
    std::optional<PrintFont> bodyFont_;
    int tabSize_;
    int tabWidth_ = 0;
    TPrintingOptions options_;
    bool jumpsVerbatim_ = false;

    std::unique_ptr<TPrinterDevice> device_;
    std::unique_ptr<TPrintStatus> status_;
    DeviceMetrics metrics_;
    Layout layout_;
    int lineHeight_ = 1;
    bool textOnly_ = false;

    bool jobOpen_ = false;
    bool closed_ = false;
    bool printed_ = false;
    bool printerPageOpen_ = false;
    bool stopped_ = false;    // a job or page operation failed
    bool rangeEnded_ = false; // the selected page range is printed
    bool nextLineBold_ = false;
    bool nextLineCentered_ = false;
    bool titleFontSelected_ = false;
    bool inContents_ = false;
    bool contentsBeginning_ = false;
    bool outputPage_ = false;
    bool finishing_ = false;
    int pageNumber_ = 1;
    int pagesBeforeContents_ = 0;
    int fromPage_ = -1;
    int toPage_ = -1;
    int lastPageNote_ = -1;
    int contentsPagesNote_ = -1;
    int outputPages_ = 0;
    int x_ = 0, y_ = 0;
    std::vector<ContentsEntry> contentsEntries_;
    std::chrono::steady_clock::time_point lastPoll_;
};

// Jump statements of a line as the printout shows them: each "[~JUMP ", "[~REF ",
// "[~JUMPTRN ", "[~JUMPFILE " or "[~JUMPTXT " statement (keyword in any case) up to its
// closing "]" becomes its argument in double quotes; other "[~" stay as they are.
QString renderJumpStatements(const QString& line);

// A line that only starts a new page: it begins with a form feed or with "[~PAGE]" (any
// case).
bool isPageBreakLine(QStringView line);

} // namespace tarn
