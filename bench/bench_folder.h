#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

// What the benchmarks share: the large benchmark folder (10,000 topics, about 50 MB of
// text), a scratch directory, and the reporter that keeps each benchmark's time for the
// ratios they print.
namespace tarn::bench {

inline constexpr int topicCount = 10000;

// The name of topic i of the benchmark folder.
std::string topicName(int i);

// Writes the benchmark folder to path. statementsFor(i), when given, is put at the start
// of topic i's text (the text stays about as long).
void writeBenchFolder(const std::string& path, std::string (*statementsFor)(int) = nullptr);

// A new directory under $TMPDIR (else /tmp); empty on failure.
std::string makeBenchDirectory();
// Removes the directory and all in it, or with TARNBENCH_KEEP set keeps it and says where.
void removeBenchDirectory(const std::string& directory);
// Prints the folder's topic count and size.
void printFolderSize(const std::string& path);
// Writes the benchmark folder as BENCH.TRN in the directory and prints its size; its path.
std::string writeBenchFolderIn(const std::string& directory,
                               std::string (*statementsFor)(int) = nullptr);

// Drops the new file from the page cache and reads it in again, so that the cache holds
// it as after any read from the disk (a file just written is held in small pieces that
// make every reader of it several times slower).
void pageInAsRead(const std::string& path);
// Copies the file with 1 MiB reads and writes and flushes the copy to the disk: the
// baseline of the benchmarks that save.
void copyFlushed(const std::string& from, const std::string& to);

// Bytes the allocator has handed out (heap and large mapped blocks).
std::size_t allocatedBytes();

// Runs the program (argv[0] a path or looked up on PATH) and waits for it; its exit
// status, -1 when it could not run. Standard error is thrown away, and so is standard
// output unless outputPath names a file to write it to (some programs, such as grep,
// stop at the first match when the output is /dev/null).
int runProcess(const std::vector<std::string>& argv, const std::string& outputPath = {});
// Runs the program with runProcess once each iteration, its standard output written to
// outputPath, and skips the benchmark with the error when an exit status is not expected.
void runProcessEach(benchmark::State& state, const std::vector<std::string>& argv,
                    const std::string& outputPath, const std::string& error, int expected = 0);

// Registers a benchmark timed in real time and shown in the unit; args are handed to run.
template <class... Args>
void registerTimed(const char* name, benchmark::TimeUnit unit,
                   void (*run)(benchmark::State&, Args...), std::type_identity_t<Args>... args) {
    benchmark::RegisterBenchmark(name, run, args...)->Unit(unit)->UseRealTime();
}
// The same, shown in milliseconds.
inline void registerTimed(const char* name, void (*run)(benchmark::State&)) {
    registerTimed(name, benchmark::kMillisecond, run);
}

// Keeps the real time of each benchmark (the median of repetitions) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // measured / baseline; -1 when either did not run.
    double ratio(const std::string& measured, const std::string& baseline) const;

private:
    std::map<std::string, double> times;
};

// Runs the benchmarks the command line selects, reporting to the reporter.
void runBenchmarks(int* argc, char** argv, RatioReporter& reporter);

} // namespace tarn::bench
