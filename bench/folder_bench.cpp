// Measures a large folder (10,000 topics, about 50 MB of text) against baselines taken
// in the same run, and prints each figure as a ratio:
//   opening (the whole index, no texts)  vs. reading the file's bytes once   <= 1.0
//   saving (every text copied)           vs. copying the file (both flushed) <= 1.5
//   memory of the open folder beyond the empty program                       <= 8 MB

#include "bench/bench_folder.h"
#include "folder/folder_document.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string benchDirectory;
std::string folderPath;
std::string copyPath;

void readBytesOnce() {
    static std::vector<char> buffer(1 << 20);
    int fd = ::open(folderPath.c_str(), O_RDONLY | O_CLOEXEC);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

void BM_ReadFileBytes(benchmark::State& state) {
    for (auto _ : state)
        readBytesOnce();
}

// Opening only: making the document and closing it again are not timed.
void BM_OpenFolder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<tarn::TFolderDocument>(folderPath);
        state.ResumeTiming();
        if (!folder->openFolderDocument(tarn::FileAccess::readOnly))
            state.SkipWithError("the folder does not open");
        benchmark::DoNotOptimize(folder->topics().count());
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}

void BM_CopyFile(benchmark::State& state) {
    for (auto _ : state)
        tarn::bench::copyFlushed(folderPath, copyPath);
}

void BM_SaveFolder(benchmark::State& state) {
    tarn::TFolderDocument folder(folderPath);
    if (!folder.openFolderDocument()) {
        state.SkipWithError("the folder does not open");
        return;
    }
    for (auto _ : state) {
        folder.setModified();
        if (!folder.saveFolder(folderPath, false))
            state.SkipWithError("the folder does not save");
    }
}

double openFolderMegabytes() {
    std::size_t before = tarn::bench::allocatedBytes();
    double megabytes = 0;
    {
        tarn::TFolderDocument folder(folderPath);
        if (folder.openFolderDocument(tarn::FileAccess::readOnly))
            megabytes = double(tarn::bench::allocatedBytes() - before) / (1024.0 * 1024.0);
    }
    return megabytes;
}

} // namespace

int main(int argc, char** argv) {
    benchDirectory = tarn::bench::makeBenchDirectory();
    if (benchDirectory.empty())
        return 1;
    folderPath = tarn::bench::writeBenchFolderIn(benchDirectory);
    copyPath = benchDirectory + "/COPY.TRN";

    tarn::bench::registerTimed("read_file_bytes", BM_ReadFileBytes);
    tarn::bench::registerTimed("open_folder", BM_OpenFolder);
    tarn::bench::registerTimed("copy_file", BM_CopyFile);
    tarn::bench::registerTimed("save_folder", BM_SaveFolder);
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&argc, argv, reporter);

    double megabytes = openFolderMegabytes();
    std::printf("\nopen / read file bytes:  %.2f (target <= 1.0)\n",
                reporter.ratio("open_folder", "read_file_bytes"));
    std::printf("save / copy file:        %.2f (target <= 1.5)\n",
                reporter.ratio("save_folder", "copy_file"));
    std::printf("memory of the open folder: %.2f MB (target <= 8 MB)\n", megabytes);

    tarn::bench::removeBenchDirectory(benchDirectory);
    return 0;
}
