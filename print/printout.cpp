/*
 * Lays lines of text out on printer pages and runs the print job around them. StartPrinting comes
 * first: it asks for the page range, opens the device and the job, makes the fonts and derives the
 * layout. The printing methods then move y_ down the page and call NewPage when it is full, which
 * draws the footer, ends the page and begins the next. Pages outside the range go through the same
 * layout without being drawn, so page numbers and contents entries stay right. Close ends or drops
 * the job, and Cancel reaches the code through printCancelled, which AbortProc tests around
 * pumping events.
 */
#include "print/printout.h"

#include "core/general_options.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/dialog_service.h"
#include "print/printing_options_fields.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace tarn {
namespace {

constexpr std::uint16_t textNowPrinting = 14;
constexpr std::uint16_t textPageLabel = 22;
constexpr std::uint16_t textAbortProcedure = 23;
constexpr std::uint16_t textConnectedTo = 121;
constexpr std::uint16_t textFontsFailed = 126;
constexpr std::uint16_t textPrintingContents = 144;
constexpr std::uint16_t textIgnoringPage = 150;
constexpr std::uint16_t textContentsLabel = 191;
constexpr std::uint16_t textIgnoringContents = 228;
constexpr std::uint16_t textBeyondWithContents = 229;
constexpr std::uint16_t textBeyond = 230;
constexpr std::uint16_t textContents = 231;
constexpr std::uint16_t textDiskFull = 232;
constexpr std::uint16_t textOutOfMemory = 233;

constexpr int bodySlot = 0;
constexpr int titleSlot = 1;
constexpr int screenPixelsPerInch = 96;
constexpr int defaultPoints = 12;
constexpr int ruleLimit = 255;
constexpr const char* defaultFace = "Courier New";
constexpr const char* textOnlyPrinter = "Generic / Text Only";
// How often a running printout lets events through (Cancel, repaints).
constexpr auto pollInterval = std::chrono::milliseconds(40);

QString text(std::uint16_t number) {
    return QString::fromUtf8(loadText(number));
}

QString formatted(std::uint16_t number, int value) {
    return QString::fromUtf8(formatText(number, value));
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool isBreak(QChar c) {
    return isBlank(c) || c == u'\r' || c == u'\n';
}

// Index after the character at i (a surrogate pair is one character).
qsizetype nextCharacter(QStringView text, qsizetype i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return i + 2;
    return i + 1;
}

QStringView trimLineEnd(QStringView line) {
    while (!line.isEmpty() && (line.back() == u'\r' || line.back() == u'\n'))
        line.chop(1);
    return line;
}

} // namespace

bool printCancelled = false;

// The hooks are created on the first call, so they can be filled without regard to the order in
// which static objects of other files are initialised.
PrintHooks& printHooks() {
    static PrintHooks hooks;
    return hooks;
}

// Replaces jump statements by their quoted argument: [~JUMP Intro] becomes "Intro", and [~REF
// a\]b] becomes "a]b". Other statements are copied with their brackets. from marks the end of what
// has been copied so far.
QString renderJumpStatements(const QString& line) {
    static const QLatin1StringView keywords[] = {
        QLatin1StringView("[~JUMP "),    QLatin1StringView("[~REF "),
        QLatin1StringView("[~JUMPTRN "), QLatin1StringView("[~JUMPFILE "),
        QLatin1StringView("[~JUMPTXT "),
    };
    QString out;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = line.indexOf(QLatin1StringView("[~"), from);
        if (open < 0)
            break;
        // The closing "]" of the statement: the first one without a backslash before it.
        qsizetype close = open + 2;
        while ((close = line.indexOf(u']', close)) > 0 && line[close - 1] == u'\\')
            ++close;
        // A statement that is never closed ends the scan, and the rest of the line is copied as it
        // stands.
        if (close < 0)
            break;
        const QStringView statement = QStringView(line).mid(open, close - open);
        qsizetype keywordLength = 0;
        // Each keyword ends in a blank, so [~JUMPFILE x] does not match the shorter [~JUMP, and
        // [~JUMP] without an argument matches none and stays unchanged.
        for (QLatin1StringView keyword : keywords)
            if (statement.startsWith(keyword, Qt::CaseInsensitive))
                keywordLength = std::max(keywordLength, keyword.size());
        out += QStringView(line).mid(from, open - from);
        if (keywordLength > 0) {
            QString argument = statement.mid(keywordLength).toString();
            argument.replace(QLatin1StringView("\\]"), QLatin1StringView("]"));
            out += u'"' + argument + u'"';
        } else {
            out += QStringView(line).mid(open, close + 1 - open);
        }
        from = close + 1;
    }
    // from moves past 0 once a complete statement has been handled, so 0 means that there is
    // nothing to replace.
    if (from == 0)
        return line;
    out += QStringView(line).mid(from);
    return out;
}

bool isPageBreakLine(QStringView line) {
    return (!line.isEmpty() && line.front() == u'\f') ||
           line.startsWith(QLatin1StringView("[~PAGE]"), Qt::CaseInsensitive);
}

// The options are copied once with their ranges enforced, so editing them during a printout does
// not change its layout.
TPrintout::TPrintout(QObject* parent, const QString& title, bool wrapAtWords,
                     std::optional<PrintFont> font, int tabSize)
    : parent_(parent), title_(title.left(titleLimit)), documentName_(title.left(documentNameLimit)),
      wrapAtWords_(wrapAtWords), bodyFont_(std::move(font)), tabSize_(tabSize),
      options_(genprint::withinRanges(currentPrintingOptions())) {}

// A printout destroyed without Close still ends or drops its job here; after an earlier Close this
// call does nothing more.
TPrintout::~TPrintout() {
    Close();
}

// The first call does the work and later ones return its result, which is true only if endDoc
// succeeded. closed_ is set before the work, so a call made in the middle of it returns at once.
bool TPrintout::Close() {
    if (closed_)
        return printed_;
    closed_ = true;
    if (device_ && jobOpen_) {
        // The last page is closed; a job that was cancelled, failed or printed no page is
        // dropped, so nothing half-made is left.
        if (!printCancelled && !stopped_ && printerPageOpen_ && outputPage_) {
            // Makes NewPage stop after closing the page, before it counts up and begins another
            // one.
            finishing_ = true;
            NewPage();
        }
        // Tested again because NewPage may just have failed and set stopped_, or have counted the
        // first output page.
        if (printCancelled || stopped_ || outputPages_ == 0) {
            device_->abortDoc();
        } else if (const int code = device_->endDoc(); code < 0) {
            reportFailure(code);
        } else {
            printed_ = true;
        }
        jobOpen_ = false;
    }
    if (status_)
        status_->close();
    status_.reset();
    device_.reset();
    // The range notes wait until the job and the status dialog are gone. With 10 body pages and 2
    // contents pages the message gets 12, the last page, and 11, the first contents page.
    if (lastPageNote_ >= 0) {
        if (contentsPagesNote_ >= 0)
            warningBox(loadText(textBeyondWithContents), lastPageNote_ + contentsPagesNote_,
                       lastPageNote_ + 1);
        else
            warningBox(loadText(textBeyond), lastPageNote_);
    }
    return printed_;
}

// Has to be called before StartPrinting if the first page is to carry the header, because
// beginPage draws it there. With noPageHeader set the text stays empty and firstTextLine gives its
// room to the body.
void TPrintout::SetPageHeader(const QString& text) {
    if (!options_.noPageHeader)
        pageHeader_ = text.left(headerLimit);
}

// The footer is drawn when a page closes, but lastTextLine takes its room into account as soon as
// it is set.
void TPrintout::SetPageFooter(const QString& text) {
    if (!options_.noPageFooter)
        pageFooter_ = text.left(headerLimit);
}

// False when the dialog is not confirmed, no device is had, a job or page step fails or the user
// cancels. Once startDoc has succeeded jobOpen_ is set, and Close then deals with the job even if
// a later step here fails.
bool TPrintout::StartPrinting() {
    printCancelled = false;
    jumpsVerbatim_ = readFlag(keyPrintJumpsVerbatim);
    DialogRequest request;
    request.resource = printdialog::resource;
    request.fields[printdialog::fromPageField] = "-1";
    request.fields[printdialog::toPageField] = "-1";
    request.fields[printdialog::minPageField] = std::to_string(printdialog::minPage);
    request.fields[printdialog::maxPageField] = std::to_string(printdialog::maxPage);
    const DialogResult answer = runDialog(request);
    if (answer.endCode != 1)
        return false;
    const auto page = [&answer](int field) {
        return std::atoi(dialogField(answer.fields, field).c_str());
    };
    fromPage_ = page(printdialog::fromPageField);
    toPage_ = page(printdialog::toPageField);
    // atoi gives 0 for a text without a number, so an unusable value at either end selects all
    // pages, just as "-1" does.
    if (fromPage_ <= 0 || toPage_ <= 0)
        fromPage_ = toPage_ = -1;
    outputPage_ = fromPage_ == -1 || fromPage_ == 1;

    device_ = printHooks().openPrinter ? printHooks().openPrinter() : nullptr;
    if (!device_)
        return false;
    if (!checkResult(device_->startDoc(documentName_)))
        return false;
    jobOpen_ = true;
    printerPageOpen_ = true; // the job's first page is started with the job
    textOnly_ = device_->deviceName().startsWith(QLatin1StringView(textOnlyPrinter));
    if (printHooks().makeStatus)
        status_ = printHooks().makeStatus(parent_);
    if (status_)
        status_->show(device_->deviceName() + text(textConnectedTo) + device_->port());
    if (!device_->setAbortProcedure()) {
        errorBox("%s", loadText(textAbortProcedure));
        stopped_ = true;
        return false;
    }
    // The order from here on matters: the fonts are scaled by the metrics, the line height and tab
    // width are measured in the body font, and the layout needs the line height.
    metrics_ = device_->metrics();
    createFonts();
    device_->selectFont(bodySlot);
    const TextMetrics body = device_->textMetrics();
    // At least 1, so that y_ moves with each line and a page can fill.
    lineHeight_ = std::max(1, body.height + body.externalLeading);
    // A tab followed by "E" spans eight average characters and an "E": nine characters.
    const int tabAndE = 8 * body.averageCharWidth + device_->textWidth(u"E", 0);
    // With an average width of 10 and an "E" of 10, tabAndE is 90, and a tabSize_ of 4 gives 40
    // units. The result must not be 0, which the device takes as eight average characters.
    tabWidth_ = std::max(1, tabSize_ * tabAndE / 9);
    computeLayout();
    lastPoll_ = std::chrono::steady_clock::now();
    return beginPage();
}

void TPrintout::createFonts() {
    const auto titleStyled = [this](PrintFont font) {
        font.weight = options_.titleBold ? 700 : 400;
        font.underline = options_.titleUnderlined != 0;
        font.italic = options_.titleItalic != 0;
        return font;
    };
    PrintFont fallback;
    fallback.face = QString::fromLatin1(defaultFace);
    // Negative for a character height: at 600 pixels per inch, 12 points are 12 * 600 / 72 = 100,
    // stored as -100.
    fallback.height = -(defaultPoints * metrics_.pixelsPerInchY / 72);
    PrintFont body = fallback;
    if (bodyFont_ && !bodyFont_->face.isEmpty()) {
        body = *bodyFont_;
        // The caller's sizes count in screen pixels at 96 per inch, so a height of -16 becomes
        // -100 at 600 pixels per inch. The sign, and with it the meaning of the height, survives
        // the scaling.
        body.height = bodyFont_->height != 0
                          ? bodyFont_->height * metrics_.pixelsPerInchY / screenPixelsPerInch
                          : fallback.height;
        body.width = bodyFont_->width * metrics_.pixelsPerInchX / screenPixelsPerInch;
    }
    // If either font fails, both slots are made again from the fallback, so body and title keep
    // the same face and height.
    if (!device_->createFont(bodySlot, body) ||
        !device_->createFont(titleSlot, titleStyled(body))) {
        errorBox("%s", loadText(textFontsFailed));
        device_->createFont(bodySlot, fallback);
        device_->createFont(titleSlot, titleStyled(fallback));
    }
}

// Turns the margins from inches into device units. bottomLine is the top of the lowest line, hence
// the line height taken off: 6600 units at 600 per inch with a margin of 0.5 and a line height of
// 100 give 6200.
void TPrintout::computeLayout() {
    const int lpx = metrics_.pixelsPerInchX;
    const int lpy = metrics_.pixelsPerInchY;
    Layout& l = layout_;
    l.left = int(float(lpx) * options_.leftMargin);
    l.right = metrics_.horizontalResolution - int(float(lpx) * options_.rightMargin);
    l.bottomLine =
        metrics_.verticalResolution - int(float(lpy) * options_.bottomMargin) - lineHeight_;
    // On this printer the bottom margin is widened to at least 1 inch and the right one to at
    // least 0.75; a right margin of 0.5 loses a further quarter inch.
    if (textOnly_) {
        if (options_.bottomMargin < 1.0f)
            l.bottomLine -= int(float(lpy) * (1.0f - options_.bottomMargin));
        if (options_.rightMargin < 0.75f)
            l.right -= int(float(lpx) * (0.75f - options_.rightMargin));
    }
    l.wrapLimit = l.right;
    // With a right margin of a quarter inch or less, page numbers end half an inch further in than
    // the text.
    l.pageNumberEdge = options_.rightMargin > 0.25f ? l.right : l.right - lpx / 2;
    l.headerLine = int(float(lpy) * options_.topMargin);
    l.ruleUnderHeader = l.headerLine + lineHeight_;
    l.footerRule = l.bottomLine - 3 * lineHeight_ / 2;
}

// The greatest y_ at which a text line may still start. With bottomLine 6200 and a line height of
// 100 it is 6000 without a footer; with one the rule is at 6050 and the limit 5850.
int TPrintout::lastTextLine() const {
    return (pageFooter_.isEmpty() ? layout_.bottomLine : layout_.footerRule) - 2 * lineHeight_;
}

int TPrintout::firstTextLine() const {
    return pageHeader_.isEmpty() ? layout_.headerLine
                                 : layout_.ruleUnderHeader + 3 * lineHeight_ / 2;
}

bool TPrintout::checkResult(int code) {
    if (code >= 0)
        return true;
    reportFailure(code);
    return false;
}

// stopped_ is set before any message, so a later Close drops the job. A code without a text of its
// own shows the device's text, and if that is empty the printout stops silently.
void TPrintout::reportFailure(int code) {
    stopped_ = true;
    if (code == printErrorDiskFull)
        errorBox("%s", loadText(textDiskFull));
    else if (code == printErrorMemory)
        errorBox("%s", loadText(textOutOfMemory));
    else if (device_ && !device_->failureText().isEmpty())
        errorBox("%s", device_->failureText().toUtf8().constData());
}

// Returns true to go on. The flag is tested again after pump because the Cancel button sets it
// while events are being dispatched.
bool TPrintout::AbortProc() {
    if (printCancelled)
        return false;
    if (status_)
        status_->pump();
    lastPoll_ = std::chrono::steady_clock::now();
    return !printCancelled;
}

// Called for single lines, so the clock test limits how often events are handled; beginPage polls
// whatever the time.
void TPrintout::pollNow() {
    if (std::chrono::steady_clock::now() - lastPoll_ >= pollInterval)
        AbortProc();
}

bool TPrintout::beginPage() {
    if (status_) {
        const std::uint16_t number = outputPage_
                                         ? (inContents_ ? textPrintingContents : textNowPrinting)
                                         : (inContents_ ? textIgnoringContents : textIgnoringPage);
        status_->setText(formatted(number, pageNumber_));
    }
    // Skipped pages leave the page opened with the job unused. With the range 3 to 5, page 3 is
    // drawn on it and page 4 is the first to call startPage.
    if (outputPage_ && !printerPageOpen_) {
        if (!checkResult(device_->startPage()))
            return false;
        printerPageOpen_ = true;
    }
    x_ = layout_.left;
    y_ = firstTextLine();
    printHeader();
    // printHeader may have selected the body font, so the font of the coming line is selected
    // again.
    selectLineFont();
    return AbortProc();
}

// Keeps titleFontSelected_ in step with the device, since advance reads it to leave title lines
// single spaced.
void TPrintout::selectLineFont() {
    titleFontSelected_ = nextLineBold_;
    device_->selectFont(titleFontSelected_ ? titleSlot : bodySlot);
}

// A binary search for the longest beginning not wider than width; it relies on longer text not
// being narrower. atLeast is returned even if it does not fit.
qsizetype TPrintout::longestFit(QStringView text, qsizetype atLeast, int width) const {
    qsizetype low = atLeast, high = text.size();
    while (low < high) {
        // Rounded up so that the search ends: with low 4 and high 5, rounding down would give 4
        // again and low would never move.
        const qsizetype mid = (low + high + 1) / 2;
        if (device_->textWidth(text.left(mid), tabWidth_) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

QString TPrintout::shortened(const QString& text, int width) const {
    if (device_->textWidth(text, tabWidth_) <= width)
        return text;
    // The longest beginning that fits, its last three characters made "...".
    QString cut = text.left(std::max<qsizetype>(longestFit(text, 0, width), 3));
    cut.replace(cut.size() - 3, 3, QLatin1StringView("..."));
    return cut;
}

void TPrintout::printHeader() {
    if (pageHeader_.isEmpty())
        return;
    device_->selectFont(bodySlot);
    const Layout& l = layout_;
    const int quarterInch = metrics_.pixelsPerInchX / 4;
    const QString header = shortened(pageHeader_, l.right - l.left - quarterInch);
    // Built once and kept, because the footer uses the same rule and the contents pages have no
    // header to build it from.
    if (ruleLine_.isEmpty()) {
        const int underscore = std::max(1, device_->textWidth(u"_", 0));
        const int count = std::clamp((l.right - l.left) / underscore, 1, ruleLimit);
        ruleLine_ = QString(count, u'_');
    }
    // Skipped pages leave only after the rule is built, so a range that covers nothing but
    // contents pages still has it for their footers.
    if (!outputPage_)
        return;
    drawCentered(l.headerLine, header);
    device_->drawText(l.left, l.ruleUnderHeader, ruleLine_, tabWidth_);
}

void TPrintout::drawRightAligned(int edge, int y, const QString& text) {
    device_->drawText(edge - device_->textWidth(text, tabWidth_), y, text, tabWidth_);
}

void TPrintout::drawCentered(int y, QStringView text) {
    const int width = device_->textWidth(text, tabWidth_);
    device_->drawText(layout_.left + (layout_.right - layout_.left - width) / 2, y, text,
                      tabWidth_);
}

// Called for pages that are output. With a footer text the page gets rule, text and labelled
// number; without one it gets the bare number, which is left off when a printout without contents
// ends on its first page.
void TPrintout::printFooter() {
    device_->selectFont(bodySlot);
    const Layout& l = layout_;
    QString label;
    if (!pageFooter_.isEmpty()) {
        if (!ruleLine_.isEmpty())
            device_->drawText(l.left, l.footerRule, ruleLine_, tabWidth_);
        label = formatted(inContents_ ? textContentsLabel : textPageLabel, pageNumber_);
        // What the footer text may take up: the width left of the label, less a gap of a quarter
        // inch.
        const int room = l.pageNumberEdge - l.left - device_->textWidth(label, tabWidth_) -
                         metrics_.pixelsPerInchX / 4;
        device_->drawText(l.left, l.bottomLine, shortened(pageFooter_, room), tabWidth_);
    } else if (!(finishing_ && pageNumber_ == 1 && !inContents_)) {
        label = QString::number(pageNumber_);
    }
    if (!label.isEmpty())
        drawRightAligned(l.pageNumberEdge, l.bottomLine, label);
}

// Ends the current page and begins the next. False does not have to mean a failure: a body page
// beyond toPage_ sets rangeEnded_ and ends the printout that way.
bool TPrintout::NewPage() {
    if (!device_ || !jobOpen_ || (failed() && !finishing_))
        return false;
    if (outputPage_ && printerPageOpen_) {
        printFooter();
        // Cleared before endPage, so that Close does not try to close the same page again when
        // that call fails.
        printerPageOpen_ = false;
        ++outputPages_;
        if (!checkResult(device_->endPage()))
            return false;
    }
    if (finishing_)
        return true;
    if (contentsBeginning_) {
        // The contents pages have no header and carry the title at the bottom; the last
        // body page has closed with its own footer.
        if (!options_.noPageFooter)
            pageFooter_ = pageHeader_.isEmpty() ? QStringLiteral(" ") : pageHeader_;
        pageHeader_.clear();
        contentsBeginning_ = false;
        inContents_ = true;
        wrapAtWords_ = true;
        pagesBeforeContents_ = pageNumber_;
        pageNumber_ = 1;
    } else {
        ++pageNumber_;
    }
    if (fromPage_ != -1) {
        if (inContents_) {
            // Contents pages count on from the body: after 10 body pages the first one is page 11
            // of the range, although it is printed as 1.
            const int page = pagesBeforeContents_ + pageNumber_;
            outputPage_ = page >= fromPage_ && page <= toPage_;
        } else if (pageNumber_ > toPage_) {
            rangeEnded_ = true;
            return false;
        } else if (pageNumber_ >= fromPage_) {
            outputPage_ = true;
        }
    }
    return beginPage();
}

bool TPrintout::newPageWhenFull() {
    return y_ <= lastTextLine() || NewPage();
}

// With spacing 2 and a line height of 100, body lines move y_ by 200, while lines in the title
// font and contents lines move it by 100.
void TPrintout::advance() {
    y_ += lineHeight_;
    if (!titleFontSelected_ && !inContents_)
        y_ += (options_.spacing - 1) * lineHeight_;
}

bool TPrintout::PrintLine(QStringView line) {
    if (!running())
        return false;
    pollNow();
    // Nothing of a page-break line is drawn, text after the mark included. It returns before the
    // bold and centred marks are cleared, so they hold for the next line.
    if (isPageBreakLine(line))
        return NewPage();
    if (!newPageWhenFull())
        return false;
    selectLineFont();
    // Most lines hold no statement and are printed as they are, without a copy.
    QString rendered;
    if (!jumpsVerbatim_ && line.contains(QLatin1StringView("[~")))
        rendered = renderJumpStatements(line.toString());
    // trimmed is a view into line or rendered, so rendered has to live until the line has been
    // drawn.
    const QStringView trimmed = trimLineEnd(rendered.isNull() ? line : QStringView(rendered));
    bool ok = true;
    if (device_->textWidth(trimmed, tabWidth_) > layout_.wrapLimit - layout_.left) {
        ok = printPieces(trimmed);
    } else {
        drawLine(trimmed);
        advance();
    }
    nextLineBold_ = false;
    nextLineCentered_ = false;
    selectLineFont();
    return ok && !failed();
}

void TPrintout::drawLine(QStringView text) {
    if (text.isEmpty() || !outputPage_)
        return;
    if (nextLineCentered_)
        drawCentered(y_, text);
    else
        device_->drawText(layout_.left, y_, text, tabWidth_);
}

// Cuts a line into pieces that fit and draws them one below the other, starting new pages as
// needed. The caller has to select the font first, because the pieces are measured with it.
// lastPieceWidth tells PrintContents where its dots begin.
bool TPrintout::printPieces(QStringView whole, int* lastPieceWidth) {
    // A CR ends the line.
    const qsizetype cr = whole.indexOf(u'\r');
    const QStringView line = whole.left(cr < 0 ? whole.size() : cr);
    const int room = layout_.wrapLimit - layout_.left;
    // Pieces after the first are marked with an arrow in the left margin when not wrapped
    // at words.
    const QStringView arrow = u"-> ";
    const int arrowWidth = wrapAtWords_ ? 0 : device_->textWidth(arrow, tabWidth_);
    qsizetype start = 0;
    bool first = true;
    while (start < line.size()) {
        // Blanks at a wrap are dropped, while the first piece keeps its indentation.
        if (!first && wrapAtWords_) {
            while (start < line.size() && isBlank(line[start]))
                ++start;
            if (start == line.size())
                break;
        }
        // The longest run from start that fits, at least one character.
        qsizetype end =
            start + longestFit(line.mid(start), nextCharacter(line, start) - start, room);
        // Keeps the two halves of a surrogate pair in the same piece.
        if (end < line.size() && line[end].isLowSurrogate())
            --end;
        // A piece takes at least one character; otherwise start would stand still and the loop
        // would not end.
        if (end <= start)
            end = nextCharacter(line, start);
        // Goes back to the last blank if the cut falls inside a word. With room for nine
        // characters "one two three" is first cut after "one two t", then shortened to "one two".
        // A word that fills the whole piece is split.
        if (wrapAtWords_ && end < line.size() && !isBreak(line[end])) {
            qsizetype blank = end - 1;
            while (blank > start && !isBlank(line[blank]))
                --blank;
            if (blank > start)
                end = blank;
        }
        if (!newPageWhenFull())
            return false;
        const QStringView piece = line.mid(start, end - start);
        // The arrow stands to the left of the margin, so the text keeps its full width.
        if (!first && !wrapAtWords_ && outputPage_)
            device_->drawText(layout_.left - arrowWidth, y_, arrow, tabWidth_);
        drawLine(piece);
        if (lastPieceWidth)
            *lastPieceWidth = device_->textWidth(piece, tabWidth_);
        advance();
        start = end;
        first = false;
    }
    return !failed();
}

// Sets the centring alone; the title font depends on nextLineBold_, which is left as it is.
bool TPrintout::PrintTitleLine(const QString& text) {
    if (options_.titleCentered)
        nextLineCentered_ = true;
    return PrintLine(text);
}

// Blank lines ignore the spacing option. If the page fills on the way, the remaining ones are
// placed at the top of the next page.
bool TPrintout::PrintBlankLines(int count) {
    if (!running())
        return false;
    for (int i = 0; i < count; ++i) {
        if (!newPageWhenFull())
            return false;
        y_ += lineHeight_;
    }
    return true;
}

bool TPrintout::EnsureRoom(int lines) {
    if (!running())
        return false;
    // The last of the lines has to start no lower than lastTextLine: with y_ at 5800, a line
    // height of 100 and a limit of 6000, three lines fit and four do not. Single spacing is
    // assumed.
    if (y_ + (lines - 1) * lineHeight_ <= lastTextLine())
        return true;
    return NewPage();
}

// Records the page reached so far, so it belongs after any call that may move the title to a new
// page.
bool TPrintout::AddContentsEntry(const QString& title) {
    if (!running())
        return false;
    contentsEntries_.push_back({title, pageNumber_});
    return true;
}

// Belongs after the last body line, since NewPage then switches to contents numbering and layout
// and does not switch back. With noContents set no page is begun and the entries stay unused.
bool TPrintout::PrintContents() {
    if (options_.noContents)
        return !failed();
    if (!running())
        return false;
    contentsBeginning_ = true;
    if (!NewPage())
        return false;
    if (options_.noContentsDateTime) {
        if (!PrintBlankLines(1))
            return false;
    } else {
        const QDateTime now = QDateTime::currentDateTime();
        const QLocale locale;
        const QString date =
            locale.toString(now.date(), generalOptions().useLongDateFormat ? QLocale::LongFormat
                                                                           : QLocale::ShortFormat);
        if (!PrintLine(date + u' ' + locale.toString(now.time(), QLocale::ShortFormat)))
            return false;
    }
    if (!PrintBlankLines(3))
        return false;
    nextLineBold_ = true;
    nextLineCentered_ = true;
    if (!PrintLine(title_.isEmpty() ? text(textContents) : title_) || !PrintBlankLines(3))
        return false;

    const Layout& l = layout_;
    // Narrows the wrap width so that entry titles stay a quarter inch clear of the page number
    // edge.
    layout_.wrapLimit = l.pageNumberEdge - metrics_.pixelsPerInchX / 4;
    device_->selectFont(bodySlot);
    const int dotWidth = std::max(1, device_->textWidth(u".", 0));
    const int dotCount = std::clamp((l.pageNumberEdge - l.left) / dotWidth, 0, ruleLimit);
    const QString dots(dotCount, u'.');
    // printPieces wants the line font: the title font when a title that is a page-break line
    // left the next line bold.
    selectLineFont();
    for (const ContentsEntry& entry : contentsEntries_) {
        int titleWidth = 0;
        if (!printPieces(entry.title, &titleWidth))
            return false;
        // printPieces has already moved below the entry, so this steps back to its last piece to
        // add dots and number there. One line height is exact because contents lines ignore the
        // spacing option.
        y_ -= lineHeight_;
        const QString number = QString::number(entry.page);
        const int from = l.left + titleWidth;
        const int room = l.pageNumberEdge - device_->textWidth(number, tabWidth_) - from;
        // Whole dots that fit between title and number: a room of 2400 and a dot width of 25 give
        // 96. A negative room gives none.
        const qsizetype fit = std::clamp<qsizetype>(room / dotWidth, 0, dots.size());
        if (outputPage_) {
            if (fit > 0)
                device_->drawText(from, y_, QStringView(dots).left(fit), tabWidth_);
            drawRightAligned(l.pageNumberEdge, y_, number);
        }
        y_ += lineHeight_;
        pollNow();
        if (!newPageWhenFull())
            return false;
    }
    return !failed();
}

// Notes for Close that the range lay beyond the last page, so it has to run before Close and after
// the contents. For 10 pages and the range 12 to 15 it notes 10.
void TPrintout::FinishPrinting() {
    if (!running() || fromPage_ == -1 || outputPage_)
        return;
    const int lastBody = inContents_ ? pagesBeforeContents_ : pageNumber_;
    const int lastPage = inContents_ ? lastBody + pageNumber_ : lastBody;
    // The range ended before the last page, so skipping that page was asked for. Pages 1 to 10 of
    // 10 body and 2 contents pages give no note.
    if (toPage_ < lastPage)
        return;
    lastPageNote_ = lastBody;
    if (inContents_)
        contentsPagesNote_ = pageNumber_;
}

} // namespace tarn
