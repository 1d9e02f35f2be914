// Measures `tarn links` over the benchmark folder (10,000 topics, about 50 MB, every
// fifth text holding jump statements) as a whole process, against `grep -c '\[~'` over
// the same file, both run in turn in the same run, and prints the ratio:
//   tarn links  vs.  grep -c '\[~' over the folder file   <= 3.0

#include "bench/bench_folder.h"
#include "tests/folder/folder_builder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string benchDirectory;
std::string folderPath;

// Five followed statements and one that is not, in every fifth text; every target exists.
std::string statementsFor(int i) {
    if (i % 5 != 0)
        return {};
    std::string other = tarn::bench::topicName((i * 7 + 3) % tarn::bench::topicCount);
    return "See [~JUMP " + other + "] and [~REF " + tarn::bench::topicName(i / 2) + "].\r\n" +
           "[~JUMPTRN BENCH.TRN::" + other + "] [~JUMPFILE readme.txt] [~JUMPTXT readme.txt] " +
           "[~JUMPTO not followed]\r\n";
}

void BM_GrepStatements(benchmark::State& state) {
    tarn::bench::runProcessEach(state, {"grep", "-c", "\\[~", folderPath},
                                benchDirectory + "/output", "grep did not run");
}

void BM_TarnLinks(benchmark::State& state) {
    tarn::bench::runProcessEach(state, {TARN_BINARY, "links", folderPath},
                                benchDirectory + "/output",
                                "tarn links failed or found a missing target");
}

} // namespace

int main(int argc, char** argv) {
    benchDirectory = tarn::bench::makeBenchDirectory();
    if (benchDirectory.empty())
        return 1;
    folderPath = tarn::bench::writeBenchFolderIn(benchDirectory, statementsFor);
    tarn::test::writeFile(benchDirectory + "/readme.txt", "the file the jumps lead to\n");
    tarn::bench::pageInAsRead(folderPath);
    // tarn reads its settings from here, not from the user's own.
    ::setenv("TARNFOLDERS_SETTINGS_DIR", benchDirectory.c_str(), 1);

    tarn::bench::registerTimed("grep_statements", BM_GrepStatements);
    tarn::bench::registerTimed("tarn_links", BM_TarnLinks);
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&argc, argv, reporter);

    std::printf("\ntarn links / grep -c:  %.2f (target <= 3.0)\n",
                reporter.ratio("tarn_links", "grep_statements"));

    tarn::bench::removeBenchDirectory(benchDirectory);
    return 0;
}
