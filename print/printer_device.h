#pragma once

#include <QString>
#include <QStringView>
#include <memory>

// The printer as the print engine sees it: metrics, fonts, text output, pages and the
// print job. The Qt side paints on a QPrinter or a PDF file; tests use a device with
// fixed metrics that records what is drawn. All positions are device units with the
// origin at the top left of the printable area; y is the top of a text line.
namespace tarn {

// A font as the caller describes it: the face, the height (negative: the character
// height, positive: the cell height; 0: 12 points) and the width in the caller's units,
// the weight (400 normal, 700 bold) and the styles.
struct PrintFont {
    QString face;
    int height = 0;
    int width = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct DeviceMetrics {
    int horizontalResolution = 0; // width of the printable area
    int verticalResolution = 0;   // its height
    int pixelsPerInchX = 0;
    int pixelsPerInchY = 0;
};

struct TextMetrics {
    int height = 0;          // character cell height
    int externalLeading = 0; // space the font asks for between lines
    int averageCharWidth = 0;
};

// Results of the job and page operations: 0 or more on success; negative on failure.
inline constexpr int printErrorGeneral = -1;
inline constexpr int printErrorDiskFull = -4;
inline constexpr int printErrorMemory = -5;

class TPrinterDevice {
public:
    virtual ~TPrinterDevice() = default;

    virtual DeviceMetrics metrics() const = 0;
    virtual QString deviceName() const = 0;
    virtual QString port() const = 0;

    virtual int startDoc(const QString& documentName) = 0;
    virtual int startPage() = 0;
    virtual int endPage() = 0;
    virtual int endDoc() = 0;
    // Drops the job: nothing of it is printed (a file being written is not kept).
    virtual void abortDoc() = 0;
    // A text for a failure that has no code of its own (empty: nothing to tell).
    virtual QString failureText() const { return {}; }
    // Lets the engine poll for cancelling between pages; false when it cannot.
    virtual bool setAbortProcedure() { return true; }

    // Font slots: 0 the body font, 1 the title font. False when the font cannot be made.
    virtual bool createFont(int slot, const PrintFont& font) = 0;
    virtual void selectFont(int slot) = 0;
    virtual TextMetrics textMetrics() const = 0;
    // Width of text in the selected font with tabs expanded to multiples of tabWidth
    // from the text's start (tabWidth 0: eight average characters).
    virtual int textWidth(QStringView text, int tabWidth) const = 0;
    // Draws text at x, y (top of the line) in the selected font, tabs as textWidth.
    virtual void drawText(int x, int y, QStringView text, int tabWidth) = 0;
};

} // namespace tarn
