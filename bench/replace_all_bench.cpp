// Measures Replace of all occurrences without prompting in an editor holding a full
// text (125 lines of 256 characters, 16,000 matches, 32,250 characters) against one
// QString::replace of the same text in the same run:
//   the editor's Replace All  vs. QString::replace   <= 10

#include "bench/bench_folder.h"
#include "editors/edit_window.h"
#include "editors/editor_control.h"
#include "editors/logic/edit_commands.h"
#include "editors/logic/search_settings.h"
#include "platform/dialog_service.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

QString fullText() {
    QString line;
    for (int i = 0; i < 128; ++i)
        line += QStringLiteral("ab");
    QString text;
    for (int i = 0; i < 125; ++i)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Answers the Replace dialog with OK and the fields it was given.
class AcceptingDialogs : public tarn::DialogService {
public:
    tarn::DialogResult run(const tarn::DialogRequest& request) override {
        return {1, request.fields};
    }
};

void BM_QStringReplace(benchmark::State& state, Qt::CaseSensitivity cs) {
    const QString text = fullText();
    for (auto _ : state) {
        QString copy = text;
        copy.replace(QStringLiteral("a"), QStringLiteral("e"), cs);
        benchmark::DoNotOptimize(copy.data());
    }
}

// Replace (24327) through the window; the Replace dialog takes the settings as they
// stand. Loading the text is not timed.
void BM_EditorReplaceAll(benchmark::State& state, bool caseSensitive) {
    AcceptingDialogs dialogs;
    tarn::DialogService* previous = tarn::setDialogService(&dialogs);
    tarn::TSearchSettings& settings = tarn::programSearchSettings();
    settings.findText = "a";
    settings.replaceText = "e";
    settings.setCaseSensitive(caseSensitive);
    settings.replaceAll = 1;
    settings.promptOnReplace = 0;
    tarn::TEditWindow window;
    window.resize(600, 400);
    window.show();
    const QString text = fullText();
    for (auto _ : state) {
        state.PauseTiming();
        window.editor()->setText(text);
        state.ResumeTiming();
        window.handleCommand(tarn::editcmd::replace);
        state.PauseTiming();
        if (window.editor()->toPlainText().contains(u'a'))
            state.SkipWithError("not every match was replaced");
        state.ResumeTiming();
    }
    tarn::setDialogService(previous);
}

} // namespace

int main(int argc, char** argv) {
    const std::string directory = tarn::bench::makeBenchDirectory();
    if (directory.empty())
        return 1;
    ::setenv("TARNFOLDERS_SETTINGS_DIR", directory.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    using tarn::bench::registerTimed;
    registerTimed("qstring_replace", benchmark::kMicrosecond, BM_QStringReplace, Qt::CaseSensitive);
    registerTimed("editor_replace_all", benchmark::kMicrosecond, BM_EditorReplaceAll, true);
    registerTimed("qstring_replace_nocase", benchmark::kMicrosecond, BM_QStringReplace,
                  Qt::CaseInsensitive);
    registerTimed("editor_replace_all_nocase", benchmark::kMicrosecond, BM_EditorReplaceAll, false);
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&argc, argv, reporter);

    std::printf("\nReplace All / QString::replace:                %.2f (target <= 10)\n",
                reporter.ratio("editor_replace_all", "qstring_replace"));
    std::printf("Replace All ignoring case / the same, ignoring: %.2f (target <= 10)\n",
                reporter.ratio("editor_replace_all_nocase", "qstring_replace_nocase"));

    tarn::bench::removeBenchDirectory(directory);
    return 0;
}
