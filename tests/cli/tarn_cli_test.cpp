// Runs the built tarn tool on folders made for each case and checks its output, its
// exit status and the files it leaves.

#include "core/binary_io.h"
#include "platform/locked_file.h"
#include "test_environment.h"
#include "tests/folder/folder_builder.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarn::test {
namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

struct ToolRun {
    int status = -1;
    std::string out, err;
};

class TarnCliTest : public ::testing::Test {
protected:
    void SetUp() override { directory = makeScratchDirectory("cli"); }

    std::string pathOf(const std::string& name) const { return directory + "/" + name; }

    // Runs tarn with the arguments and the bytes on standard input.
    ToolRun tarn(const std::vector<std::string>& args, const std::string& input = {}) {
        writeFile(pathOf(".in"), input);
        pid_t child = ::fork();
        if (child == 0) {
            int in = ::open(pathOf(".in").c_str(), O_RDONLY);
            int out = ::open(pathOf(".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = ::open(pathOf(".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv{const_cast<char*>(TARN_BINARY)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(TARN_BINARY, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ToolRun run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = fileBytes(pathOf(".out"));
        run.err = fileBytes(pathOf(".err"));
        return run;
    }

    std::string writeFolder(const std::string& name, FolderFileDescription description) {
        std::string path = pathOf(name);
        writeFile(path, buildFolderFile(description));
        return path;
    }

    std::string directory;
};

TEST_F(TarnCliTest, AddCreatesTheFolderAndTheReadingCommandsShowIt) {
    std::string folder = pathOf("notes.trn");
    writeFile(pathOf("text.txt"), "Caf\xc3\xa9 \xe2\x82\xac\nsecond line\n");
    ASSERT_EQ(tarn({"add", folder, "Menu", pathOf("text.txt")}).status, 0);
    ASSERT_EQ(tarn({"add", folder, "\xc3\x84rger"}, "from stdin").status, 0);
    EXPECT_FALSE(exists(pathOf("notes.$TR")));
    EXPECT_TRUE(exists(pathOf("notes.tbk"))); // the second add replaced the first file

    ToolRun ls = tarn({"ls", folder});
    EXPECT_EQ(ls.status, 0);
    EXPECT_EQ(ls.out, "\xc3\x84rger\nMenu\n"); // sorted by name in a new folder
    EXPECT_EQ(tarn({"--raw", "ls", folder}).out, "\xc4rger\nMenu\n");

    EXPECT_EQ(tarn({"cat", folder, "Menu"}).out, "Caf\xc3\xa9 \xe2\x82\xac\r\nsecond line\r\n");
    EXPECT_EQ(tarn({"cat", "--raw", folder, "menu"}).out, "Caf\xe9 \x80\r\nsecond line\r\n");
    EXPECT_EQ(tarn({"cat", folder, "\xc3\x84rger"}).out, "from stdin\r\n");

    ToolRun info = tarn({"info", folder});
    EXPECT_EQ(info.status, 0);
    for (const char* line : {"version: 9049\n", "topicCount: 2\n", "userOrder: 0\n", "tabSize: 8\n",
                             "folderTitle: \n", "restoreDesktop: 0\n", "saveCounter: "})
        EXPECT_NE(info.out.find(line), std::string::npos) << line;

    ToolRun check = tarn({"check", folder});
    EXPECT_EQ(check.status, 0) << check.err;
}

TEST_F(TarnCliTest, RemoveAndRenameSaveWithABackup) {
    std::string folder = writeFolder(
        "r.trn", FolderFileDescription().addTopic("One", "1\r\n").addTopic("Two", "2\r\n"));
    std::string original = fileBytes(folder);
    ASSERT_EQ(tarn({"rm", folder, "One"}).status, 0);
    EXPECT_EQ(fileBytes(pathOf("r.tbk")), original);
    EXPECT_EQ(tarn({"ls", folder}).out, "Two\n");

    ASSERT_EQ(tarn({"rename", folder, "Two", "Three"}).status, 0);
    EXPECT_EQ(tarn({"ls", folder}).out, "Three\n");
    EXPECT_EQ(tarn({"cat", folder, "Three"}).out, "2\r\n");

    ToolRun missing = tarn({"rm", folder, "Nothing"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no topic"), std::string::npos);
    ToolRun taken = tarn({"add", folder, "three"}, "x");
    EXPECT_EQ(taken.status, 1);
    EXPECT_NE(taken.err.find("Topic 'three' already exists!"), std::string::npos);
}

TEST_F(TarnCliTest, TextsWindows1252CannotHoldAreRefused) {
    std::string folder = pathOf("u.trn");
    struct Case {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"add", folder, "Snow"}, "ok\nsnowman \xe2\x98\x83\n"},
        {{"add", folder, "Snow \xe2\x98\x83"}, "ok\n"},
        {{"add", folder, "Broken"}, "bad \xc3\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = tarn(c.args, c.input);
        EXPECT_EQ(run.status, 1) << c.input;
        EXPECT_NE(run.err.find("Windows-1252 cannot hold"), std::string::npos) << run.err;
    }
    EXPECT_NE(tarn({"add", folder, "Snow"}, "ok\nsnowman \xe2\x98\x83\n").err.find("line 2"),
              std::string::npos);
    EXPECT_FALSE(exists(folder));
}

TEST_F(TarnCliTest, FolderHeldByAnotherProcessIsRefusedWith27) {
    std::string folder = writeFolder("held.trn", FolderFileDescription().addTopic("One", "1\r\n"));
    std::string before = fileBytes(folder);
    LockedFile held; // this test process holds it as an open folder window would
    ASSERT_EQ(held.open(folder), FileOpenResult::ok);
    for (std::vector<std::string> args : {std::vector<std::string>{"add", folder, "Two"},
                                          {"rm", folder, "One"},
                                          {"rename", folder, "One", "Uno"},
                                          {"ls", folder},
                                          {"convert", folder}}) {
        ToolRun run = tarn(args, "text");
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("Can not open TarnFolder file '" + folder + "'!"), std::string::npos)
            << run.err;
    }
    EXPECT_EQ(fileBytes(folder), before);
    EXPECT_FALSE(exists(pathOf("held.$TR")));
    EXPECT_FALSE(exists(pathOf("held.tbk")));
}

TEST_F(TarnCliTest, ConvertAsksBeforeSavingAnOlderVersion) {
    FolderFileDescription old;
    old.version = 9048;
    old.addTopic("One", "1\r\n");
    std::string folder = writeFolder("old.trn", old);
    std::string before = fileBytes(folder);

    ToolRun refused = tarn({"convert", folder});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("is in an earlier version format"), std::string::npos);
    EXPECT_EQ(fileBytes(folder), before);

    EXPECT_EQ(tarn({"convert", "--yes", folder}).status, 0);
    EXPECT_EQ(getWord(reinterpret_cast<const std::uint8_t*>(fileBytes(folder).data())), 9049);
    EXPECT_EQ(fileBytes(pathOf("old.tbk")), before);
    EXPECT_EQ(tarn({"cat", folder, "One"}).out, "1\r\n");
}

TEST_F(TarnCliTest, CheckReportsADamagedFolder) {
    std::string bytes = buildFolderFile(FolderFileDescription().addTopic("One", "some text\r\n"));
    std::string folder = pathOf("cut.trn");
    writeFile(folder, bytes.substr(0, bytes.size() - 4));
    ToolRun run = tarn({"check", folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("seems corrupted"), std::string::npos) << run.err;
}

TEST_F(TarnCliTest, OddNamesAndOptionsOnEitherSideOfTheCommand) {
    std::string folder = pathOf("my notes \xc3\xa9.trn");
    writeFile(pathOf("the text.txt"), "from a file\n");
    ASSERT_EQ(tarn({"add", folder, "--", "-dash topic", pathOf("the text.txt")}).status, 0);
    ASSERT_EQ(tarn({"add", "--", pathOf("-lead.trn"), "T"}, "x").status, 0);
    EXPECT_TRUE(exists(pathOf("-lead.trn")));
    EXPECT_EQ(tarn({"cat", folder, "--", "-dash topic"}).out, "from a file\r\n");
    EXPECT_EQ(tarn({"--raw", "ls", folder}).out, "-dash topic\n");
    EXPECT_EQ(tarn({"ls", "--raw", folder}).out, "-dash topic\n");
    ToolRun unknown = tarn({"cat", folder, "-dash topic"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("unknown option"), std::string::npos);

    FolderFileDescription old;
    old.version = 9046;
    old.addTopic("One", "1\r\n");
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--yes", "convert"}, {"convert", "--yes"}}) {
        std::string path = writeFolder("old.trn", old);
        args.push_back(path);
        EXPECT_EQ(tarn(args).status, 0) << args[0];
        EXPECT_EQ(getWord(reinterpret_cast<const std::uint8_t*>(fileBytes(path).data())), 9049);
    }
}

TEST_F(TarnCliTest, NameWithoutExtensionIsTheTrnFileItWasSavedAs) {
    // The first add saves plain.trn; later commands naming "plain" must reach that file
    // rather than make a new folder over it.
    ASSERT_EQ(tarn({"add", pathOf("plain"), "A"}, "a").status, 0);
    ASSERT_EQ(tarn({"--yes", "add", pathOf("plain"), "B"}, "b").status, 0);
    EXPECT_FALSE(exists(pathOf("plain")));
    EXPECT_EQ(tarn({"ls", pathOf("plain")}).out, "A\nB\n");
    EXPECT_EQ(tarn({"ls", pathOf("plain.trn")}).out, "A\nB\n");
}

TEST_F(TarnCliTest, UnreadableInputAndOutputFail) {
    std::string folder = writeFolder("f.trn", FolderFileDescription().addTopic("One", "1\r\n"));
    std::string before = fileBytes(folder);
    ::mkdir(pathOf("dir").c_str(), 0700);
    ToolRun fromDirectory = tarn({"add", folder, "Two", pathOf("dir")});
    EXPECT_EQ(fromDirectory.status, 1);
    EXPECT_NE(fromDirectory.err.find("Can not open Text file: " + pathOf("dir")), std::string::npos)
        << fromDirectory.err;
    // A directory under the folder's name is not a folder to create.
    ToolRun intoDirectory = tarn({"add", pathOf("dir"), "X"}, "x");
    EXPECT_EQ(intoDirectory.status, 1);
    EXPECT_NE(intoDirectory.err.find("Can not open TarnFolder file"), std::string::npos);
    EXPECT_EQ(fileBytes(folder), before);

    // Output that cannot be written is a failure, not a success.
    pid_t child = ::fork();
    if (child == 0) {
        int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        ::execl(TARN_BINARY, TARN_BINARY, "ls", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(TarnCliTest, GrepPrintsTheTopicsWhoseNameOrTextHoldsTheText) {
    FolderFileDescription description;
    description.setHeaderWord(headerAt::userOrder, 1);
    // In the user's order, which is not the order of the names.
    const std::pair<const char*, const char*> topics[] = {{"Workplan", "nothing"},
                                                          {"Budget", "the PLAN for May\r\n"},
                                                          {"\xc4rger", "\xe4rger und plan"},
                                                          {"Other", "none"}};
    RecordWords words = defaultRecordWords();
    words[8] = 0; // list position
    for (const auto& [name, text] : topics) {
        description.addTopic(name, text, words);
        ++words[8];
    }
    const std::string folder = writeFolder("grep.trn", description);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"grep", folder, "plan"}, 0, "Workplan\nBudget\n\xc3\x84rger\n"},
        {{"grep", "--case", folder, "plan"}, 0, "Workplan\n\xc3\x84rger\n"},
        {{"grep", "--names-only", folder, "PLAN"}, 0, "Workplan\n"},
        {{"grep", folder, "\xc3\xa4rger"}, 0, "\xc3\x84rger\n"},
        {{"--raw", "grep", folder, "\xc3\xa4rger"}, 0, "\xc4rger\n"},
        {{"grep", folder, "absent"}, 1, ""},
        {{"grep", folder, ""}, 1, ""},
        {{"grep", folder, "\xe2\x98\x83"}, 1, ""}, // no Windows-1252 byte for it
        {{"grep", folder}, 1, ""},
    };
    for (const Case& c : cases) {
        ToolRun run = tarn(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back() << run.err;
        EXPECT_EQ(run.out, c.out) << c.args.back();
    }
}

TEST_F(TarnCliTest, UsageAndErrors) {
    ToolRun help = tarn({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: tarn"), std::string::npos);
    EXPECT_EQ(tarn({}).status, 1);
    EXPECT_EQ(tarn({"frobnicate"}).status, 1);
    EXPECT_EQ(tarn({"ls"}).status, 1);
    EXPECT_EQ(tarn({"ls", pathOf("missing.trn")}).status, 1);
}

} // namespace
} // namespace tarn::test
