#pragma once

#include "print/printer_device.h"

#include <QFont>
#include <QPainter>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPageLayout;
class QPagedPaintDevice;
class QPdfWriter;
class QSaveFile;

namespace tarn {

// The printer device painting with QPainter: on a printer (QPrinter, owned by the caller)
// or on a PDF file of its own. Widths come from each font's character advances, kept as
// they are first asked for, so that laying a line out costs no text shaping.
class TQtPrinterDevice : public TPrinterDevice {
public:
    // A device painting on paint (not owned); nameJob gives the job its document name
    // before it starts, abort drops the job (either may be empty).
    TQtPrinterDevice(QPagedPaintDevice* paint, QString name, QString port,
                     std::function<void(const QString&)> nameJob = {},
                     std::function<void()> abort = {});
    // A PDF file of the paper size the locale uses (A4, or Letter in the USA), its whole
    // page printable, at 1200 dots per inch. The file is written under a temporary name
    // and takes the path only when the job ends well.
    static std::unique_ptr<TQtPrinterDevice> forPdfFile(const QString& path);
    // The same with the page layout and resolution given (a printer's choice).
    static std::unique_ptr<TQtPrinterDevice> forPdfFile(const QString& path,
                                                        const QPageLayout& layout, int resolution);
    ~TQtPrinterDevice() override;

    DeviceMetrics metrics() const override;
    QString deviceName() const override { return name_; }
    QString port() const override { return port_; }
    int startDoc(const QString& documentName) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;
    void abortDoc() override;
    QString failureText() const override { return failure_; }

    bool createFont(int slot, const PrintFont& font) override;
    void selectFont(int slot) override;
    TextMetrics textMetrics() const override;
    int textWidth(QStringView text, int tabWidth) const override;
    void drawText(int x, int y, QStringView text, int tabWidth) override;

private:
    struct FontSlot {
        QFont font;
        TextMetrics metrics;
        int ascent = 0;
        mutable std::vector<float> advances; // by UTF-16 unit, negative until measured
    };
    float advance(const FontSlot& slot, QStringView text, qsizetype& i) const;
    // The distance between tab stops: tabWidth, or eight average characters when 0.
    static float tabSpan(const FontSlot& slot, int tabWidth);
    // The first tab stop after x.
    static float nextTabStop(float x, float tab);
    // Write errors of the PDF file count as a full disk.
    int fileResult() const;

    QPagedPaintDevice* paint_;
    QString name_;
    QString port_;
    std::function<void(const QString&)> nameJob_;
    std::function<void()> abort_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
    std::array<FontSlot, 2> fonts_;
    int selected_ = 0;
    bool painterFontSet_ = false; // the painter has the selected font
    QString failure_;
};

// A screen font as the print engine's body font: its character height in pixels at 96
// pixels per inch, weight and styles.
PrintFont printFontOf(const QFont& font);

} // namespace tarn
