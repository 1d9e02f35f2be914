// Measures Jumps to This Topic and a rename that carries 1,000 jumps along, over the
// 10,000-topic benchmark folder in which every tenth text jumps to one topic, against
// `tarn links --to` for that topic as a whole process in the same run:
//   Jumps to This Topic (find, fill the dialog's list)  vs. tarn links --to  <= 2.0
//   Rename with Yes (find, rewrite 1,000 texts, rename) vs. tarn links --to  <= 3.0
// The window has its folder open, so opening it is not timed (tarn's run includes it).

#include "bench/bench_folder.h"
#include "folder/folder_document.h"
#include "folder/working_directory.h"
#include "folderwin/jumps_to_topic_dialog.h"
#include "jumps/jumps_to_topic.h"
#include "platform/dialog_service.h"
#include "qtservices/dialog_fields.h"
#include "qtservices/qt_dialog_service.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::string benchDirectory;
std::string folderPath;
std::string target;

// A jump to the target in every tenth text (1,000 of them), other statements in every
// fifth, as in the links benchmark.
std::string statementsFor(int i) {
    std::string statements;
    if (i % 10 == 1)
        statements += "Back to [~JUMP " + target + "] here.\r\n";
    if (i % 5 == 0)
        statements += "See [~JUMP " +
                      tarn::bench::topicName((i * 7 + 3) % tarn::bench::topicCount) +
                      "] and [~JUMPFILE readme.txt].\r\n";
    return statements;
}

// Fills the dialog's list as the Qt dialog service would, without running it.
class FillingDialogs : public tarn::DialogService {
public:
    tarn::DialogResult run(const tarn::DialogRequest& request) override {
        std::unique_ptr<QDialog> dialog(
            tarn::findDialogFactory(request.resource)(request, nullptr));
        tarn::putDialogFields(dialog.get(), request.fields);
        rows = request.fields.at(tarn::jumpsToTopicList).size();
        return {};
    }
    std::size_t rows = 0;
};

void BM_TarnLinksTo(benchmark::State& state) {
    tarn::bench::runProcessEach(state, {TARN_BINARY, "links", folderPath, "--to", target},
                                benchDirectory + "/output", "tarn links --to failed");
}

std::vector<tarn::IncomingJump> jumpsIn(tarn::TFolderDocument& folder) {
    std::vector<tarn::IncomingJump> jumps;
    tarn::TIncomingJumpFinder finder = tarn::jumpFinderFor(folder, target);
    tarn::findJumpsToTopic(folder, finder, nullptr, jumps);
    return jumps;
}

void BM_JumpsToTopic(benchmark::State& state) {
    FillingDialogs dialogs;
    tarn::DialogService* previous = tarn::setDialogService(&dialogs);
    tarn::TFolderDocument folder(folderPath);
    if (!folder.openFolderDocument(tarn::FileAccess::readOnly))
        state.SkipWithError("the folder does not open");
    for (auto _ : state) {
        const std::vector<tarn::IncomingJump> jumps = jumpsIn(folder);
        std::vector<tarn::JumpListRow> rows;
        for (const tarn::IncomingJump& jump : jumps)
            rows.push_back({QString::fromStdString(jump.sourceTopic),
                            jump.line,
                            QStringLiteral("[~JUMP %1]").arg(QString::fromStdString(target)),
                            {}});
        tarn::runJumpsToTopicDialog(QString::fromStdString(target), rows);
        if (jumps.size() != 1000)
            state.SkipWithError("not the 1,000 jumps");
    }
    tarn::setDialogService(previous);
}

void BM_RenameWithJumps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<tarn::TFolderDocument>(folderPath);
        if (!folder->openFolderDocument(tarn::FileAccess::readWrite)) {
            state.SkipWithError("the folder does not open");
            break;
        }
        state.ResumeTiming();
        const std::vector<tarn::IncomingJump> jumps = jumpsIn(*folder);
        const tarn::JumpRewriteResult result =
            tarn::rewriteJumpsToTopic(*folder, jumps, "Renamed Target", nullptr);
        if (!result.ok || result.changed != 1000 || !folder->renameTopic(target, "Renamed Target"))
            state.SkipWithError("the rename did not carry the 1,000 jumps");
        state.PauseTiming();
        folder.reset(); // closes it, removing its working files
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchDirectory = tarn::bench::makeBenchDirectory();
    if (benchDirectory.empty())
        return 1;
    // tarn and the folder's working directories stay in the scratch directory.
    ::setenv("TARNFOLDERS_SETTINGS_DIR", benchDirectory.c_str(), 1);
    ::setenv("TMPDIR", benchDirectory.c_str(), 1);
    tarn::prepareFolderStorage(tarn::WorkingDirectoryMaker::tarn);
    tarn::registerJumpsToTopicDialog();
    target = tarn::bench::topicName(0);
    folderPath = tarn::bench::writeBenchFolderIn(benchDirectory, statementsFor);

    tarn::bench::registerTimed("tarn_links_to", BM_TarnLinksTo);
    tarn::bench::registerTimed("jumps_to_topic", BM_JumpsToTopic);
    tarn::bench::registerTimed("rename_with_jumps", BM_RenameWithJumps);
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&argc, argv, reporter);

    std::printf("\nJumps to This Topic / tarn links --to:  %.2f (target <= 2.0)\n",
                reporter.ratio("jumps_to_topic", "tarn_links_to"));
    std::printf("rename with 1,000 jumps / tarn links --to:  %.2f (target <= 3.0)\n",
                reporter.ratio("rename_with_jumps", "tarn_links_to"));

    tarn::bench::removeBenchDirectory(benchDirectory);
    return 0;
}
