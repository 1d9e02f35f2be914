// Measures the folder window over the large benchmark folder (10,000 topics), offscreen,
// against the folder document's read alone in the same run:
//   opening into a window (read, list filled, shown, painted once) vs. the read  <= 1.5
//   memory of the window and its list beyond the open document                  <= 2 MB
//   moving a block of 100 selected topics to the end, and deleting them,
//   each against the window's opening                                           <  1.0
//   Find for a text in no topic, through every name and text, against Select
//   Topics Containing Text for the same text                                    <= 2.0

#include "bench/bench_folder.h"
#include "folder/folder_document.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_list_box.h"
#include "editors/logic/search_dialog_fields.h"
#include "platform/dialog_service.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string folderPath;

// A window with the folder opened in it, shown and painted once.
std::unique_ptr<tarn::TFolderWindow> openWindow() {
    auto window = std::make_unique<tarn::TFolderWindow>(nullptr, folderPath, std::string());
    window->resize(600, 500);
    window->show();
    // The deferred opening is the window's first posted message.
    QCoreApplication::sendPostedEvents(window.get());
    window->repaint();
    return window;
}

// Every hundredth topic, so that the block gathers from all over the list.
void selectHundred(tarn::TTopicListBox& list) {
    list.deselectAll();
    for (int i = 0; i < 100; ++i)
        list.setItemSelected(i * (list.itemCount() / 100), true);
}

void BM_ReadDocument(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<tarn::TFolderDocument>(folderPath);
        state.ResumeTiming();
        if (!folder->openFolderDocument())
            state.SkipWithError("the folder does not open");
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}

void BM_OpenWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto window = openWindow();
        if (!window->loaded())
            state.SkipWithError("the folder does not open");
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_MoveHundredToEnd(benchmark::State& state) {
    auto window = openWindow();
    for (auto _ : state) {
        state.PauseTiming();
        selectHundred(window->topicList());
        state.ResumeTiming();
        window->moveSelectedTopics(tarn::MoveKind::toBottom);
        window->repaint();
    }
}

void BM_DeleteHundred(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto window = openWindow();
        selectHundred(window->topicList());
        state.ResumeTiming();
        window->deleteSelectedTopics(false);
        window->repaint();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// Answers the search dialog with a text that no topic holds (names and texts searched,
// from the first topic) and every message box with OK.
class AbsentTextDialogs : public tarn::DialogService {
public:
    tarn::DialogResult run(const tarn::DialogRequest& request) override {
        tarn::DialogResult result;
        result.endCode = 1;
        result.fields = request.fields;
        result.fields[tarn::findTextControl] = "Absent Needle";
        result.fields[tarn::folderSearchContentsControl] = "1";
        result.fields[tarn::folderStartAtFirstControl] = "1";
        messages += request.resource == "INFOMSG";
        return result;
    }
    int messages = 0; // the walk's end is told in one
};

void BM_Search(benchmark::State& state, int command) {
    AbsentTextDialogs dialogs;
    tarn::DialogService* previous = tarn::setDialogService(&dialogs);
    auto window = openWindow();
    for (auto _ : state)
        window->searchCommand(command);
    if (command == tarn::foldercmd::find && dialogs.messages != int(state.iterations()))
        state.SkipWithError("the walk did not reach the end");
    tarn::setDialogService(previous);
}

// Heap taken by the open document alone and by the window with it.
std::pair<double, double> megabytesOpen() {
    constexpr double megabyte = 1024.0 * 1024.0;
    std::size_t before = tarn::bench::allocatedBytes();
    double document = 0;
    {
        tarn::TFolderDocument folder(folderPath);
        if (folder.openFolderDocument())
            document = double(tarn::bench::allocatedBytes() - before) / megabyte;
    }
    before = tarn::bench::allocatedBytes();
    double window = 0;
    {
        auto opened = openWindow();
        window = double(tarn::bench::allocatedBytes() - before) / megabyte;
    }
    return {document, window};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string directory = tarn::bench::makeBenchDirectory();
    if (directory.empty())
        return 1;
    folderPath = tarn::bench::writeBenchFolderIn(directory);
    // Warm the first window's one-time costs (fonts, pictures, styles) before measuring.
    openWindow();

    tarn::bench::registerTimed("read_document", BM_ReadDocument);
    tarn::bench::registerTimed("open_window", BM_OpenWindow);
    tarn::bench::registerTimed("move_hundred_to_end", BM_MoveHundredToEnd);
    tarn::bench::registerTimed("delete_hundred", BM_DeleteHundred);
    tarn::bench::registerTimed("select_containing", benchmark::kMillisecond, BM_Search,
                               tarn::foldercmd::selectContaining);
    tarn::bench::registerTimed("find_absent", benchmark::kMillisecond, BM_Search,
                               tarn::foldercmd::find);
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&argc, argv, reporter);

    const auto [document, window] = megabytesOpen();
    std::printf("\nopen window / read document:  %.2f (target <= 1.5)\n",
                reporter.ratio("open_window", "read_document"));
    std::printf("move 100 to end / open window: %.2f (target < 1.0)\n",
                reporter.ratio("move_hundred_to_end", "open_window"));
    std::printf("delete 100 / open window:      %.2f (target < 1.0)\n",
                reporter.ratio("delete_hundred", "open_window"));
    std::printf("find / select containing:      %.2f (target <= 2.0)\n",
                reporter.ratio("find_absent", "select_containing"));
    std::printf("memory: document %.2f MB, window with document %.2f MB, window and list %.2f MB "
                "(target <= 2 MB)\n",
                document, window, window - document);

    tarn::bench::removeBenchDirectory(directory);
    return 0;
}
