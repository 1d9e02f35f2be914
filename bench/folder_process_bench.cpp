// Measures tarn on the benchmark folder (10,000 topics, about 50 MB) as whole processes,
// against other programs doing the plain work on the same file in the same run:
//   tarn info (opening the folder)       vs. dd reading the file            <= 1.3
//   tarn add (opening and saving it)     vs. dd copying it, flushed         <= 1.3
//   tarn grep for a text in no topic     vs. grep -F -i -c over the file    <= 2.0
//   tarn links                           vs. grep -c '\[~' over the file    <= 3.0
// Twelve repetitions of each run in random order, so that a machine that slows down or
// speeds up during the run moves every figure alike; the ratios use their medians
// (flags on the command line come after these defaults and override them).
// TARNBENCH_TARN names another tarn to measure (a build to compare with).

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
std::string copyPath;
std::string textPath;
std::string tarnBinary = TARN_BINARY;
int added = 0;

// Every fifth text holds jump statements whose targets exist, as in links_bench.
std::string statementsFor(int i) {
    if (i % 5 != 0)
        return {};
    return "See [~JUMP " + tarn::bench::topicName((i * 7 + 3) % tarn::bench::topicCount) +
           "] and [~REF " + tarn::bench::topicName(i / 2) + "].\r\n";
}

void runEach(benchmark::State& state, const std::vector<std::string>& argv, int expected) {
    tarn::bench::runProcessEach(state, argv, benchDirectory + "/output", argv[0] + " failed",
                                expected);
}

void BM_ReadWithDd(benchmark::State& state) {
    runEach(state, {"dd", "if=" + folderPath, "of=/dev/null", "bs=1M"}, 0);
}

void BM_TarnInfo(benchmark::State& state) {
    runEach(state, {tarnBinary, "info", folderPath}, 0);
}

void BM_CopyWithDd(benchmark::State& state) {
    runEach(state, {"dd", "if=" + folderPath, "of=" + copyPath, "bs=1M", "conv=fsync"}, 0);
}

// Each run adds one more small topic and saves the folder (with its backup).
void BM_TarnAdd(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> argv{tarnBinary, "add", folderPath,
                                      "Added topic " + std::to_string(++added), textPath};
        if (tarn::bench::runProcess(argv) != 0)
            state.SkipWithError("tarn add failed");
    }
}

void BM_Grep(benchmark::State& state) {
    runEach(state, {"grep", "-F", "-i", "-c", "Absent Needle", folderPath}, 1);
}

void BM_TarnGrep(benchmark::State& state) {
    runEach(state, {tarnBinary, "grep", folderPath, "Absent Needle"}, 1);
}

void BM_GrepStatements(benchmark::State& state) {
    runEach(state, {"grep", "-c", "\\[~", folderPath}, 0);
}

void BM_TarnLinks(benchmark::State& state) {
    runEach(state, {tarnBinary, "links", folderPath}, 0);
}

} // namespace

int main(int argc, char** argv) {
    benchDirectory = tarn::bench::makeBenchDirectory();
    if (benchDirectory.empty())
        return 1;
    folderPath = tarn::bench::writeBenchFolderIn(benchDirectory, statementsFor);
    copyPath = benchDirectory + "/COPY.TRN";
    textPath = benchDirectory + "/added.txt";
    tarn::test::writeFile(textPath, "The text of a topic added by tarn add.\n");
    tarn::bench::pageInAsRead(folderPath);
    // tarn reads its settings from here, not from the user's own.
    ::setenv("TARNFOLDERS_SETTINGS_DIR", benchDirectory.c_str(), 1);
    if (const char* other = std::getenv("TARNBENCH_TARN"))
        tarnBinary = other;

    // A save between two runs writes the folder anew: a reader and its baseline then
    // read the same new file, so their ratio stays fair.
    tarn::bench::registerTimed("dd_read", BM_ReadWithDd);
    tarn::bench::registerTimed("tarn_info", BM_TarnInfo);
    tarn::bench::registerTimed("grep_absent", BM_Grep);
    tarn::bench::registerTimed("tarn_grep", BM_TarnGrep);
    tarn::bench::registerTimed("grep_statements", BM_GrepStatements);
    tarn::bench::registerTimed("tarn_links", BM_TarnLinks);
    tarn::bench::registerTimed("dd_copy_flushed", BM_CopyWithDd);
    tarn::bench::registerTimed("tarn_add", BM_TarnAdd);
    std::vector<char*> args{argv[0]};
    std::string repetitions = "--benchmark_repetitions=12";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetitions.data());
    args.push_back(interleaving.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&count, args.data(), reporter);

    std::printf("\ntarn info / dd read:          %.2f (target <= 1.3)\n",
                reporter.ratio("tarn_info", "dd_read"));
    std::printf("tarn add / dd flushed copy:   %.2f (target <= 1.3)\n",
                reporter.ratio("tarn_add", "dd_copy_flushed"));
    std::printf("tarn grep / grep -F -i -c:    %.2f (target <= 2.0)\n",
                reporter.ratio("tarn_grep", "grep_absent"));
    std::printf("tarn links / grep -c '\\[~':   %.2f (target <= 3.0)\n",
                reporter.ratio("tarn_links", "grep_statements"));

    tarn::bench::removeBenchDirectory(benchDirectory);
    return 0;
}
