#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>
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
// Prints the folder's topic count and size.
void printFolderSize(const std::string& path);

// Bytes the allocator has handed out (heap and large mapped blocks).
std::size_t allocatedBytes();

// Runs the program (argv[0] a path) with standard output and error thrown away and
// waits for it; its exit status, -1 when it could not run.
int runProcess(const std::vector<std::string>& argv);

// Registers a benchmark timed in real time and shown in milliseconds.
void registerTimed(const char* name, void (*run)(benchmark::State&));

// Keeps the mean real time of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // measured / baseline; -1 when either did not run.
    double ratio(const std::string& measured, const std::string& baseline) const;

private:
    std::map<std::string, double> times;
};

} // namespace tarn::bench
