#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// What the benchmarks share: the large benchmark folder (10,000 topics, about 50 MB of
// text), a scratch directory for it, timing whole processes, and a reporter that keeps
// each benchmark's time so that figures can be printed as ratios to a baseline measured
// in the same run.
namespace tarn::bench {

inline constexpr int benchTopicCount = 10000;

// A new private directory under $TMPDIR (or /tmp); empty on failure.
std::string makeBenchDirectory();
// Writes the benchmark folder to path and prints its size.
void writeBenchFolder(const std::string& path);

// Runs the program (argv[0] a path) with standard output and error thrown away and
// waits for it; its exit status, -1 when it could not run.
int runProcess(const std::vector<std::string>& argv);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // measured / baseline by mean real time; -1 when either is missing.
    double ratio(const std::string& measured, const std::string& baseline) const;

private:
    std::map<std::string, double> times_;
};

} // namespace tarn::bench
