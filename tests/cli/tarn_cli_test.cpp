// Runs the built tarn tool on folders made for each case and checks its output, its
// exit status and the files it leaves.

#include "core/binary_io.h"
#include "core/block_checksum.h"
#include "core/general_options.h"
#include "folder/recovery_record_keeper.h"
#include "folder/topic_text_store.h"
#include "platform/directories.h"
#include "platform/locked_file.h"
#include "test_environment.h"
#include "tests/folder/document_support.h"
#include "tests/folder/folder_builder.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarn::test {
namespace {

// A file that can't be opened gives an empty string instead of an error, so a comparison with
// expected bytes fails on a missing file without a separate check. Binary mode keeps CR LF pairs
// and zero bytes as they are on disk.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat looks at the name itself, so a symbolic link counts as existing even when its target is
// gone. Failure of the call for another reason, such as a missing parent directory, also reads as
// "does not exist".
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// What one run of the tool left behind. The status is its exit code, 127 when the tool could not
// be started, or -1 when a signal ended it, so a crash can't be mistaken for the ordinary failure
// status 1.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

class TarnCliTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test and calls this first, so the fixed names
    // used below, such as f.trn, belong to the running test's own directory.
    void SetUp() override { directory = makeScratchDirectory("cli"); }

    std::string pathOf(const std::string& name) const { return directory + "/" + name; }

    // Runs tarn with the arguments and the bytes on standard input; inChild runs in the
    // child process before tarn starts (to set a limit, say). A tarn that hangs is ended
    // after a minute, which fails the test instead of stalling the suite.
    ToolRun tarn(const std::vector<std::string>& args, const std::string& input = {},
                 const std::function<void()>& inChild = {}) {
        // The input file is written even when the input is empty. The tool then meets the end of
        // its input at once instead of waiting on the terminal or pipe that the test runner was
        // started with.
        writeFile(pathOf(".in"), input);
        // The parent goes on to waitpid below, while the child replaces itself with the tool.
        // Nothing in the child may return into the test code, hence the _exit after a failed
        // execv.
        pid_t child = ::fork();
        if (child == 0) {
            ::alarm(60);
            // The hook comes after the alarm and before the redirections, so what it does to
            // descriptors 0 to 2 is overwritten below. Limits and environment changes made here
            // stay in the child and carry over execv; the test process keeps its own.
            if (inChild)
                inChild();
            // The three files are opened under new descriptors first and then copied onto 0, 1 and
            // 2. O_TRUNC empties what an earlier run in the same test wrote, so a short output
            // isn't followed by the tail of a longer one.
            int in = ::open(pathOf(".in").c_str(), O_RDONLY);
            int out = ::open(pathOf(".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = ::open(pathOf(".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            // execv takes pointers to non-const characters but doesn't write through them, hence
            // the casts. The pointers refer to the strings in args, which stay alive until the
            // process image is replaced.
            std::vector<char*> argv{const_cast<char*>(TARN_BINARY)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            // The null pointer ends the list for execv; without it the call would read past the
            // end of the vector.
            argv.push_back(nullptr);
            ::execv(TARN_BINARY, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ToolRun run;
        // A tool ended by the alarm or by a crash did not exit normally and gets -1. A test that
        // expects 0 or 1 fails in both cases.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Both files are read after waitpid has returned, when the tool has ended and has nothing
        // more to write.
        run.out = fileBytes(pathOf(".out"));
        run.err = fileBytes(pathOf(".err"));
        return run;
    }

    // Builds the folder file directly from the description, without running the tool, so a test
    // can start from versions, orders and names that the tool's own commands would not produce.
    // Returns the full path for use as an argument.
    std::string writeFolder(const std::string& name, FolderFileDescription description) {
        std::string path = pathOf(name);
        writeFile(path, buildFolderFile(description));
        return path;
    }

    std::string directory;
};

TEST_F(TarnCliTest, AddCreatesTheFolderAndTheReadingCommandsShowIt) {
    std::string folder = pathOf("notes.trn");
    // The text mixes a two-byte and a three-byte UTF-8 character with bare line feeds. In the
    // folder they become the Windows-1252 bytes E9 and 80, and the lines end in CR LF, which the
    // cat checks below confirm from both sides.
    writeFile(pathOf("text.txt"), "Caf\xc3\xa9 \xe2\x82\xac\nsecond line\n");
    ASSERT_EQ(tarn({"add", folder, "Menu", pathOf("text.txt")}).status, 0);
    // Without a fourth argument the text comes from standard input. The name is UTF-8 too: C3 84
    // on the command line is the single byte C4 in the raw listing.
    ASSERT_EQ(tarn({"add", folder, "\xc3\x84rger"}, "from stdin").status, 0);
    EXPECT_FALSE(exists(pathOf("notes.$TR")));
    EXPECT_TRUE(exists(pathOf("notes.tbk"))); // the second add replaced the first file

    ToolRun ls = tarn({"ls", folder});
    EXPECT_EQ(ls.status, 0);
    EXPECT_EQ(ls.out, "\xc3\x84rger\nMenu\n"); // sorted by name in a new folder
    EXPECT_EQ(tarn({"--raw", "ls", folder}).out, "\xc4rger\nMenu\n");

    EXPECT_EQ(tarn({"cat", folder, "Menu"}).out, "Caf\xc3\xa9 \xe2\x82\xac\r\nsecond line\r\n");
    // The lower-case "menu" finds the topic "Menu", so lookup ignores case, and --raw is accepted
    // after the command as well as before it.
    EXPECT_EQ(tarn({"cat", "--raw", folder, "menu"}).out, "Caf\xe9 \x80\r\nsecond line\r\n");
    // The input had no line end; the stored text is closed with CR LF all the same.
    EXPECT_EQ(tarn({"cat", folder, "\xc3\x84rger"}).out, "from stdin\r\n");

    ToolRun info = tarn({"info", folder});
    EXPECT_EQ(info.status, 0);
    // The last entry is just the start of a line: its presence is checked but not its value. The
    // others are compared up to the line feed, so "topicCount: 2" can't match a count such as 20.
    for (const char* line : {"version: 9049\n", "topicCount: 2\n", "userOrder: 0\n", "tabSize: 8\n",
                             "folderTitle: \n", "restoreDesktop: 0\n", "saveCounter: "})
        EXPECT_NE(info.out.find(line), std::string::npos) << line;

    ToolRun check = tarn({"check", folder});
    EXPECT_EQ(check.status, 0) << check.err;
}

TEST_F(TarnCliTest, RemoveAndRenameSaveWithABackup) {
    std::string folder = writeFolder(
        "r.trn", FolderFileDescription().addTopic("One", "1\r\n").addTopic("Two", "2\r\n"));
    // Kept from before the first save, because the backup has to be this file byte for byte and
    // not merely a folder with the same topics.
    std::string original = fileBytes(folder);
    ASSERT_EQ(tarn({"rm", folder, "One"}).status, 0);
    EXPECT_EQ(fileBytes(pathOf("r.tbk")), original);
    EXPECT_EQ(tarn({"ls", folder}).out, "Two\n");

    ASSERT_EQ(tarn({"rename", folder, "Two", "Three"}).status, 0);
    EXPECT_EQ(tarn({"ls", folder}).out, "Three\n");
    EXPECT_EQ(tarn({"cat", folder, "Three"}).out, "2\r\n");

    // A topic that isn't there gives status 1 and a message on standard error, after two
    // successful saves of the same folder.
    ToolRun missing = tarn({"rm", folder, "Nothing"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no topic"), std::string::npos);
    // "three" collides with the existing "Three" because names are compared without regard to
    // case. The message quotes the name as it was typed, not as it is stored.
    ToolRun taken = tarn({"add", folder, "three"}, "x");
    EXPECT_EQ(taken.status, 1);
    EXPECT_NE(taken.err.find("Topic 'three' already exists!"), std::string::npos);
}

// A folder named like a backup keeps itself on every save; its backup goes beside it
// under the name with ".tbk" added, and the tool says so.
TEST_F(TarnCliTest, FolderNamedLikeABackupIsNeverDeletedBySaving) {
    std::string folder = pathOf("notes.tbk");
    ASSERT_EQ(tarn({"add", folder, "One"}, "1").status, 0);
    // The first add created the file and had nothing to back up. This one replaces an existing
    // file, so here the choice of the backup's name matters.
    ToolRun second = tarn({"add", folder, "Two"}, "2");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("its backup is kept as"), std::string::npos) << second.err;
    EXPECT_EQ(tarn({"ls", folder}).out, "One\nTwo\n");
    // The backup is notes.tbk.tbk and holds the state before the second add, so it lists One
    // without Two.
    EXPECT_EQ(tarn({"ls", folder + ".tbk"}).out, "One\n");
}

TEST_F(TarnCliTest, TextsWindows1252CannotHoldAreRefused) {
    std::string folder = pathOf("u.trn");
    // Arguments and input of a command that has to be refused. The first case has the snowman
    // (U+2603) in the text, the second has it in the topic name, and the third has a lead byte C3
    // followed by a line feed, which is broken UTF-8 and gets the same message.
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
    // Every attempt named a folder that did not exist yet. A refusal has to come before the save,
    // or an empty folder would be left here.
    EXPECT_FALSE(exists(folder));
}

TEST_F(TarnCliTest, FolderHeldByAnotherProcessIsReadAsSavedAndNotWritten) {
    std::string folder = writeFolder("held.trn", FolderFileDescription().addTopic("One", "1\r\n"));
    std::string before = fileBytes(folder);
    LockedFile held; // this test process holds it as an open folder window would
    ASSERT_EQ(held.open(folder), FileOpenResult::ok);
    // The four commands that write, run one after the other against the same held file. The first
    // entry spells out its vector type so that the compiler can deduce the type of the outer list;
    // the others then convert to it.
    for (std::vector<std::string> args : {std::vector<std::string>{"add", folder, "Two"},
                                          {"rm", folder, "One"},
                                          {"rename", folder, "One", "Uno"},
                                          {"convert", folder}}) {
        // The input is given to all four commands although it is the text for add alone.
        ToolRun run = tarn(args, "text");
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("Can not open TarnFolder file '" + folder + "'!"), std::string::npos)
            << run.err;
    }
    // No byte of the folder may have changed, and neither the temporary file nor a backup may have
    // been left, since a refused command should stop before it starts a save.
    EXPECT_EQ(fileBytes(folder), before);
    EXPECT_FALSE(exists(pathOf("held.$TR")));
    EXPECT_FALSE(exists(pathOf("held.tbk")));
    // Readers read it as last saved, and say so.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"ls", folder}, {"cat", folder, "One"}, {"info", folder},
          {"check", folder}, {"links", folder}, {"grep", folder, "1"},
          {"export", folder, pathOf("held.txt")}}) {
        // All these readers succeed with status 0. For grep that needs a match, which the text "1"
        // provides, and for links it needs a folder without missing targets; this one has no
        // jumps.
        ToolRun run = tarn(args);
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
        // The notice goes to standard error, so the output of a reading command stays usable in a
        // pipe. The cat check below confirms that the text comes out unchanged.
        EXPECT_NE(run.err.find("is open in another program; reading it as last saved"),
                  std::string::npos)
            << args[0] << ": " << run.err;
    }
    EXPECT_EQ(tarn({"cat", folder, "One"}).out, "1\r\n");
    // The export was written; the held folder itself was not touched.
    EXPECT_NE(fileBytes(pathOf("held.txt")).find("One"), std::string::npos);
    EXPECT_EQ(fileBytes(folder), before);
    // A save by the holder replaces the file whole: a reader sees the new state.
    writeFile(pathOf("new.trn"), buildFolderFile(FolderFileDescription().addTopic("Two", "2\r\n")));
    // rename puts a different file under the folder's name in one step, while held still has the
    // old file open. The next listing has to follow the name and find the new file.
    ASSERT_EQ(::rename(pathOf("new.trn").c_str(), folder.c_str()), 0);
    EXPECT_EQ(tarn({"ls", folder}).out, "Two\n");
}

TEST_F(TarnCliTest, ConvertAsksBeforeSavingAnOlderVersion) {
    FolderFileDescription old;
    // One below the 9049 that the tool writes, which is enough for convert to ask first.
    old.version = 9048;
    old.addTopic("One", "1\r\n");
    std::string folder = writeFolder("old.trn", old);
    std::string before = fileBytes(folder);

    // Without --yes the command has no consent to change the format: it fails, explains why and
    // leaves the file untouched.
    ToolRun refused = tarn({"convert", folder});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("is in an earlier version format"), std::string::npos);
    EXPECT_EQ(fileBytes(folder), before);

    EXPECT_EQ(tarn({"convert", "--yes", folder}).status, 0);
    // The version is the first word of the file. The string returned by fileBytes is a temporary
    // that lives until the end of the whole statement, so the pointer into it is valid for getWord
    // but must not be kept in a variable.
    EXPECT_EQ(getWord(reinterpret_cast<const std::uint8_t*>(fileBytes(folder).data())), 9049);
    // The backup still has the old format, byte for byte, so the conversion can be undone by hand.
    EXPECT_EQ(fileBytes(pathOf("old.tbk")), before);
    EXPECT_EQ(tarn({"cat", folder, "One"}).out, "1\r\n");
}

TEST_F(TarnCliTest, CheckReportsADamagedFolder) {
    std::string bytes = buildFolderFile(FolderFileDescription().addTopic("One", "some text\r\n"));
    std::string folder = pathOf("cut.trn");
    // The file ends four bytes early. Its beginning is intact, so the damage can't be noticed from
    // the version or the header alone.
    writeFile(folder, bytes.substr(0, bytes.size() - 4));
    ToolRun run = tarn({"check", folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("seems corrupted"), std::string::npos) << run.err;
}

TEST_F(TarnCliTest, OddNamesAndOptionsOnEitherSideOfTheCommand) {
    std::string folder = pathOf("my notes \xc3\xa9.trn");
    writeFile(pathOf("the text.txt"), "from a file\n");
    // The "--" ends the options, so "-dash topic" is taken as a name. It may stand after the
    // folder argument and does not have to come first.
    ASSERT_EQ(tarn({"add", folder, "--", "-dash topic", pathOf("the text.txt")}).status, 0);
    ASSERT_EQ(tarn({"add", "--", pathOf("-lead.trn"), "T"}, "x").status, 0);
    EXPECT_TRUE(exists(pathOf("-lead.trn")));
    EXPECT_EQ(tarn({"cat", folder, "--", "-dash topic"}).out, "from a file\r\n");
    EXPECT_EQ(tarn({"--raw", "ls", folder}).out, "-dash topic\n");
    EXPECT_EQ(tarn({"ls", "--raw", folder}).out, "-dash topic\n");
    // The same name without "--" in front is read as an option and refused, even though such a
    // topic exists in the folder.
    ToolRun unknown = tarn({"cat", folder, "-dash topic"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("unknown option"), std::string::npos);

    FolderFileDescription old;
    old.version = 9046;
    old.addTopic("One", "1\r\n");
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--yes", "convert"}, {"convert", "--yes"}}) {
        // The old folder is written anew on each pass, because the first pass has already
        // converted the file and the second would otherwise find nothing to do.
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
    // The bare name must not have appeared as a file. If it had, the listing below could succeed
    // on a second, separate folder.
    EXPECT_FALSE(exists(pathOf("plain")));
    // Both spellings show both topics, so the second add opened the file that the first one had
    // saved.
    EXPECT_EQ(tarn({"ls", pathOf("plain")}).out, "A\nB\n");
    EXPECT_EQ(tarn({"ls", pathOf("plain.trn")}).out, "A\nB\n");
}

TEST_F(TarnCliTest, UnreadableInputAndOutputFail) {
    std::string folder = writeFolder("f.trn", FolderFileDescription().addTopic("One", "1\r\n"));
    std::string before = fileBytes(folder);
    ::mkdir(pathOf("dir").c_str(), 0700);
    // On Linux a directory can be opened for reading, and the failure comes with the first read.
    // Status 1 therefore depends on the tool noticing a read error and not taking it for an empty
    // text.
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
    // The tarn helper can't serve here: it points standard output at a file after its hook has
    // run. This child is set up by hand and sends descriptor 1 to the full device instead.
    if (child == 0) {
        // Writes to /dev/full fail with "no space left". Output held in a buffer may meet that
        // error as late as the final flush, so the tool has to check the result at its end as well
        // as while printing.
        int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        ::execl(TARN_BINARY, TARN_BINARY, "ls", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked before the exit code is taken, because WEXITSTATUS has no meaning for a process that
    // a signal ended.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// An existing folder named without extension is that folder: it is saved under its own
// name, and a different folder under the name with ".trn" is left alone.
TEST_F(TarnCliTest, ExistingFolderWithoutExtensionKeepsItsName) {
    std::string plain = writeFolder("notes", FolderFileDescription().addTopic("One", "1\r\n"));
    std::string other =
        writeFolder("notes.trn", FolderFileDescription().addTopic("Other", "o\r\n"));
    // Compared after each add. If the tool added the extension to a name that already exists as
    // given, its topics would land in this other folder and the bytes would differ.
    std::string otherBytes = fileBytes(other);
    ASSERT_EQ(tarn({"add", plain, "T"}, "t").status, 0);
    EXPECT_EQ(tarn({"ls", plain}).out, "One\nT\n");
    EXPECT_EQ(fileBytes(other), otherBytes);
    // The second add works on the file that the first one saved, so the name has to survive a save
    // as well as an open.
    ASSERT_EQ(tarn({"add", plain, "U"}, "u").status, 0);
    EXPECT_EQ(tarn({"ls", plain}).out, "One\nT\nU\n");
    EXPECT_EQ(fileBytes(other), otherBytes);
}

// Several tarns creating the same new folder at once: whichever succeed, every topic
// they reported saved is in the folder; the others fail with the sharing message.
TEST_F(TarnCliTest, ConcurrentCreatorsNeverLoseATopicTheyReportedSaved) {
    // The outcome depends on timing, so the race is run three times. Each round has a folder name
    // of its own, because the case is about creating a folder and needs one that does not exist
    // yet.
    for (int round = 0; round < 3; ++round) {
        std::string folder = pathOf("race" + std::to_string(round) + ".trn");
        writeFile(pathOf("in.txt"), "text\n");
        std::vector<pid_t> children;
        // All eight children are started before the first is waited for; waiting inside this loop
        // would run them one after the other and there would be no race.
        for (int i = 0; i < 8; ++i) {
            pid_t child = ::fork();
            if (child == 0) {
                // The children share the test's directory, so their messages are thrown away
                // instead of being sent to the .out and .err files that the tarn helper uses.
                int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, 1);
                ::dup2(null, 2);
                // The names T0 to T7 differ, so no child fails because its topic already exists;
                // what stands in its way is another process using the folder.
                std::string topic = "T" + std::to_string(i);
                ::execl(TARN_BINARY, TARN_BINARY, "add", folder.c_str(), topic.c_str(),
                        pathOf("in.txt").c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            children.push_back(child);
        }
        std::vector<std::string> saved;
        // The children are waited for in the order they were started, not in the order they end.
        // One that ends early keeps its exit status until it is asked for, so nothing is lost.
        for (int i = 0; i < 8; ++i) {
            int status = 0;
            ::waitpid(children[std::size_t(i)], &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            if (WEXITSTATUS(status) == 0)
                saved.push_back("T" + std::to_string(i));
        }
        // If no child succeeded, the loop below would check nothing and the test would pass
        // without meaning.
        ASSERT_FALSE(saved.empty());
        std::string listed = tarn({"ls", folder}).out;
        // A topic whose child failed is not looked for: what counts is that status 0 means the
        // topic is in the file. With the line feed appended, a name can match just at the end of a
        // listed line.
        for (const std::string& topic : saved)
            EXPECT_NE(listed.find(topic + "\n"), std::string::npos) << topic << " in " << listed;
    }
}

TEST_F(TarnCliTest, InputBeyondWhatATopicHoldsIsRefusedWithoutReadingItAll) {
    std::string folder = writeFolder("f.trn", FolderFileDescription().addTopic("One", "1\r\n"));
    std::string before = fileBytes(folder);
    // /dev/zero has no end. A tool that read its input to the end before checking the size would
    // run into the alarm, and the status would be -1 instead of 1.
    ToolRun endless = tarn({"add", folder, "Zero", "/dev/zero"});
    EXPECT_EQ(endless.status, 1);
    EXPECT_NE(endless.err.find("a topic holds at most 40767"), std::string::npos) << endless.err;
    EXPECT_EQ(fileBytes(folder), before);
    // The largest text still fits, in three-byte characters too.
    std::string euros;
    // The limit of 40767 counts stored bytes. Each euro sign takes three bytes in UTF-8 but one in
    // Windows-1252, so 40765 of them are 122295 bytes of input and 40765 stored; the CR LF added
    // at the end makes exactly 40767.
    for (int i = 0; i < 40765; ++i)
        euros += "\xe2\x82\xac";
    ASSERT_EQ(tarn({"add", folder, "Euros"}, euros).status, 0);
    EXPECT_EQ(tarn({"cat", "--raw", folder, "Euros"}).out, std::string(40765, '\x80') + "\r\n");
    // One euro sign more gives 40766 stored bytes plus 2 for the line end, which is the 40768
    // named in the message.
    ToolRun over = tarn({"add", folder, "More"}, euros + "\xe2\x82\xac");
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.err.find("the text has 40768 bytes"), std::string::npos) << over.err;
}

TEST_F(TarnCliTest, ByteOrderMarkAtTheStartOfTheInputIsDropped) {
    std::string folder = pathOf("bom.trn");
    // The literal is split after the mark because a hexadecimal escape takes in as many hex digits
    // as follow: in one piece, the C, a and f of "Caf" would become part of the last escape.
    ASSERT_EQ(tarn({"add", folder, "T"}, "\xef\xbb\xbf"
                                         "Caf\xc3\xa9\n")
                  .status,
              0);
    EXPECT_EQ(tarn({"cat", "--raw", folder, "T"}).out, "Caf\xe9\r\n");
    // Anywhere else it is a character like any other, and Windows-1252 has none.
    EXPECT_EQ(tarn({"add", folder, "U"}, "a\xef\xbb\xbf\n").status, 1);
}

// A write past the file size limit fails like a full disk: message 28, the temporary
// file removed, the folder as it was.
TEST_F(TarnCliTest, FileSizeLimitFailsTheSaveWithMessage28) {
    // The existing topic alone is 20000 bytes, well above the limit of 8192 set below, so
    // rewriting the folder is bound to run into the limit although the new topic is tiny.
    std::string folder =
        writeFolder("big.trn", FolderFileDescription().addTopic("Big", std::string(20000, 'b')));
    std::string before = fileBytes(folder);
    // The default action of SIGXFSZ ends the process. It is set explicitly because an ignored
    // signal stays ignored over execv; the expected status 1 then shows that the tool copes with
    // the signal itself, since being killed by it would give -1.
    ToolRun run = tarn({"add", folder, "Small"}, "s", [] {
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Lowering the soft limit is enough for writes to fail. It applies to the files behind
        // standard output and standard error too, but the messages there are far shorter than 8192
        // bytes.
        limit.rlim_cur = 8192;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Can not write to Temporary file: " + pathOf("big.$TR")),
              std::string::npos)
        << run.err;
    // The half-written file has to be gone, or it would take up space and stand in the way of the
    // next save under that name.
    EXPECT_FALSE(exists(pathOf("big.$TR")));
    EXPECT_EQ(fileBytes(folder), before);
}

TEST_F(TarnCliTest, FifoOrDeviceAsFolderIsRefusedAtOnce) {
    std::string fifo = pathOf("pipe.trn");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A tool
    // that opened it without a check would hang until the alarm and end with -1.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The device is the opposite case: it opens at once but never comes to an end, so reading it
    // as a folder file would not stop either.
    for (const std::string& folder : {fifo, std::string("/dev/zero")}) {
        for (std::vector<std::string> args : {std::vector<std::string>{"ls", folder},
                                              {"cat", folder, "T"},
                                              {"info", folder},
                                              {"check", folder},
                                              {"add", folder, "T"}}) {
            ToolRun run = tarn(args, "x");
            EXPECT_EQ(run.status, 1) << args[0] << " " << folder;
            EXPECT_NE(run.err.find("Can not open TarnFolder file '" + folder + "'!"),
                      std::string::npos)
                << run.err;
        }
    }
}

TEST_F(TarnCliTest, TopicNamesWithControlCharactersOrTooLongAreRefused) {
    std::string folder = writeFolder("n.trn", FolderFileDescription().addTopic("One", "1\r\n"));
    std::string before = fileBytes(folder);
    // The names as given and a part of the message that has to appear. The doubled backslashes are
    // single ones in the output: a line feed is shown as \n, a tab as \t, and other control
    // characters as \x with two hex digits. The last case is one character over the limit of 255.
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"two\nlines", "Topic name 'two\\nlines' contains a control character!"},
        {"tab\there", "Topic name 'tab\\there' contains a control character!"},
        {"red \x1b[31m", "Topic name 'red \\x1B[31m' contains a control character!"},
        {"del\x7f", "Topic name 'del\\x7F' contains a control character!"},
        {std::string(256, 'n'), "can have at most 255 characters; this one has 256."},
    };
    for (const auto& c : cases) {
        // Add and rename both take a new name, so both have to apply the same rules.
        for (std::vector<std::string> args :
             {std::vector<std::string>{"add", folder, c.name}, {"rename", folder, "One", c.name}}) {
            ToolRun run = tarn(args, "x");
            EXPECT_EQ(run.status, 1) << args[0] << " " << c.message;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            // The escape byte must not reach standard error in raw form, where a terminal would
            // obey it and change its colours.
            EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
        }
    }
    EXPECT_EQ(fileBytes(folder), before);
    // Blanks at both ends are trimmed, as always; the longest name is accepted.
    ASSERT_EQ(tarn({"add", folder, "\tpadded \n"}, "x").status, 0);
    // 255 characters is the last length that is accepted; 256 was refused above.
    ASSERT_EQ(tarn({"add", folder, std::string(255, 'n')}, "x").status, 0);
    // The order ignores case: the n's come before One, and One before padded. The padded name has
    // lost its tab, blank and line feed.
    EXPECT_EQ(tarn({"ls", folder}).out, std::string(255, 'n') + "\nOne\npadded\n");
    // A character Windows-1252 cannot hold is echoed escaped, not sent to the terminal.
    ToolRun next = tarn({"add", folder, "next\xc2\x85line"}, "x");
    EXPECT_EQ(next.status, 1);
    EXPECT_NE(next.err.find("'next\\u0085line'"), std::string::npos) << next.err;
}

// A name with control characters in a folder made elsewhere is listed on one line, shown
// escaped; --raw gives the stored bytes.
TEST_F(TarnCliTest, ControlCharactersInStoredNamesAreListedEscaped) {
    std::string folder = writeFolder(
        "old.trn", FolderFileDescription().addTopic("a\nb", "1\r\n").addTopic("c\x1b", "2\r\n"));
    // Escaping keeps one topic on one line. In the raw listing below, "a\nb" spreads over two
    // lines and can't be told from two topics.
    EXPECT_EQ(tarn({"ls", folder}).out, "a\\nb\nc\\x1B\n");
    EXPECT_EQ(tarn({"--raw", "ls", folder}).out, "a\nb\nc\x1b\n");
    // Such a topic can still be looked up, renamed to a proper name and removed.
    ASSERT_EQ(tarn({"rename", folder, "a\nb", "ab"}).status, 0);
    ASSERT_EQ(tarn({"rm", folder, "c\x1b"}).status, 0);
    EXPECT_EQ(tarn({"ls", folder}).out, "ab\n");
}

// A working directory that a killed tarn left is removed when tarn next starts; one that
// the program left may hold unsaved edits and stays.
TEST_F(TarnCliTest, StartRemovesWorkingDirectoriesLeftByTarn) {
    // The child inherits this variable, so the directories prepared here are under the base that
    // the tool will look in. Without the variable the test would not know where that is.
    const char* base = std::getenv("TMPDIR");
    ASSERT_NE(base, nullptr);
    // The working directories are under one directory per user, told apart by the effective user
    // id. It may exist already, so the result of mkdir is not checked.
    std::string root = std::string(base) + "/TARNTEMP-" + std::to_string(::geteuid());
    ::mkdir(root.c_str(), 0700);
    // What decides is the OWNER file. One starting with "tarn" lets the directory be removed, one
    // starting with "program" keeps it, and a directory without an OWNER file stays as well,
    // because nothing says who left it.
    const struct {
        const char* name;
        const char* mark;
        bool removed;
    } cases[] = {
        {"NTWORKTA.AAA", "tarn 4194304\n", true},
        {"NTWORKPA.AAA", "program 4194304\n", false},
        {"NTWORKXA.AAA", nullptr, false},
    };
    for (const auto& c : cases) {
        std::string dir = root + "/" + c.name;
        // The mkdir has to succeed, so a directory of the same name that is already there stops
        // the test instead of falsifying its result.
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        // A file inside makes the removal a real one: the directory isn't empty, and the tool has
        // to delete the contents first.
        writeFile(dir + "/N0000000", "input");
        if (c.mark)
            writeFile(dir + "/OWNER", c.mark);
    }
    std::string folder = writeFolder("f.trn", FolderFileDescription().addTopic("One", "1\r\n"));
    // An ordinary reading command is used, because the removal belongs to the start of the tool
    // and not to a command of its own.
    ASSERT_EQ(tarn({"ls", folder}).status, 0);
    for (const auto& c : cases)
        EXPECT_EQ(exists(root + "/" + c.name), !c.removed) << c.name;
}

// A program (a child running a folder document) is killed while texts are unsaved; tarn,
// started with the same temporary base, lists them and puts them back.
TEST_F(TarnCliTest, RecoverListsAndPutsBackTheTextsOfAKilledProgram) {
    // A base of its own keeps what the killed programs leave apart from the directories of other
    // tests, so the listing can be compared with known entries.
    const std::string base = makeScratchDirectory("tmp");
    // Wraps the function of the same name and fills in the base, which is why the call inside
    // needs its "test::". The result is the working directory left behind, and it is empty on
    // failure.
    auto killedWhileEditing = [&](const std::string& path,
                                  const std::function<bool(TFolderDocument&)>& work) {
        return test::killedWhileEditing(path, work, base);
    };
    auto edit = editAsAnEditorSaves;
    const std::string folder =
        writeFolder("f.trn", FolderFileDescription().addTopic("A", "a\r\n").addTopic("B", "b\r\n"));
    const std::string original = fileBytes(folder);
    // Three kinds of change in one session: A is edited, B has a working file but no change, and a
    // topic is added. The chain stops at the first step that fails and passes that failure on.
    const std::string left = killedWhileEditing(folder, [&](TFolderDocument& document) {
        return edit(document, "A", "a, edited") && makeWorkingFile(document, "B") &&
               document.addTopicWithText("Caf\xE9", "new\r\n");
    });
    // An empty path makes a folder that has not been saved under a name.
    const std::string untitled = killedWhileEditing({}, [](TFolderDocument& document) {
        return document.addTopicWithText("Draft", "draft\r\n");
    });
    // A copy of the first folder, edited and killed in the same way. The file itself is deleted
    // further down, after the kill, so that its unsaved text refers to a folder that no longer
    // exists.
    const std::string gone = pathOf("gone.trn");
    writeFile(gone, fileBytes(folder));
    const std::string goneLeft = killedWhileEditing(
        gone, [&](TFolderDocument& document) { return edit(document, "B", "b, edited\r\n"); });
    ASSERT_FALSE(left.empty() || untitled.empty() || goneLeft.empty());
    ASSERT_EQ(::unlink(gone.c_str()), 0);
    // Runs in the child just before the tool starts, so the tool searches the separate base while
    // the test process keeps its own TMPDIR.
    auto inBase = [&] { ::setenv("TMPDIR", base.c_str(), 1); };

    ToolRun listed = tarn({"recover", "--list"}, {}, inBase);
    EXPECT_EQ(listed.status, 0) << listed.err;
    // The sizes are those of the unsaved texts: "a, edited" has 9 bytes, "new" with CR LF has 5
    // and "draft" with CR LF has 7. The name is recorded as Windows-1252 and listed as UTF-8.
    for (std::string line : {folder + "\n  from " + left + "\n", std::string(" 9 bytes  A\n"),
                             std::string(" 5 bytes  Caf\xc3\xa9 (new topic)\n"),
                             "Untitled folder\n  from " + untitled + "\n",
                             std::string(" 7 bytes  Draft (new topic)\n"),
                             gone + " (the file is gone)\n  from " + goneLeft + "\n"})
        EXPECT_NE(listed.out.find(line), std::string::npos) << line << "\n" << listed.out;
    // The first and the last match are at the same place, so there is no second one. The B of
    // f.trn had just a working file without a change, and such a topic is not offered for
    // recovery.
    EXPECT_EQ(listed.out.find("  B"), listed.out.rfind("  B")) << "B only once, from gone.trn";

    ToolRun recovered = tarn({"recover", folder}, {}, inBase);
    EXPECT_EQ(recovered.status, 0) << recovered.err;
    // The edit left no line end after the text; the folder has one after recovery.
    EXPECT_EQ(tarn({"cat", folder, "A"}).out, "a, edited\r\n");
    EXPECT_EQ(tarn({"cat", folder, "B"}).out, "b\r\n");
    EXPECT_EQ(tarn({"cat", folder, "Caf\xc3\xa9"}).out, "new\r\n");
    EXPECT_EQ(fileBytes(pathOf("f.tbk")), original); // saved as the program saves
    // A finished recovery removes the working directory. That is why the same command finds
    // nothing the second time and fails.
    EXPECT_FALSE(exists(left));
    EXPECT_EQ(tarn({"recover", folder}, {}, inBase).status, 1); // nothing left for it

    // The folder file is missing, yet recovery works and creates it again, so the commands below
    // can read it.
    EXPECT_EQ(tarn({"recover", gone}, {}, inBase).status, 0);
    EXPECT_EQ(tarn({"cat", gone, "B"}).out, "b, edited\r\n");
    EXPECT_FALSE(exists(goneLeft));

    // The untitled folder's texts wait for the program.
    listed = tarn({"recover", "--list"}, {}, inBase);
    // Recovering the two named folders leaves the untitled one listed, while the directory of
    // f.trn has disappeared from the list. Without a folder argument or --list, recover is
    // refused.
    EXPECT_NE(listed.out.find("Untitled folder\n  from " + untitled), std::string::npos);
    EXPECT_EQ(listed.out.find(left), std::string::npos);
    EXPECT_EQ(tarn({"recover"}, {}, inBase).status, 1);
}

// tarn recover puts back an editor's unsaved text (its journal) as the topic's text, and a
// recorded name that Add Topic would refuse under a sound one, so the folder still saves.
TEST_F(TarnCliTest, RecoverTakesJournalsAndCheckedNames) {
    const std::string base = makeScratchDirectory("tmp");
    // No topic is edited through the document's own save in this test; the new text of A exists in
    // the journal alone, so it can't have come from a working file.
    const std::string folder =
        writeFolder("j.trn", FolderFileDescription().addTopic("A", "a\r\n").addTopic("B", "b\r\n"));
    const std::string left = test::killedWhileEditing(
        folder,
        [](TFolderDocument& document) {
            // A document may have no keeper, and then the child reports failure. The 300-character
            // name goes in through the document directly, past the limit of 255 that the tool's
            // add command enforces.
            auto keeper = document.journalKeeper();
            if (!keeper || !document.addTopicWithText(std::string(300, 'x'), "long\r\n"))
                return false;
            // The journal is tied to topic A by its subject. Its text is queued first and written
            // out with writeQueued before the work returns, because the process is killed
            // afterwards and can't do it later.
            const std::string journal = keeper->newJournal({JournalSubject::Kind::topic, "A"});
            keeper->queueJournal(journal, "a typed\nmore", 7, 7);
            keeper->writeQueued();
            return true;
        },
        base);
    ASSERT_FALSE(left.empty());
    auto inBase = [&] { ::setenv("TMPDIR", base.c_str(), 1); };
    ToolRun listed = tarn({"recover", "--list"}, {}, inBase);
    EXPECT_NE(listed.out.find("A (unsaved text in its editor)"), std::string::npos) << listed.out;
    // The recorded name of 300 characters is cut to 247, which is within the limit of 255. The
    // listing announces the new name before anything is put back.
    EXPECT_NE(listed.out.find("recovered as \"" + std::string(247, 'x') + "\""), std::string::npos)
        << listed.out;
    ToolRun recovered = tarn({"recover", folder}, {}, inBase);
    EXPECT_EQ(recovered.status, 0) << recovered.err;
    // The journal holds bare line feeds and no final one. The stored topic has CR LF after both
    // lines.
    EXPECT_EQ(tarn({"cat", folder, "A"}).out, "a typed\r\nmore\r\n");
    // The topic with the shortened name has been added to the folder beside A and B, in the order
    // of the names.
    EXPECT_EQ(tarn({"ls", folder}).out, "A\nB\n" + std::string(247, 'x') + "\n");
    EXPECT_FALSE(exists(left));
}

// A folder in user order whose topics are listed in the order given.
FolderFileDescription inUserOrder(const std::vector<std::pair<std::string, std::string>>& topics) {
    FolderFileDescription description;
    // With this header word set to 1, the tools list topics by their stored position. Without it
    // they are sorted by name, and tests that compare whole outputs would see another order.
    description.setHeaderWord(headerAt::userOrder, 1);
    RecordWords words = defaultRecordWords();
    // Each topic takes the current value and the word is then raised by one, giving 0, 1, 2 and so
    // on. Two topics with the same position would leave their order open.
    words[8] = 0; // the list position
    for (const auto& [name, text] : topics) {
        description.addTopic(name, text, words);
        ++words[8];
    }
    return description;
}

TEST_F(TarnCliTest, LinksListsEveryFollowedJumpWithItsTarget) {
    // The target files are made first, because whether a jump is reported as ok or missing depends
    // on what exists when the tool runs.
    writeFile(pathOf("readme.txt"), "beside the folder\n");
    writeFolder("other.trn", FolderFileDescription().addTopic("Far", "far\r\n"));
    std::string folder = writeFolder(
        "a.trn",
        inUserOrder({{"Start", "See [~JUMP Budget] and [~ref Missing].\r\n"
                               "[~JUMPTRN other.trn::Far] [~JUMPTRN other.trn::Nope] "
                               "[~JUMPTRN gone.trn::Far]\r\n"
                               "[~JUMPFILE readme.txt] [~JUMPFILE gone.txt] "
                               "[~JUMPFILE https://example.com/x]\r\n"
                               "[~JUMPTXT readme.txt] [~JUMP Section::Budget] [~JUMP A\\]B]\r\n"
                               "Not followed: [~JUMPTO Budget] [~REFTO Budget] [~JUMP Bud\r\n"
                               "get] [~NOTE x]\r\n"},
                     {"Budget", "no jumps\r\n"},
                     {"~~JumpTrn Link to other.trn::Far", "\r\n  other.trn::Far \r\n\r\nnote\r\n"},
                     {"~~JumpTxt notes", "readme.txt\r\n[~JUMP Start]\r\n"},
                     {"~~JumpFile blank", "   \r\nreadme.txt\r\n"},
                     {"Caf\xe9", "[~JUMP Caf\xe9]\r\n"}}));
    // The rows follow the topics' order and the jumps' order in the text. "Section::Budget" leads
    // to Budget, "A\]B" is the name A]B, a text jump without a section gets ::OPENTXTWIN, and the
    // web address is listed as ok. A jump broken over two lines gives no row. For a topic named
    // ~~JumpTrn the text itself is the target, with an empty first line passed over, but
    // ~~JumpFile with a first line of blanks gives none.
    const std::string expected = "Start\ttopic\tBudget\tok\n"
                                 "Start\treference\tMissing\tmissing\n"
                                 "Start\tfolder\tother.trn::Far\tok\n"
                                 "Start\tfolder\tother.trn::Nope\tmissing\n"
                                 "Start\tfolder\tgone.trn::Far\tmissing\n"
                                 "Start\tfile\treadme.txt\tok\n"
                                 "Start\tfile\tgone.txt\tmissing\n"
                                 "Start\tfile\thttps://example.com/x\tok\n"
                                 "Start\ttext\treadme.txt::OPENTXTWIN\tok\n"
                                 "Start\ttopic\tBudget\tok\n"
                                 "Start\ttopic\tA]B\tmissing\n"
                                 "~~JumpTrn Link to other.trn::Far\tfolder\tother.trn::Far\tok\n"
                                 "~~JumpTxt notes\ttext\treadme.txt::OPENTXTWIN\tok\n"
                                 "~~JumpTxt notes\ttopic\tStart\tok\n"
                                 "Caf\xc3\xa9\ttopic\tCaf\xc3\xa9\tok\n";
    // Relative names resolve beside the folder file, wherever tarn runs.
    ToolRun run = tarn({"links", folder});
    // One missing target is enough for status 1, so a script can test for broken jumps without
    // reading the list.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_NE(tarn({"--raw", "links", folder}).out.find("\nCaf\xe9\ttopic\tCaf\xe9\tok\n"),
              std::string::npos);

    // Everything found: success.
    std::string good = writeFolder(
        "good.trn",
        inUserOrder({{"One", "[~JUMP Two] [~JUMPFILE " + pathOf("readme.txt") + "]\r\n"},
                     {"Two", "[~JUMPTRN " + pathOf("good.trn") + "::one]\r\n"}}));
    // Absolute paths work as well as relative ones, and "::one" finds the topic One because names
    // are compared without case. With nothing missing, the status is 0.
    ToolRun allFound = tarn({"links", good});
    EXPECT_EQ(allFound.status, 0) << allFound.err;
    EXPECT_EQ(allFound.out, "One\ttopic\tTwo\tok\n"
                            "One\tfile\t" +
                                pathOf("readme.txt") +
                                "\tok\n"
                                "Two\tfolder\t" +
                                pathOf("good.trn") + "::one\tok\n");
}

TEST_F(TarnCliTest, LinksToListsTheJumpsThatLeadToATopic) {
    // This folder has a jump to a.trn::Budget as well, but it does not appear in the result: the
    // search covers the topics of the folder named on the command line, not those that point to it
    // from elsewhere.
    writeFolder("other.trn",
                FolderFileDescription().addTopic("Back", "[~JUMPTRN a.trn::Budget]\r\n"));
    // The wanted topic is reached by plain name, by reference, by folder jump, by file jump and
    // through the detour sub/.., partly in different case. The jumps to Other and to
    // other.trn::Budget are there to be left out. The directory sub has to exist when the tool
    // runs, since the file system can't follow sub/.. without it.
    std::string folder = writeFolder(
        "a.trn", inUserOrder({{"One", "[~JUMP budget] [~JUMP Other] [~REF Budget]\r\n"},
                              {"Two", "[~JUMPTRN a.trn::BUDGET] [~JUMPTRN other.trn::Budget] "
                                      "[~JUMPFILE " +
                                          pathOf("a.trn") + "::Budget]\r\n"},
                              {"~~JumpTrn Link", pathOf("sub/../a.trn") + "::Budget\r\n"},
                              {"Budget", "[~JUMP Budget]\r\n"}}));
    ::mkdir(pathOf("sub").c_str(), 0700);
    ToolRun run = tarn({"links", folder, "--to", "Budget"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Targets are printed as they are written in the text, so "budget", "BUDGET" and the path with
    // sub/.. stay recognizable although they lead to the same topic. A topic's jump to itself
    // counts too.
    EXPECT_EQ(run.out, "One\ttopic\tbudget\tok\n"
                       "One\treference\tBudget\tok\n"
                       "Two\tfolder\ta.trn::BUDGET\tok\n"
                       "Two\tfile\t" +
                           pathOf("a.trn") +
                           "::Budget\tok\n"
                           "~~JumpTrn Link\tfolder\t" +
                           pathOf("sub/../a.trn") +
                           "::Budget\tok\n"
                           "Budget\ttopic\tBudget\tok\n");

    // Jumps to a topic the folder lacks are listed as missing; none at all is a failure.
    ToolRun toMissing = tarn({"links", "--to", "Other", folder});
    EXPECT_EQ(toMissing.status, 0);
    EXPECT_EQ(toMissing.out, "One\ttopic\tOther\tmissing\n");
    // Two exists but nothing leads to it, which gives status 1, as do --to without a name and
    // links without a folder.
    EXPECT_EQ(tarn({"links", folder, "--to", "Two"}).status, 1);
    EXPECT_EQ(tarn({"links", folder, "--to"}).status, 1);
    EXPECT_EQ(tarn({"links"}).status, 1);
}

TEST_F(TarnCliTest, RenameWithJumpsChangesTheJumpsThatLeadToTheTopic) {
    // Two of the four mentions are jumps that lead to the topic. JUMPTO is not a followed jump,
    // and the last word of the first line is plain text; both have to survive the rename.
    const std::string texts =
        "[~JUMP Budget] [~JUMPTO Budget] Budget\r\n[~JUMPTRN a.trn::budget]\r\n";
    std::string folder = writeFolder("a.trn", inUserOrder({{"One", texts},
                                                           {"~~JumpTrn Link", "a.trn::Budget\r\n"},
                                                           {"Budget", "[~JUMP Other]\r\n"}}));
    // Without the flag the texts stay as they are.
    ASSERT_EQ(tarn({"rename", folder, "Budget", "Money"}).status, 0);
    EXPECT_EQ(tarn({"cat", folder, "One"}).out, texts);
    // Renaming back restores the starting point, so the jumps lead to an existing topic again
    // before the flag is tried.
    ASSERT_EQ(tarn({"rename", folder, "Money", "Budget"}).status, 0);

    ToolRun run = tarn({"rename", "--with-jumps", folder, "Budget", "Money"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The three are the JUMP and the JUMPTRN in One and the target that makes up the text of
    // ~~JumpTrn Link. The count goes to standard error.
    EXPECT_EQ(run.err, "tarn: 3 jumps changed\n");
    // In the folder jump just the part after "::" is replaced. The written "budget" becomes
    // "Money" with the case of the new name.
    EXPECT_EQ(tarn({"cat", folder, "One"}).out,
              "[~JUMP Money] [~JUMPTO Budget] Budget\r\n[~JUMPTRN a.trn::Money]\r\n");
    EXPECT_EQ(tarn({"cat", folder, "~~JumpTrn Link"}).out, "a.trn::Money\r\n");
    EXPECT_EQ(tarn({"links", folder, "--to", "Money"}).out,
              "One\ttopic\tMoney\tok\nOne\tfolder\ta.trn::Money\tok\n"
              "~~JumpTrn Link\tfolder\ta.trn::Money\tok\n");
    // A rename onto another topic's name changes nothing.
    EXPECT_EQ(tarn({"rename", "--with-jumps", folder, "Money", "One"}).status, 1);
    // The rename is refused because One exists, and the check shows that no jump was changed ahead
    // of that refusal.
    EXPECT_EQ(tarn({"cat", folder, "One"}).out,
              "[~JUMP Money] [~JUMPTO Budget] Budget\r\n[~JUMPTRN a.trn::Money]\r\n");
}

TEST_F(TarnCliTest, GrepPrintsTheTopicsWhoseNameOrTextHoldsTheText) {
    FolderFileDescription description;
    description.setHeaderWord(headerAt::userOrder, 1);
    // In the user's order, which is not the order of the names.
    const std::pair<const char*, const char*> topics[] = {{"Workplan", "nothing"},
                                                          {"Budget", "the PLAN for May\r\n"},
                                                          {"\xc4rger", "\xe4rger und plan"},
                                                          {"Other", "none"}};
    // The record words carry the position in the list, counted up from 0 as the topics are added,
    // so matches come out in this order.
    RecordWords words = defaultRecordWords();
    words[8] = 0; // list position
    for (const auto& [name, text] : topics) {
        description.addTopic(name, text, words);
        ++words[8];
    }
    const std::string folder = writeFolder("grep.trn", description);
    // Arguments with the expected status and the whole standard output. "plan" is in the name
    // Workplan, in the text of Budget as PLAN and in the text of the last match, so --case loses
    // Budget and --names-only keeps Workplan alone. Case is ignored for accented letters too. No
    // match, an empty text and a missing text all give status 1 without output.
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

TEST_F(TarnCliTest, ImportAndExportRunTheProgramsTransfer) {
    // Each section is the delimiter line, a line with the topic's name and then its text. Zeta
    // stands before Alpha so that a sorted result could be told from the file's own order.
    const std::string text = "/**TOPIC**/\r\nZeta\r\nlast\r\n/**TOPIC**/\r\nAlpha\r\n"
                             "alpha beta gamma\r\n";
    writeFile(pathOf("in.txt"), text);
    const std::string folder = pathOf("imported.trn");
    // A delimited import needs its delimiter line (text 180).
    ToolRun refused = tarn({"import", folder, pathOf("in.txt")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("You must enter a delimiter line."), std::string::npos);
    // The missing delimiter is noticed before the target folder is created.
    EXPECT_FALSE(exists(folder));
    ASSERT_EQ(tarn({"import", folder, pathOf("in.txt"), "--delimiter", "/**TOPIC**/"}).status, 0);
    // A new folder keeps the file's order; the export gives the file back.
    EXPECT_EQ(tarn({"ls", folder}).out, "Zeta\nAlpha\n");
    ASSERT_EQ(tarn({"export", folder, pathOf("out.txt")}).status, 0);
    EXPECT_EQ(fileBytes(pathOf("out.txt")), text);
    // Over an existing file only with --yes; the old one stays as the BAK file.
    EXPECT_EQ(tarn({"export", folder, pathOf("out.txt"), "Alpha"}).status, 1);
    ASSERT_EQ(tarn({"--yes", "export", folder, pathOf("out.txt"), "--no-names", "--break", "10",
                    "Alpha"})
                  .status,
              0);
    // "alpha beta" fills the 10 columns exactly and the break falls at the blank after it, which
    // is dropped. With --no-names the delimiter and name lines are left out.
    EXPECT_EQ(fileBytes(pathOf("out.txt")), "alpha beta\r\ngamma\r\n");
    EXPECT_EQ(fileBytes(pathOf("out.BAK")), text);
    // Column 0 would leave no room for a character, so the value is refused by name.
    EXPECT_NE(tarn({"export", folder, pathOf("x.txt"), "--break", "0"}).err.find(
                  "Invalid value for break column 0"),
              std::string::npos);
    EXPECT_TRUE(exists(pathOf("imported.tbk")));

    // Whole files, appended sections and a binary file.
    writeFile(pathOf("whole.txt"), "one\ntwo\n");
    ASSERT_EQ(tarn({"import", folder, "--whole", "--join", pathOf("whole.txt")}).status, 0);
    // With --whole the file becomes one topic named after it, and --join turns the line end
    // between "one" and "two" into a blank.
    EXPECT_EQ(tarn({"cat", folder, "Copy of whole.txt"}).out, "one two\r\n");
    // The section is named "zeta" in lower case and still goes to the existing Zeta. With --append
    // its text follows the old one instead of making another topic.
    writeFile(pathOf("more.txt"), "/**TOPIC**/\r\nzeta\r\nmore\r\n");
    ASSERT_EQ(tarn({"import", folder, pathOf("more.txt"), "--delimiter", "/**TOPIC**/",
                    "--append"})
                  .status,
              0);
    EXPECT_EQ(tarn({"cat", folder, "Zeta"}).out, "last\r\nmore\r\n");
    // The length is given because the data has a zero byte, where a plain C string would end: 11
    // characters of delimiter, CR LF, B, CR LF and the two binary bytes make 18.
    writeFile(pathOf("binary.dat"), std::string("/**TOPIC**/\r\nB\r\n\0\1", 18));
    ToolRun binary = tarn({"import", folder, pathOf("binary.dat"), "--delimiter", "/**TOPIC**/"});
    EXPECT_EQ(binary.status, 1);
    EXPECT_NE(binary.err.find("does not look like a text file."), std::string::npos);
    // The binary file would have brought in a topic B. It isn't listed, so the refused import left
    // the folder as it was.
    EXPECT_EQ(tarn({"ls", folder}).out, "Zeta\nAlpha\nCopy of whole.txt\n");
}

TEST_F(TarnCliTest, StartsWithoutLoadingQt) {
    // Every command but print starts without Qt's libraries, which would cost more than
    // reading a large folder; print is handed to tarn-print, which has the print engine.
#ifndef __OPTIMIZE__
    GTEST_SKIP() << "an unoptimized build keeps Qt's inline code, and so its libraries";
#endif
    // ldd prints the shared libraries that the loader would bring in, including indirect ones. The
    // quotes keep a path with blanks together as one shell word.
    FILE* libraries = ::popen(("ldd '" + std::string(TARN_BINARY) + "'").c_str(), "r");
    ASSERT_TRUE(libraries);
    std::string listed;
    char line[512];
    // fgets returns at most 511 characters at a time. The pieces are joined, so a longer line
    // can't hide a library name at the point where it was cut.
    while (std::fgets(line, sizeof line, libraries))
        listed += line;
    ::pclose(libraries);
    // Proof that ldd worked and listed something. On empty output the two checks below would pass
    // and say nothing.
    ASSERT_NE(listed.find("libc.so"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("libQt"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("libicu"), std::string::npos) << listed;
}

TEST_F(TarnCliTest, UsageAndErrors) {
    // Asking for help is a success and is answered on standard output. The calls below it, with no
    // command, an unknown one, a missing argument and a missing file, all fail with 1.
    ToolRun help = tarn({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: tarn"), std::string::npos);
    EXPECT_EQ(tarn({}).status, 1);
    EXPECT_EQ(tarn({"frobnicate"}).status, 1);
    EXPECT_EQ(tarn({"ls"}).status, 1);
    EXPECT_EQ(tarn({"ls", pathOf("missing.trn")}).status, 1);
}

namespace {

// Low byte first, as the words in these files are stored: 6050 is hexadecimal 17A2 and becomes the
// bytes A2 17.
std::string le16(std::uint16_t value) {
    return std::string{char(value & 0xFF), char(value >> 8)};
}

// A block of the desktop and state files with its checksum word.
std::string checked(const std::string& block) {
    // The bytes are sign-extended to 16 bits and combined with exclusive or. For the block 01 80
    // that is 0001 with FF80, giving FF81, stored as 81 FF. Without the cast to signed char, the
    // upper half would be lost for bytes from 80 up.
    std::uint16_t sum = 0;
    for (char c : block)
        sum ^= std::uint16_t(std::int16_t(static_cast<signed char>(c)));
    return block + le16(sum);
}

} // namespace

TEST_F(TarnCliTest, DesktopShowsWhatTheFoldersDesktopFileHolds) {
    FolderFileDescription description;
    description.addTopic("Alpha", "a\r\n");
    const std::string folder = writeFolder("desk.trn", description);
    // Starts from the folder's own header, so the desktop file agrees with the folder it belongs
    // to, and then differs from it in the restore setting.
    std::array<std::uint8_t, 834> header = description.header;
    header[headerAt::restoreDesktop] = 1;
    const std::string headerBytes(reinterpret_cast<const char*>(header.data()), header.size());
    // A topic's record starts with two words and its name. The name field is filled up with zeros
    // to 256 bytes, so the words that follow begin at offset 260 whatever the length of the name.
    std::string chunk = le16(1) + le16(1) + "Alpha";
    chunk.resize(4 + 256, '\0');
    // The expected line shows where these go: 10 20 300 200 is the place, 3 5 the selection, 1 | 4
    // the state "open,minimized" and 7 8 the icon. Values that differ from each other make a
    // swapped field visible.
    for (std::uint16_t w : {0, 1, 10, 20, 300, 200, 3, 5, 0, 0, 0, 0, 0, 0, 0, 1 | 4, 7, 8})
        chunk += le16(w);
    chunk.resize(1464, '\0');
    // The version word stands in front and is not part of a checksum. The header and the record
    // follow, each closed by a checksum word of its own.
    const std::string desktop = le16(6050) + checked(headerBytes) + checked(chunk);
    writeFile(pathOf("desk.tdk"), desktop);

    ToolRun run = tarn({"desktop", folder});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("version: 6050\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("restore desktop: 1\n"), std::string::npos) << run.out;
    EXPECT_NE(
        run.out.find("Alpha\tstate open,minimized\tat 10 20 300 200\tselection 3 5\ticon 7 8\n"),
        std::string::npos)
        << run.out;

    std::string damaged = desktop;
    // Offset 100 lies in the header block, which starts at 2. A single flipped bit changes the
    // exclusive or, so the stored checksum no longer fits.
    damaged[100] ^= 1;
    writeFile(pathOf("desk.tdk"), damaged);
    run = tarn({"desktop", folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is damaged"), std::string::npos) << run.err;
    ::unlink(pathOf("desk.tdk").c_str());
    run = tarn({"desktop", folder});
    // A folder without a desktop file is a failure with its own message, so it can be told from a
    // damaged one.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("has no desktop file"), std::string::npos) << run.err;
}

TEST_F(TarnCliTest, StateShowsWhatTheProgramStateFileHolds) {
    std::string block(950, '\0');
    // Overwrites two bytes in place and leaves the block's length at 950, so the offsets used
    // below stay right in whatever order they are set.
    const auto setWord = [&](std::size_t at, std::uint16_t value) {
        block.replace(at, 2, le16(value));
    };
    setWord(4, 8);    // tab size
    setWord(238, 1);  // restore desktop on startup
    setWord(920, 1);  // not maximized
    setWord(922, 40); // frame x
    // This count and the next one say how many window and recent-file records follow the block.
    // They have to agree with what is appended to the file below.
    setWord(930, 1);  // one window
    setWord(932, 1);  // one recent file
    block.replace(400, 6, "needle");
    // A window's record is a path padded with zeros to 80 bytes and 13 words. The first four are
    // the place printed as "1 2 300 200".
    std::string window = "/home/u/a.trn";
    window.resize(80, '\0');
    for (std::uint16_t w : {1, 2, 300, 200, 0, 0, 1, 0, 0xFFFF, 0xFFFF, 1, 0, 0})
        window += le16(w);
    std::string recent = "/home/u/b.txt";
    recent.resize(381, '\0');
    // The order is fixed: version, settings block, windows, recent files. Each block has its
    // checksum directly behind it, so a record must have its full length before it is passed to
    // checked.
    const std::string file = le16(5050) + checked(block) + checked(window) + checked(recent);
    writeFile(pathOf("state.prf"), file);

    ToolRun run = tarn({"state", pathOf("state.prf")});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line :
         {"version: 5050\n", "restore desktop on startup: 1\n", "search: \"needle\"",
          "frame: 40 0 0 0, normal\n", "folder\t/home/u/a.trn\tat 1 2 300 200\tactive\n",
          "recent files: 1\n/home/u/b.txt\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;

    // The cut takes the last checksum and one byte of the recent file's record, while the blocks
    // before it are still sound.
    writeFile(pathOf("state.prf"), file.substr(0, file.size() - 3));
    run = tarn({"state", pathOf("state.prf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is damaged"), std::string::npos) << run.err;
    // The checksums do not cover the version word, so the rest of the file is still valid and the
    // complaint can come from the version alone.
    writeFile(pathOf("state.prf"), le16(4711) + file.substr(2));
    run = tarn({"state", pathOf("state.prf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("version"), std::string::npos) << run.err;
}

TEST_F(TarnCliTest, MenuPrintsTheOutlineOrTheReadersError) {
    // The topics are the menu's source in order: names between percent signs are statements, the
    // others are entries. Names and texts are separate, so statements have an empty text.
    std::string menu = writeFolder("TRMTEST.TRN", FolderFileDescription()
                                                      .addTopic("%TARNMENU% mine", "")
                                                      .addTopic("%STARTPOPUP% Letters", "")
                                                      .addTopic("Dear", "Dear %SELTEXT%,%CARET%")
                                                      .addTopic("%ENDPOPUP% Letters", "")
                                                      .addTopic("%SEP%", "")
                                                      .addTopic("Date", "Date: %CARET%"));
    ToolRun shown = tarn({"menu", menu});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("&Edit...\n    24325  &Undo\n"), std::string::npos) << shown.out;
    // Entries are numbered in the order they appear: Dear inside the popup gets 904 and Date after
    // it 905, while separators and the popup's title take no number. Indentation shows what
    // belongs to a popup.
    EXPECT_NE(shown.out.find("----\nLetters...\n    904  Dear\n----\n905  Date\n----\n"
                             "&TarnMenu...\n    900  Switch to &TarnMenu File...\n"),
              std::string::npos)
        << shown.out;
    {
        // Held by another process (a folder window of the program): read as last saved.
        LockedFile held;
        ASSERT_EQ(held.open(menu), FileOpenResult::ok);
        ToolRun whileHeld = tarn({"menu", menu});
        EXPECT_EQ(whileHeld.status, 0) << whileHeld.err;
        EXPECT_EQ(whileHeld.out, shown.out);
        EXPECT_NE(whileHeld.err.find("is open in another program; reading it as last saved"),
                  std::string::npos)
            << whileHeld.err;
    }

    // The popup ends here without having been started.
    std::string faulty =
        writeFolder("TRMBAD.TRN",
                    FolderFileDescription().addTopic("%TARNMENU%", "").addTopic("%ENDPOPUP%", ""));
    ToolRun refused = tarn({"menu", faulty});
    EXPECT_EQ(refused.status, 1);
    // The outline is not printed up to the fault: a script gets either the complete menu or
    // nothing.
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("TarnMenu: Misplaced '%ENDPOPUP%' statement or empty popup "
                               "defined!"),
              std::string::npos)
        << refused.err;
}

// What a command of poppler-utils writes for a file: "pdfinfo" or "pdftotext" with options.
std::string popplerOutput(const std::string& tool, const std::string& path) {
    // pdfinfo prints to standard output by itself, whereas pdftotext would write a file next to
    // the PDF unless "-" is given as its output.
    const bool info = tool == "pdfinfo";
    const std::string command = tool + " '" + path + "'" + (info ? "" : " -") + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // Without a pipe the result is empty, the same as for a file that the tool could not read, so
    // checks that look for a text fail.
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// system returns 0 when both lookups succeed. The tests that use these tools are skipped where
// they are not installed instead of failing.
bool popplerInstalled() {
    return std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") == 0;
}

TEST_F(TarnCliTest, PrintWritesAPdfAsTheProgramPrints) {
    if (!popplerInstalled())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    FolderFileDescription description;
    description.setHeaderWord(headerAt::userOrder, 1);
    // Replacing zero characters at position 0 inserts the line in front of the 60 line feeds. Each
    // topic is then 61 lines long, and twenty of them give a print of many pages.
    for (int i = 1; i <= 20; ++i)
        description.addTopic("Topic " + std::to_string(i),
                             std::string(60, '\n').replace(0, 0, "See [~JUMP Topic 1].\r\n"));
    const std::string folder = writeFolder("p.trn", description);
    const std::string out = pathOf("out.pdf");
    ToolRun run = tarn({"print", folder, "-o", out, "--title", "Printed"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = popplerOutput("pdftotext -layout", out);
    EXPECT_NE(text.find("Printed"), std::string::npos);
    // In print a jump appears as its target's name in quotation marks, not as the bracketed source
    // text.
    EXPECT_NE(text.find("See \"Topic 1\"."), std::string::npos);
    EXPECT_NE(text.find("Contents-1"), std::string::npos);
    EXPECT_NE(text.find("Page 2"), std::string::npos);

    // First and last page are both 2, so exactly one page is left, and it keeps its number from
    // the full print.
    run = tarn({"print", folder, "-o", out, "--from", "2", "--to", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(popplerOutput("pdfinfo", out).find("Pages:           1"), std::string::npos);
    EXPECT_NE(popplerOutput("pdftotext -layout", out).find("Page 2"), std::string::npos);

    run = tarn({"print", folder, "-o", out, "--list"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(popplerOutput("pdftotext", out).find("Topic 20"), std::string::npos);

    run = tarn({"print", folder, "-o", out, "Topic 3"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Naming a topic prints it by itself and without the table of contents.
    const std::string one = popplerOutput("pdftotext", out);
    EXPECT_NE(one.find("Topic 3"), std::string::npos);
    EXPECT_EQ(one.find("Contents"), std::string::npos);

    // A range beyond the end prints nothing, says so and fails; the last file stays.
    run = tarn({"print", folder, "-o", out, "--from", "50", "--to", "60"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("You specified selective printing beyond the last page"),
              std::string::npos)
        << run.err;
    // The output file still holds the print of Topic 3 from the run before, so the failed run did
    // not replace or empty it.
    EXPECT_NE(popplerOutput("pdftotext", out).find("Topic 3"), std::string::npos);

    // Refused as well are --from without --to, a print without an output file, an unknown topic
    // and an output in a directory that doesn't exist.
    EXPECT_EQ(tarn({"print", folder, "-o", out, "--from", "2"}).status, 1);
    EXPECT_EQ(tarn({"print", folder}).status, 1);
    EXPECT_EQ(tarn({"print", folder, "-o", out, "No such topic"}).status, 1);
    EXPECT_EQ(tarn({"print", folder, "-o", pathOf("missing/out.pdf")}).status, 1);
}

TEST_F(TarnCliTest, PrintTakesThePrintingOptionsOfTheProgramStateFile) {
    if (!popplerInstalled())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Version 5050 and the settings block with "No Table of contents" and "No page footer".
    std::string state(2 + 950 + 2, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(state.data());
    putWord(bytes, 5050);
    // Starts from the defaults, so the print differs from a normal one in just the two switches
    // set here. They are at offsets 278 and 274 of these 312 bytes.
    std::array<std::uint8_t, 312> options = GeneralOptions::defaults().toBytes();
    putWord(options.data() + 240 + 38, 1);
    putWord(options.data() + 240 + 34, 1);
    std::copy(options.begin(), options.end(), bytes + 2);
    // Has to come after the options are copied, because the checksum covers the whole block. It
    // belongs at 952, right behind the 2 + 950 bytes before it.
    putWord(bytes + 952, blockChecksum(bytes + 2, 950));
    // The tool isn't told about this file. It finds it because the child has the same environment
    // as the test and so the same settings directory.
    const std::string stateFile = settingsDirectory() + "/tarnfolders.prf";
    writeFile(stateFile, state);
    const std::string folder = writeFolder(
        "s.trn", FolderFileDescription().addTopic("One", "1\r\n").addTopic("Two", "2\r\n"));
    const std::string out = pathOf("state.pdf");
    ToolRun run = tarn({"print", folder, "-o", out});
    // Removed before the first check on the run. A failing ASSERT leaves the function, and the
    // file would then change the results of later print runs.
    std::remove(stateFile.c_str());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = popplerOutput("pdftotext", out);
    EXPECT_EQ(text.find("Contents"), std::string::npos) << text;
    EXPECT_EQ(text.find("Page 1"), std::string::npos) << text;
    // The topics are still printed. Without this, an empty PDF would pass the two checks above.
    EXPECT_NE(text.find("Two"), std::string::npos);
}

} // namespace
} // namespace tarn::test
