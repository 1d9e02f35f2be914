// Measures the import of a delimited text file of about 50 MB (10,000 topics) into a new
// folder that is then saved, as tarn import does it (the texts wait in memory for the
// save), and the export of that folder back to a text file, against a flushed copy of
// the text file measured in the same run:
//   import and save  vs. copying the file (flushed)   <= 3.0
//   export           vs. copying the file (flushed)   <= 2.0
//   memory of the import and save beyond the start    <= 2 x the file's size
// The window's import, whose texts go to working files (10,000 files created and read
// back by the save), is shown beside it without a target.

#include "bench/bench_folder.h"
#include "folder/folder_document.h"
#include "folderwin/logic/topic_export.h"
#include "folderwin/logic/topic_import.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int topics = tarn::bench::topicCount;
constexpr int linesPerTopic = 62;

std::string benchDirectory;
std::string textPath;
std::string copyPath;
std::string folderPath;
std::string exportPath;
std::size_t peakBytes = 0; // of the import as tarn runs it

// About 5,000 bytes per topic in lines of 80 characters.
void writeDelimitedFile() {
    std::string text;
    text.reserve(std::size_t(topics) * (linesPerTopic * 82 + 40));
    for (int i = 0; i < topics; ++i) {
        text += "/**TOPIC**/\r\n" + tarn::bench::topicName(i) + "\r\n";
        for (int line = 0; line < linesPerTopic; ++line) {
            std::string words = "line " + std::to_string(line) + " of topic " + std::to_string(i);
            while (words.size() < 80)
                words += " lorem ipsum";
            words.resize(80);
            text += words + "\r\n";
        }
    }
    FILE* out = std::fopen(textPath.c_str(), "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size())
        std::abort();
    std::fclose(out);
    std::printf("delimited text file: %d topics, %.1f MB\n", topics,
                double(text.size()) / (1024.0 * 1024.0));
}

void BM_CopyTextFile(benchmark::State& state) {
    for (auto _ : state)
        tarn::bench::copyFlushed(textPath, copyPath);
}

// Samples the heap while the import runs.
class MeasuringTarget : public tarn::TFolderListTarget {
public:
    MeasuringTarget(tarn::TFolderDocument& folder, std::size_t base, bool measure)
        : TFolderListTarget(folder), base_(base), measure_(measure) {}
    void topicsListed(int count) override {
        if (count % 100 == 0)
            sample();
    }
    void sample() {
        if (!measure_)
            return;
        const std::size_t now = tarn::bench::allocatedBytes();
        peakBytes = std::max(peakBytes, now > base_ ? now - base_ : 0);
    }

private:
    std::size_t base_;
    bool measure_;
};

// heldTexts: as tarn import runs it; otherwise as the folder window does.
void BM_ImportAndSave(benchmark::State& state, bool heldTexts) {
    tarn::TImportOptions options;
    options.delimiterLine = "/**TOPIC**/";
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(folderPath.c_str());
        const std::size_t base = tarn::bench::allocatedBytes();
        auto folder = std::make_unique<tarn::TFolderDocument>();
        folder->openFolderDocument();
        folder->holdNewTexts(heldTexts);
        // The topics keep the file's order, so that the export can give the file back.
        folder->header().userOrder = 1;
        folder->topics().setUserOrder(true);
        state.ResumeTiming();
        MeasuringTarget target(*folder, base, heldTexts);
        if (!tarn::importDelimitedFile(*folder, target, textPath, options) ||
            folder->topics().count() != std::size_t(topics))
            state.SkipWithError("the import failed");
        target.sample();
        if (!folder->saveFolderAsName(folderPath))
            state.SkipWithError("the folder does not save");
        target.sample();
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}

void BM_Export(benchmark::State& state) {
    tarn::TFolderDocument folder(folderPath);
    if (!folder.openFolderDocument(tarn::FileAccess::readOnly)) {
        state.SkipWithError("the folder does not open");
        return;
    }
    std::vector<const tarn::VTopic*> keys(folder.topics().list().begin(),
                                          folder.topics().list().end());
    for (auto _ : state) {
        // The program sets an existing file aside as the BAK file first: a new file.
        state.PauseTiming();
        ::unlink(exportPath.c_str());
        state.ResumeTiming();
        if (!tarn::writeExport(folder, keys, exportPath, tarn::TExportOptions()))
            state.SkipWithError("the export failed");
    }
}

bool sameBytes(const std::string& a, const std::string& b) {
    FILE* x = std::fopen(a.c_str(), "rb");
    FILE* y = std::fopen(b.c_str(), "rb");
    bool same = x && y;
    std::vector<char> p(1 << 16), q(1 << 16);
    while (same) {
        const std::size_t n = std::fread(p.data(), 1, p.size(), x);
        const std::size_t m = std::fread(q.data(), 1, q.size(), y);
        same = n == m && std::equal(p.begin(), p.begin() + long(n), q.begin());
        if (n == 0)
            break;
    }
    if (x)
        std::fclose(x);
    if (y)
        std::fclose(y);
    return same;
}

} // namespace

int main(int argc, char** argv) {
    benchDirectory = tarn::bench::makeBenchDirectory();
    if (benchDirectory.empty())
        return 1;
    textPath = benchDirectory + "/TOPICS.TXT";
    copyPath = benchDirectory + "/COPY.TXT";
    folderPath = benchDirectory + "/IMPORTED.TRN";
    exportPath = benchDirectory + "/EXPORTED.TXT";
    writeDelimitedFile();

    tarn::bench::registerTimed("copy_text_file", BM_CopyTextFile);
    tarn::bench::registerTimed("import_and_save", benchmark::kMillisecond, BM_ImportAndSave, true);
    tarn::bench::registerTimed("window_import_and_save", benchmark::kMillisecond, BM_ImportAndSave,
                               false);
    tarn::bench::registerTimed("export", BM_Export);
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&argc, argv, reporter);

    struct stat st {};
    ::stat(textPath.c_str(), &st);
    const double fileMegabytes = double(st.st_size) / (1024.0 * 1024.0);
    const double peakMegabytes = double(peakBytes) / (1024.0 * 1024.0);
    std::printf("\nimport and save / copy file: %.2f (target <= 3.0)\n",
                reporter.ratio("import_and_save", "copy_text_file"));
    std::printf("window import and save / copy: %.2f (working files; no target)\n",
                reporter.ratio("window_import_and_save", "copy_text_file"));
    std::printf("export / copy file:          %.2f (target <= 2.0)\n",
                reporter.ratio("export", "copy_text_file"));
    std::printf("memory of import and save:   %.2f MB = %.3f x the file (target <= 2.0)\n",
                peakMegabytes, peakMegabytes / fileMegabytes);
    std::printf("export gives back the imported file: %s\n",
                sameBytes(textPath, exportPath) ? "yes" : "NO");

    tarn::bench::removeBenchDirectory(benchDirectory);
    return 0;
}
