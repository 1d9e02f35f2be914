// Measures a large folder (10,000 topics, about 50 MB of text) against baselines taken
// in the same run, and prints each figure as a ratio:
//   opening (the whole index, no texts)  vs. reading the file's bytes once   <= 1.0
//   saving (every text copied)           vs. copying the file (both flushed) <= 1.5
//   memory of the open folder beyond the empty program                       <= 8 MB

#include "folder/folder_document.h"
#include "tests/folder/folder_builder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int topicCount = 10000;
constexpr std::size_t averageTextSize = 5243; // 10,000 texts of about 50 MB

std::string benchDirectory;
std::string folderPath;
std::string copyPath;

// A text of lines of varying length, CR LF line ends, about size bytes.
std::string makeText(std::size_t size, unsigned seed) {
    std::string text;
    text.reserve(size + 80);
    while (text.size() + 2 < size) {
        std::size_t line = 20 + (seed = seed * 1103515245u + 12345u) % 60;
        for (std::size_t i = 0; i < line && text.size() + 2 < size; ++i)
            text += char('a' + (seed >> (i % 16)) % 26);
        text += "\r\n";
    }
    return text;
}

void generateFolder() {
    tarn::test::FolderFileDescription description;
    description.setHeaderWord(tarn::test::headerAt::userOrder, 1);
    tarn::test::RecordWords words = tarn::test::defaultRecordWords();
    for (int i = 0; i < topicCount; ++i) {
        words[8] = std::uint16_t(i);
        std::size_t size = averageTextSize - 1000 + std::size_t(i % 2001);
        description.addTopic("Topic number " + std::to_string(i) + " of the benchmark",
                             makeText(size, unsigned(i)), words);
    }
    tarn::test::writeFile(folderPath, tarn::test::buildFolderFile(description));
}

void readBytesOnce() {
    static std::vector<char> buffer(1 << 20);
    int fd = ::open(folderPath.c_str(), O_RDONLY | O_CLOEXEC);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

void copyFileOnce() {
    static std::vector<char> buffer(1 << 20);
    int in = ::open(folderPath.c_str(), O_RDONLY | O_CLOEXEC);
    int out = ::open(copyPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ssize_t got;
    while ((got = ::read(in, buffer.data(), buffer.size())) > 0)
        if (::write(out, buffer.data(), std::size_t(got)) != got)
            std::abort();
    ::fsync(out);
    ::close(out);
    ::close(in);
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
        copyFileOnce();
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

// Bytes the allocator has handed out (heap and large mapped blocks).
std::size_t allocatedBytes() {
    struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

double openFolderMegabytes() {
    std::size_t before = allocatedBytes();
    double megabytes = 0;
    {
        tarn::TFolderDocument folder(folderPath);
        if (folder.openFolderDocument(tarn::FileAccess::readOnly))
            megabytes = double(allocatedBytes() - before) / (1024.0 * 1024.0);
    }
    return megabytes;
}

// Keeps the mean real time of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the mean of the repetitions counts.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean"))
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double ratio(const std::string& measured, const std::string& baseline) const {
        auto m = times.find(measured), b = times.find(baseline);
        return m == times.end() || b == times.end() || b->second == 0 ? -1 : m->second / b->second;
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarnbench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return 1;
    benchDirectory = pattern;
    folderPath = benchDirectory + "/BENCH.TRN";
    copyPath = benchDirectory + "/COPY.TRN";
    generateFolder();
    std::printf("folder: %d topics, %.1f MB\n", topicCount,
                double(std::filesystem::file_size(folderPath)) / (1024.0 * 1024.0));

    benchmark::RegisterBenchmark("read_file_bytes", BM_ReadFileBytes)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("open_folder", BM_OpenFolder)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("copy_file", BM_CopyFile)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("save_folder", BM_SaveFolder)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    double megabytes = openFolderMegabytes();
    std::printf("\nopen / read file bytes:  %.2f (target <= 1.0)\n",
                reporter.ratio("open_folder", "read_file_bytes"));
    std::printf("save / copy file:        %.2f (target <= 1.5)\n",
                reporter.ratio("save_folder", "copy_file"));
    std::printf("memory of the open folder: %.2f MB (target <= 8 MB)\n", megabytes);

    std::error_code ignored;
    std::filesystem::remove_all(benchDirectory, ignored);
    return 0;
}
