// Measures printing the 10,000-topic benchmark folder into a PDF file (Print All Topics
// with its table of contents) against a plain loop that draws the same lines with the
// same fonts on the same PDF device, in the same run (the lines the engine drew, recorded
// in a first printout that is not timed):
//   the print engine  vs. the plain loop        <= 1.5
// and the heap the printout holds beyond what it held at its start, sampled at every
// page, for the first 1,000 topics and for all 10,000: it must not grow with the pages.

#include "bench/bench_folder.h"
#include "folder/folder_document.h"
#include "platform/dialog_service.h"
#include "print/print_services.h"
#include "print/qt/qt_printer_device.h"
#include "print/topic_printing.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdio>

namespace {

std::string folderPath;
QString pdfPath;

// Answers the print dialog with all pages.
struct AllPages : tarn::DialogService {
    tarn::DialogResult run(const tarn::DialogRequest& request) override {
        tarn::DialogResult result;
        result.endCode = request.resource == tarn::printdialog::resource ? 1 : 2;
        return result;
    }
};

// Records the heap in use at every page the printout begins.
struct HeapAtPages : tarn::TPrintStatus {
    HeapAtPages(std::size_t& peak, int& pages) : peak(peak), pages(pages) {}
    void show(const QString&) override {}
    void setText(const QString&) override {
        peak = std::max(peak, tarn::bench::allocatedBytes());
        ++pages;
    }
    void pump() override {}
    void close() override {}
    std::size_t& peak;
    int& pages;
};

// Print All Topics of the first `topics` topics; the heap's growth over the printout in
// peakGrowth, the pages in pages.
bool printTopics(int topics, std::size_t* peakGrowth = nullptr, int* pages = nullptr) {
    tarn::TFolderDocument folder(folderPath);
    if (!folder.openFolderDocument(tarn::FileAccess::readOnly))
        return false;
    std::vector<int> indices = tarn::printableTopics(folder);
    indices.resize(std::min<std::size_t>(indices.size(), std::size_t(topics)));
    const std::size_t start = tarn::bench::allocatedBytes();
    std::size_t peak = start;
    int pageCount = 0;
    tarn::printHooks().openPrinter = [] { return tarn::TQtPrinterDevice::forPdfFile(pdfPath); };
    tarn::printHooks().makeStatus = [&peak, &pageCount](QObject*) {
        return std::make_unique<HeapAtPages>(peak, pageCount);
    };
    const tarn::TopicPrintChoice choice{"Benchmark folder", false};
    const bool printed =
        tarn::printTopicsWith(folder, indices, &choice, tarn::folderPrintJob(folder, nullptr));
    tarn::printHooks() = {};
    if (peakGrowth)
        *peakGrowth = peak - start;
    if (pages)
        *pages = pageCount;
    return printed;
}

void BM_PrintEngine(benchmark::State& state) {
    for (auto _ : state)
        if (!printTopics(tarn::bench::topicCount))
            state.SkipWithError("the printout failed");
}

// What the engine drew, kept compactly: the texts end to end in one string.
struct Drawing {
    struct Draw {
        int x, y, slot, tabWidth;
        qsizetype start, length;
        bool newPageBefore;
    };
    std::array<tarn::PrintFont, 2> fonts;
    std::vector<Draw> draws;
    QString texts;
};
Drawing drawing;

// The engine's device, recording each text and page beside painting it.
class RecordingDevice : public tarn::TPrinterDevice {
public:
    RecordingDevice(std::unique_ptr<tarn::TQtPrinterDevice> inner, Drawing& drawing)
        : inner_(std::move(inner)), drawing_(drawing) {}
    tarn::DeviceMetrics metrics() const override { return inner_->metrics(); }
    QString deviceName() const override { return inner_->deviceName(); }
    QString port() const override { return inner_->port(); }
    int startDoc(const QString& name) override { return inner_->startDoc(name); }
    int startPage() override {
        newPage_ = true;
        return inner_->startPage();
    }
    int endPage() override { return inner_->endPage(); }
    int endDoc() override { return inner_->endDoc(); }
    void abortDoc() override { inner_->abortDoc(); }
    bool createFont(int slot, const tarn::PrintFont& font) override {
        drawing_.fonts[std::size_t(slot)] = font;
        return inner_->createFont(slot, font);
    }
    void selectFont(int slot) override {
        slot_ = slot;
        inner_->selectFont(slot);
    }
    tarn::TextMetrics textMetrics() const override { return inner_->textMetrics(); }
    int textWidth(QStringView text, int tabWidth) const override {
        return inner_->textWidth(text, tabWidth);
    }
    void drawText(int x, int y, QStringView text, int tabWidth) override {
        drawing_.draws.push_back(
            {x, y, slot_, tabWidth, drawing_.texts.size(), text.size(), newPage_});
        drawing_.texts += text;
        newPage_ = false;
        inner_->drawText(x, y, text, tabWidth);
    }

private:
    std::unique_ptr<tarn::TQtPrinterDevice> inner_;
    Drawing& drawing_;
    int slot_ = 0;
    bool newPage_ = false;
};

// Prints the whole folder once through the recording device.
bool recordDrawing() {
    tarn::TFolderDocument folder(folderPath);
    if (!folder.openFolderDocument(tarn::FileAccess::readOnly))
        return false;
    tarn::printHooks().openPrinter = []() -> std::unique_ptr<tarn::TPrinterDevice> {
        return std::make_unique<RecordingDevice>(tarn::TQtPrinterDevice::forPdfFile(pdfPath),
                                                 drawing);
    };
    const tarn::TopicPrintChoice choice{"Benchmark folder", false};
    const bool printed = tarn::printTopicsWith(folder, tarn::printableTopics(folder), &choice,
                                               tarn::folderPrintJob(folder, nullptr));
    tarn::printHooks() = {};
    return printed;
}

// The same lines drawn one after another on the same kind of device with the same fonts,
// at the places and on the pages the engine chose: nothing read, measured, wrapped or
// rendered.
void BM_PlainLoop(benchmark::State& state) {
    for (auto _ : state) {
        auto device = tarn::TQtPrinterDevice::forPdfFile(pdfPath);
        if (device->startDoc(QStringLiteral("Benchmark folder")) < 0) {
            state.SkipWithError("the PDF file cannot be written");
            return;
        }
        device->createFont(0, drawing.fonts[0]);
        device->createFont(1, drawing.fonts[1]);
        for (const Drawing::Draw& draw : drawing.draws) {
            if (draw.newPageBefore) {
                device->endPage();
                device->startPage();
            }
            device->selectFont(draw.slot);
            device->drawText(draw.x, draw.y,
                             QStringView(drawing.texts).mid(draw.start, draw.length),
                             draw.tabWidth);
        }
        device->endPage();
        device->endDoc();
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string directory = tarn::bench::makeBenchDirectory();
    if (directory.empty())
        return 1;
    folderPath = tarn::bench::writeBenchFolderIn(directory);
    pdfPath = QString::fromStdString(directory + "/BENCH.pdf");
    AllPages dialogs;
    tarn::setDialogService(&dialogs);
    if (!recordDrawing())
        return 1;
    std::printf("printout: %zu texts drawn\n", drawing.draws.size());

    tarn::bench::registerTimed("plain_loop", BM_PlainLoop);
    tarn::bench::registerTimed("print_engine", BM_PrintEngine);
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&argc, argv, reporter);

    std::size_t growthSmall = 0, growthAll = 0;
    int pagesSmall = 0, pagesAll = 0;
    printTopics(tarn::bench::topicCount / 10, &growthSmall, &pagesSmall);
    printTopics(tarn::bench::topicCount, &growthAll, &pagesAll);
    std::printf("\nprint engine / plain loop: %.2f (target <= 1.5)\n",
                reporter.ratio("print_engine", "plain_loop"));
    std::printf("heap held beyond the start, 1,000 topics (%d pages):  %.2f MB\n", pagesSmall,
                double(growthSmall) / 1048576.0);
    std::printf("heap held beyond the start, 10,000 topics (%d pages): %.2f MB\n", pagesAll,
                double(growthAll) / 1048576.0);
    // What grows is the table of contents (a title and a page number per topic) and the
    // PDF writer's cross-reference table (a few bytes per object), not the pages.
    std::printf("growth per further page: %.0f bytes (target: no page kept)\n",
                double(growthAll - growthSmall) / double(std::max(1, pagesAll - pagesSmall)));
    tarn::setDialogService(nullptr);
    tarn::bench::removeBenchDirectory(directory);
    return 0;
}
