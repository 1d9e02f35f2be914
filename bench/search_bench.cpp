// Measures the folder-wide search of the 10,000-topic benchmark folder for a text that
// occurs nowhere, against grep -F -c over the folder file's bytes in the same run:
//   the walk (in the process, folder open)  vs. grep -F -c     <= 2.0 (matching case)
//   the walk, ignoring case                 vs. grep -F -i -c  <= 2.0
//   tarn grep as a whole process            vs. the same grep  <= 2.0 (both ways)

#include "bench/bench_folder.h"
#include "folder/folder_document.h"
#include "folderwin/logic/topic_search_walk.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const char* const absentText = "Absent Needle";
std::string folderPath;

// A folder window that shows nothing and has no editors.
struct QuietHost : tarn::TTopicSearchHost {
    int firstSelectedTopic() override { return -1; }
    void selectOnlyTopic(int) override {}
    void deselectAllTopics() override {}
    void selectTopic(int) override {}
    bool openEditorText(int, std::string*) override { return false; }
    bool openTopicEditor(int) override { return true; }
    void handSearchToEditor(int, const tarn::TSearchSettings&) override {}
    void topicRenamed(int, const std::string&) override {}
    void newSearchStarted() override {}
};

void BM_Grep(benchmark::State& state, bool ignoreCase) {
    std::vector<std::string> argv{"/usr/bin/grep", "-F", "-c"};
    if (ignoreCase)
        argv.push_back("-i");
    argv.insert(argv.end(), {absentText, folderPath});
    for (auto _ : state)
        if (tarn::bench::runProcess(argv) != 1) // 1: no line matched
            state.SkipWithError("grep did not run or found the text");
}

// The walk of Find through every text, from the first topic; opening the folder is
// not timed.
void BM_Walk(benchmark::State& state, bool ignoreCase) {
    tarn::TFolderDocument folder(folderPath);
    if (!folder.openFolderDocument(tarn::FileAccess::readOnly)) {
        state.SkipWithError("the folder does not open");
        return;
    }
    QuietHost host;
    tarn::TTopicSearch search(folder, host);
    search.settings().findText = absentText;
    search.settings().setCaseSensitive(!ignoreCase);
    search.settings().searchContents = 1;
    for (auto _ : state)
        if (search.walk(false, false) != tarn::SearchEnd::reachedEnd)
            state.SkipWithError("the walk did not reach the end");
}

void BM_TarnGrep(benchmark::State& state, bool ignoreCase) {
    std::vector<std::string> argv{TARN_BINARY, "grep"};
    if (!ignoreCase)
        argv.push_back("--case");
    argv.insert(argv.end(), {folderPath, absentText});
    for (auto _ : state)
        if (tarn::bench::runProcess(argv) != 1) // 1: no topic holds it
            state.SkipWithError("tarn grep did not run or found the text");
}

} // namespace

int main(int argc, char** argv) {
    const std::string directory = tarn::bench::makeBenchDirectory();
    if (directory.empty())
        return 1;
    folderPath = tarn::bench::writeBenchFolderIn(directory);

    const struct {
        const char* name;
        void (*run)(benchmark::State&, bool);
        bool ignoreCase;
    } cases[] = {
        {"grep_case", BM_Grep, false},          {"walk_case", BM_Walk, false},
        {"tarn_grep_case", BM_TarnGrep, false}, {"grep_nocase", BM_Grep, true},
        {"walk_nocase", BM_Walk, true},         {"tarn_grep_nocase", BM_TarnGrep, true},
    };
    for (const auto& c : cases)
        tarn::bench::registerTimed(c.name, benchmark::kMillisecond, c.run, c.ignoreCase);
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&argc, argv, reporter);

    std::printf("\nwalk / grep -F -c:                 %.2f (target <= 2.0)\n",
                reporter.ratio("walk_case", "grep_case"));
    std::printf("walk ignoring case / grep -F -i -c: %.2f (target <= 2.0)\n",
                reporter.ratio("walk_nocase", "grep_nocase"));
    std::printf("tarn grep --case / grep -F -c:      %.2f (target <= 2.0)\n",
                reporter.ratio("tarn_grep_case", "grep_case"));
    std::printf("tarn grep / grep -F -i -c:          %.2f (target <= 2.0)\n",
                reporter.ratio("tarn_grep_nocase", "grep_nocase"));

    tarn::bench::removeBenchDirectory(directory);
    return 0;
}
