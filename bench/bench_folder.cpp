/*
 * Builds a large folder file from generated text, times benchmarks and outside programs against
 * it, and compares their times. The directory must exist before writeBenchFolderIn writes into it,
 * and RatioReporter::ratio finds times only after runBenchmarks has passed results to ReportRuns.
 * Apart from the reporter's times and the reused I/O buffers, nothing is kept in memory between
 * calls.
 */
#include "bench/bench_folder.h"

#include "tests/folder/folder_builder.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarn::bench {
namespace {

constexpr std::size_t averageTextSize = 5243; // 10,000 texts of about 50 MB

// A text of lines of varying length, CR LF line ends, about size bytes.
std::string makeText(std::size_t size, unsigned seed) {
    // The result is never longer than size and at most 2 bytes shorter; a size of 2 or less gives
    // an empty text. Both loops keep room for the closing CR LF.
    std::string text;
    text.reserve(size + 80);
    while (text.size() + 2 < size) {
        // The unsigned arithmetic wraps, so the same seed gives the same text on each run; lines
        // have 20 to 79 letters before the size limit cuts the last one.
        std::size_t line = 20 + (seed = seed * 1103515245u + 12345u) % 60;
        for (std::size_t i = 0; i < line && text.size() + 2 < size; ++i)
            text += char('a' + (seed >> (i % 16)) % 26);
        text += "\r\n";
    }
    return text;
}

} // namespace

std::string topicName(int i) {
    return "Topic number " + std::to_string(i) + " of the benchmark";
}

void writeBenchFolder(const std::string& path, std::string (*statementsFor)(int)) {
    test::FolderFileDescription description;
    description.setHeaderWord(test::headerAt::userOrder, 1);
    test::RecordWords words = test::defaultRecordWords();
    for (int i = 0; i < topicCount; ++i) {
        words[8] = std::uint16_t(i);
        // Sizes run from 4243 to 6243 and repeat every 2001 topics, which centres them on
        // averageTextSize.
        std::size_t size = averageTextSize - 1000 + std::size_t(i % 2001);
        std::string statements = statementsFor ? statementsFor(i) : std::string();
        // The min keeps the unsigned subtraction from wrapping: statements longer than size leave
        // 0 bytes to generate instead of a huge count.
        description.addTopic(
            topicName(i),
            statements + makeText(size - std::min(size, statements.size()), unsigned(i)), words);
    }
    test::writeFile(path, test::buildFolderFile(description));
}

std::string makeBenchDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarnbench-XXXXXX";
    // mkdtemp replaces the X's inside pattern itself, so pattern holds the real name once the call
    // succeeds.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void removeBenchDirectory(const std::string& directory) {
    if (std::getenv("TARNBENCH_KEEP")) {
        std::printf("kept %s\n", directory.c_str());
        return;
    }
    // With an error code passed in, a failed removal is dropped instead of thrown.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

void printFolderSize(const std::string& path) {
    std::printf("folder: %d topics, %.1f MB\n", topicCount,
                double(std::filesystem::file_size(path)) / (1024.0 * 1024.0));
}

std::string writeBenchFolderIn(const std::string& directory, std::string (*statementsFor)(int)) {
    const std::string path = directory + "/BENCH.TRN";
    writeBenchFolder(path, statementsFor);
    printFolderSize(path);
    return path;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    // With --benchmark_repetitions the median of the repetitions counts (it comes after
    // the mean), so that a few runs slowed by other work on the machine do not.
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        // Other aggregates, such as the standard deviation, must not overwrite the time. The key
        // is the registered name without suffixes such as "/real_time", and the time is in the
        // benchmark's own unit, so compare only benchmarks registered with the same unit.
        if (run.run_type == Run::RT_Iteration ||
            (run.run_type == Run::RT_Aggregate &&
             (run.aggregate_name == "mean" || run.aggregate_name == "median")))
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::ratio(const std::string& measured, const std::string& baseline) const {
    auto m = times.find(measured), b = times.find(baseline);
    // A baseline time of 0 also gives -1, which avoids dividing by zero.
    return m == times.end() || b == times.end() || b->second == 0 ? -1 : m->second / b->second;
}

void runBenchmarks(int* argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

// argv must hold at least the program name. The pointers in args refer to argv's own strings, and
// the null pointer added last ends the list.
int runProcess(const std::vector<std::string>& argv, const std::string& outputPath) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int started = ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: when the start failed, child may still be -1, and waitpid would then wait
    // for any child. A program ended by a signal has no exit status and also gives -1.
    if (started != 0 || ::waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void runProcessEach(benchmark::State& state, const std::vector<std::string>& argv,
                    const std::string& outputPath, const std::string& error, int expected) {
    for (auto _ : state)
        if (runProcess(argv, outputPath) != expected)
            state.SkipWithError(error.c_str());
}

std::size_t allocatedBytes() {
    struct mallinfo2 info = ::mallinfo2();
    // Large blocks that malloc maps separately are not part of uordblks, so hblkhd is added.
    return info.uordblks + info.hblkhd;
}

// The sync comes first because POSIX_FADV_DONTNEED does not drop pages that are still waiting to
// be written.
void pageInAsRead(const std::string& path) {
    ::sync();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    static char buffer[1 << 16];
    // The data is thrown away; reading to the end is what fills the cache again.
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
}

void copyFlushed(const std::string& from, const std::string& to) {
    // The buffer is static so that only the first copy pays for allocating it.
    static std::vector<char> buffer(1 << 20);
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ssize_t got;
    // A short write aborts, since a partial copy would make the baseline look too fast; the fsync
    // after the loop puts the disk's time into the measurement.
    while ((got = ::read(in, buffer.data(), buffer.size())) > 0)
        if (::write(out, buffer.data(), std::size_t(got)) != got)
            std::abort();
    ::fsync(out);
    ::close(out);
    ::close(in);
}

} // namespace tarn::bench
