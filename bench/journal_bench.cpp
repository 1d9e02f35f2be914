// Measures the journal of an editor's unsaved text: 2,000 characters typed at a steady
// pace (one every 5 ms) at the end of a 30,000-character text, in an editor window
// offscreen, with journaling off and then on in the same run:
//   journals written per second of typing                        <= 1
//   each keystroke's delay (from when it was due until it was handled: the time the
//   event loop was busy with anything else, the journal's timer included, plus the
//   handling itself), with journal vs. without: mean, 99th percentile and slowest
//                                                                 <= 1.0 (within noise)
// The window is the file editor base, whose journal code every editor shares (a topic
// editor differs only in the directory it names).

#include "bench/bench_folder.h"
#include "editors/editor_control.h"
#include "editors/file_edit_window.h"
#include "folder/recovery_record_keeper.h"
#include "folder/text_file_journals.h"

#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int typedCharacters = 2000;
constexpr auto pace = std::chrono::milliseconds(5);

// 30,000 characters as the editor counts them (each line break as CR LF).
QString thirtyThousandCharacters() {
    const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog, again and ");
    QString text;
    while (text.size() + text.count(u'\n') + line.size() + 1 <= 30000)
        text += line + u'\n';
    return text;
}

struct Session {
    std::vector<double> delays; // microseconds
    std::uint64_t journals = 0; // written while typing
    double seconds = 0;
    double snapshotMicroseconds = 0; // the typing thread's part of one journal
};

Session typeSteadily(bool journaling, int characters = typedCharacters) {
    tarn::TFileEditWindow::setJournaling(journaling);
    auto window = std::make_unique<tarn::TFileEditWindow>(nullptr, QString());
    window->resize(640, 480);
    window->show();
    tarn::TEditorControl* editor = window->editor();
    editor->setText(thirtyThousandCharacters());
    editor->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    std::shared_ptr<tarn::TRecoveryRecordKeeper> keeper = tarn::textFileJournalKeeper();
    const std::uint64_t writesBefore = keeper ? keeper->journalWrites() : 0;

    Session session;
    const char* words = "lorem ipsum dolor sit amet ";
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < characters; ++i) {
        const Clock::time_point due = start + i * pace;
        while (Clock::now() < due)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QTest::keyClick(editor, words[i % 27]);
        session.delays.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - due).count());
    }
    session.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (keeper)
        session.journals = keeper->journalWrites() - writesBefore;
    if (journaling) {
        // What a journal costs the typing thread: taking the text and queueing it.
        constexpr int snapshots = 100;
        const Clock::time_point from = Clock::now();
        for (int i = 0; i < snapshots; ++i)
            window->writeJournal();
        session.snapshotMicroseconds =
            std::chrono::duration<double, std::micro>(Clock::now() - from).count() / snapshots;
        tarn::waitForJournalWrites();
    }
    editor->setModified(false); // given up: the journal goes
    return session;
}

// Rounds alternate between the two, so that a busy machine weighs on both alike.
constexpr int rounds = 3;
std::map<bool, std::vector<Session>> sessions;

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(fraction * double(values.size() - 1))];
}

double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

void BM_Typing(benchmark::State& state, bool journaling) {
    for (auto _ : state) {
        Session session = typeSteadily(journaling);
        state.SetIterationTime(mean(session.delays) / 1e6);
        state.counters["p99_us"] = percentile(session.delays, 0.99);
        state.counters["max_us"] = percentile(session.delays, 1.0);
        state.counters["journals_per_s"] = double(session.journals) / session.seconds;
        sessions[journaling].push_back(std::move(session));
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string directory = tarn::bench::makeBenchDirectory();
    if (directory.empty())
        return 1;
    qputenv("TMPDIR", directory.c_str()); // the journals' directory goes below it
    QApplication application(argc, argv);
    typeSteadily(false, 200); // warm fonts and layout before measuring

    for (int round = 0; round < rounds; ++round)
        for (bool journaling : {false, true})
            benchmark::RegisterBenchmark(journaling ? "typing_with_journal"
                                                    : "typing_without_journal",
                                         BM_Typing, journaling)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    tarn::bench::RatioReporter reporter;
    tarn::bench::runBenchmarks(&argc, argv, reporter);

    if (sessions[true].size() == rounds && sessions[false].size() == rounds) {
        std::uint64_t most = 0;
        double mostRate = 0;
        for (const Session& with : sessions[true]) {
            mostRate = std::max(mostRate, double(with.journals) / with.seconds);
            most = std::max(most, with.journals);
        }
        std::printf("\njournals written while typing: at most %llu in %.1f s, %.2f a second "
                    "(target <= 1)\n",
                    static_cast<unsigned long long>(most), sessions[true][0].seconds, mostRate);
        std::printf("typing thread's part of one journal (text taken and queued): %.0f us\n",
                    sessions[true][0].snapshotMicroseconds);
        std::printf("keystroke delay with / without journal, round by round (target <= 1.0, "
                    "within noise):\n");
        for (int round = 0; round < rounds; ++round) {
            const Session& with = sessions[true][round];
            const Session& without = sessions[false][round];
            std::printf("  round %d: mean %.2f, 99th percentile %.2f, slowest %.2f "
                        "(without: mean %.0f us, p99 %.0f us, slowest %.0f us)\n",
                        round + 1, mean(with.delays) / mean(without.delays),
                        percentile(with.delays, 0.99) / percentile(without.delays, 0.99),
                        percentile(with.delays, 1.0) / percentile(without.delays, 1.0),
                        mean(without.delays), percentile(without.delays, 0.99),
                        percentile(without.delays, 1.0));
        }
        // All keystrokes of all rounds together.
        std::vector<double> with, without;
        for (int round = 0; round < rounds; ++round) {
            with.insert(with.end(), sessions[true][round].delays.begin(),
                        sessions[true][round].delays.end());
            without.insert(without.end(), sessions[false][round].delays.begin(),
                           sessions[false][round].delays.end());
        }
        std::printf("  all rounds: mean %.2f, 99th percentile %.2f, slowest %.2f\n",
                    mean(with) / mean(without), percentile(with, 0.99) / percentile(without, 0.99),
                    percentile(with, 1.0) / percentile(without, 1.0));
    }
    tarn::bench::removeBenchDirectory(directory);
    return 0;
}
