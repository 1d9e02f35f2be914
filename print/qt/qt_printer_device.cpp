/*
 * Paints the print engine's pages through one QPainter, either on a paint device lent by the
 * caller or on a PDF writer that the object owns together with its file. Fonts sit in two slots,
 * and the selected slot serves both measuring and drawing, so line breaks computed with textWidth
 * agree with what drawText puts on the page. Fonts can be created and measured before the job
 * starts, while drawing needs the painter that startDoc activates. A job then runs through
 * startPage and endPage for its pages and finishes with endDoc or abortDoc. Job and page calls
 * return 0 on success and a print error code otherwise.
 */
#include "print/qt/qt_printer_device.h"

#include "core/messages.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace tarn {
namespace {

constexpr std::uint16_t textCannotCreate = 29;
constexpr int pdfResolution = 1200;

} // namespace

// A font set in points reports no pixel size, so its size is converted at 96 pixels per 72 points:
// 12 points become 16 pixels and the height is stored as -16. The result is at least one pixel
// high.
PrintFont printFontOf(const QFont& font) {
    PrintFont print;
    print.face = font.family();
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 96.0 / 72.0));
    print.height = -std::max(1, pixels);
    print.weight = int(font.weight());
    print.italic = font.italic();
    print.underline = font.underline();
    print.strikeOut = font.strikeOut();
    return print;
}

TQtPrinterDevice::TQtPrinterDevice(QPagedPaintDevice* paint, QString name, QString port,
                                   std::function<void(const QString&)> nameJob,
                                   std::function<void()> abort)
    : paint_(paint), name_(std::move(name)), port_(std::move(port)), nameJob_(std::move(nameJob)),
      abort_(std::move(abort)) {}

std::unique_ptr<TQtPrinterDevice> TQtPrinterDevice::forPdfFile(const QString& path) {
    const bool letter = QLocale().territory() == QLocale::UnitedStates;
    return forPdfFile(path,
                      QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)),
                      pdfResolution);
}

std::unique_ptr<TQtPrinterDevice>
TQtPrinterDevice::forPdfFile(const QString& path, const QPageLayout& layout, int resolution) {
    // The writer keeps a plain pointer to the file, and the device one to the writer. Moving the
    // unique pointers into the device leaves both objects where they are. The members are declared
    // file, writer, painter, so they are destroyed in the reverse order and none outlives what it
    // writes to.
    auto file = std::make_unique<QSaveFile>(path);
    auto pdf = std::make_unique<QPdfWriter>(file.get());
    pdf->setResolution(resolution);
    pdf->setPageLayout(layout);
    pdf->setCreator(QString::fromLatin1(applicationName));
    auto device = std::make_unique<TQtPrinterDevice>(pdf.get(), QStringLiteral("PDF"), path);
    device->file_ = std::move(file);
    device->pdf_ = std::move(pdf);
    return device;
}

// A painter still active means the job was started but neither ended nor aborted, so it is dropped
// and no half-written file takes the path.
TQtPrinterDevice::~TQtPrinterDevice() {
    if (painter_.isActive())
        abortDoc();
}

DeviceMetrics TQtPrinterDevice::metrics() const {
    return {paint_->width(), paint_->height(), paint_->logicalDpiX(), paint_->logicalDpiY()};
}

// Without a file of its own the device has no write errors to report, and the result is 0.
int TQtPrinterDevice::fileResult() const {
    return file_ && file_->error() != QFileDevice::NoError ? printErrorDiskFull : 0;
}

// On failure the text for the user is left in failure_, and the painter is not active. The job
// gets its name before the painter begins, because beginning is what starts it.
int TQtPrinterDevice::startDoc(const QString& documentName) {
    if (file_ && !file_->open(QIODevice::WriteOnly)) {
        failure_ = QString::fromUtf8(
            formatText(textCannotCreate, "PDF", file_->fileName().toUtf8().constData()));
        return printErrorGeneral;
    }
    if (pdf_)
        pdf_->setTitle(documentName);
    if (nameJob_)
        nameJob_(documentName);
    if (!painter_.begin(paint_)) {
        // The file is already open here, so it is marked as cancelled and its temporary contents
        // can't replace an existing file at the path.
        if (file_)
            file_->cancelWriting();
        failure_ = QStringLiteral("Printing error encountered: %1 can not print.").arg(name_);
        return printErrorGeneral;
    }
    return 0;
}

int TQtPrinterDevice::startPage() {
    if (!paint_->newPage())
        return printErrorGeneral;
    // Clearing the flag makes selectFont hand the font to the painter again even though the slot
    // is unchanged. This also covers a font selected before the job began, when there was no
    // active painter to receive it.
    painterFontSet_ = false;
    selectFont(selected_);
    return fileResult();
}

int TQtPrinterDevice::endPage() {
    return fileResult();
}

// The painter has to end first, since that makes the PDF writer finish the document in the file.
// Only then may commit move the file to its path. After a write error the commit is skipped and
// the path keeps what it had.
int TQtPrinterDevice::endDoc() {
    if (painter_.isActive())
        painter_.end();
    if (file_) {
        if (file_->error() != QFileDevice::NoError || !file_->commit())
            return printErrorDiskFull;
    }
    return 0;
}

// The abort callback runs before the painter ends, because ending an active painter normally
// completes the job. Also reached from the destructor, so it copes with a painter that is already
// inactive.
void TQtPrinterDevice::abortDoc() {
    if (abort_)
        abort_();
    if (painter_.isActive())
        painter_.end();
    if (file_)
        file_->cancelWriting();
}

bool TQtPrinterDevice::createFont(int slot, const PrintFont& font) {
    if (font.face.isEmpty() || slot < 0 || slot > 1)
        return false;
    FontSlot& target = fonts_[std::size_t(slot)];
    QFont made(font.face);
    // The sign of the height is dropped, so -16 and 16 both give 16 pixels, counted in pixels of
    // the paint device.
    made.setPixelSize(std::max(1, std::abs(font.height)));
    made.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
    made.setItalic(font.italic);
    made.setUnderline(font.underline);
    made.setStrikeOut(font.strikeOut);
    // Widths are added up character by character, and kerning would make the drawn text differ
    // from that sum.
    made.setKerning(false);
    target.font = made;
    // Measured against the paint device, so the values are in its resolution and not the screen's.
    const QFontMetricsF metrics(made, paint_);
    target.metrics = {int(std::lround(metrics.height())), int(std::lround(metrics.leading())),
                      int(std::lround(metrics.averageCharWidth()))};
    target.ascent = int(std::lround(metrics.ascent()));
    // One entry for each UTF-16 unit, all marked as not measured. Refilling the table also
    // discards the widths of the font that was in the slot before.
    target.advances.assign(0x10000, -1.0f);
    if (slot == selected_)
        painterFontSet_ = false;
    return true;
}

// Other slot numbers are clamped to 0 or 1. Without an active painter the choice is only
// remembered, which is enough for measuring, and the flag stays false so that startPage passes the
// font on.
void TQtPrinterDevice::selectFont(int slot) {
    slot = std::clamp(slot, 0, 1);
    if (slot == selected_ && painterFontSet_)
        return;
    selected_ = slot;
    painterFontSet_ = painter_.isActive();
    if (painterFontSet_)
        painter_.setFont(fonts_[std::size_t(selected_)].font);
}

TextMetrics TQtPrinterDevice::textMetrics() const {
    return fonts_[std::size_t(selected_)].metrics;
}

// Moves i past the character it measured. A surrogate pair counts as one character, takes two
// units and is measured anew each time, as the table has room for single units only. A lone
// surrogate is treated like an ordinary unit.
float TQtPrinterDevice::advance(const FontSlot& slot, QStringView text, qsizetype& i) const {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        const float width =
            float(QFontMetricsF(slot.font, paint_).horizontalAdvance(text.mid(i, 2).toString()));
        i += 2;
        return width;
    }
    ++i;
    float& cached = slot.advances[c.unicode()];
    if (cached < 0)
        cached = float(QFontMetricsF(slot.font, paint_).horizontalAdvance(c));
    return cached;
}

float TQtPrinterDevice::tabSpan(const FontSlot& slot, int tabWidth) {
    return tabWidth > 0 ? float(tabWidth) : 8.0f * float(slot.metrics.averageCharWidth);
}

// The result lies strictly after x: with stops 100 apart, 60 gives 100, but 100 gives 200. A tab
// therefore takes up some width even when the text before it ends exactly on a stop.
float TQtPrinterDevice::nextTabStop(float x, float tab) {
    return (std::floor(x / tab) + 1) * tab;
}

// Needs a font created in the selected slot, since advance indexes its table. Fractions are kept
// until the end and rounded once. With stops at 100, a run of 60, a tab and a run of 30 give 130.
int TQtPrinterDevice::textWidth(QStringView text, int tabWidth) const {
    const FontSlot& slot = fonts_[std::size_t(selected_)];
    const float tab = tabSpan(slot, tabWidth);
    float x = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'\t') {
            x = nextTabStop(x, tab);
            ++i;
        } else {
            x += advance(slot, text, i);
        }
    }
    return int(std::lround(x));
}

void TQtPrinterDevice::drawText(int x, int y, QStringView text, int tabWidth) {
    if (!painter_.isActive())
        return;
    const FontSlot& slot = fonts_[std::size_t(selected_)];
    // Callers pass the top of the line, while the painter wants the baseline: y 200 with an ascent
    // of 90 draws at 290.
    const int baseline = y + slot.ascent;
    const qsizetype firstTab = text.indexOf(u'\t');
    if (firstTab < 0) {
        painter_.drawText(QPoint(x, baseline), text.toString());
        return;
    }
    // Each run between tabs at its tab stop.
    const float tab = tabSpan(slot, tabWidth);
    // Counted from the start of the text and not from the page edge, as in textWidth, so an
    // indented line keeps the same tab distances.
    float offset = 0;
    qsizetype start = 0;
    // The bound includes the size itself, because after a trailing tab start equals it. That last
    // run is empty, draws nothing and ends the loop.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\t', start);
        if (end < 0)
            end = text.size();
        const QStringView run = text.mid(start, end - start);
        if (!run.isEmpty())
            painter_.drawText(QPointF(x + offset, baseline), run.toString());
        if (end == text.size())
            break;
        // The run's width is taken from the same advances that textWidth adds up, so the next tab
        // stop falls where the layout expected it.
        for (qsizetype i = 0; i < run.size();)
            offset += advance(slot, run, i);
        offset = nextTabStop(offset, tab);
        start = end + 1;
    }
}

} // namespace tarn
