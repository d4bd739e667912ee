// workspace_file_test.cpp — reading lines in any encoding and line end, and
// replacing files so that a failure never destroys the old one.
#include "console/workspace_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/interrupt.h"
#include "console/atomic_file.h"
#include "machine/frontend.h"
#include "machine/machine.h"
#include "scratch_directory.h"

namespace vorlix {
namespace {

using testing::FileContent;
using testing::ScratchDirectory;
using testing::WriteFile;

// Exercises the workspace file channel in both directions. Reading tests put exact bytes into a
// scratch file and collect the lines that come back; writing tests open a name, write lines, end
// with a commit or an abort, and then compare the file and the number of directory entries, which
// shows whether a temporary file was left. The open reader, the pending new file and the interrupt
// request are state of the whole process. TearDown therefore ends reading and writing, while a
// test that requests an interrupt clears it itself.
class WorkspaceFile : public ::testing::Test {
protected:
    // Runs also when an ASSERT has left the test early, with a file perhaps still open. After
    // other tests nothing is open, so both calls have to cope with that.
    void TearDown() override {
        CloseWorkspaceReading();
        AbortWorkspaceWriting();
    }
    // Every line of the file named `name`, read through the channel; a
    // line longer than 81 characters is its first 81 and "|cut".
    std::vector<std::string> LinesOf(const std::string& path) {
        std::vector<std::string> lines;
        EXPECT_TRUE(OpenWorkspaceForReading(path));
        LineText line;
        // WorkspaceLineWasCut speaks of the line read last, so it is asked before the next read.
        while (ReadWorkspaceLine(line))
            lines.push_back(std::string(line.View()) + (WorkspaceLineWasCut() ? "|cut" : ""));
        EXPECT_FALSE(ReadWorkspaceLine(line));  // the end stays the end
        CloseWorkspaceReading();
        return lines;
    }
    // The same name is used again for each content; LinesOf has closed the file by the time the
    // next one is written.
    std::vector<std::string> LinesOfContent(const std::string& content) {
        const std::string path = scratch.Path("read.clc");
        WriteFile(path, content);
        return LinesOf(path);
    }

    ScratchDirectory scratch;
};

struct ReadCase {
    const char* name;
    // A std::string and not a char pointer, because some contents hold NUL bytes and need an
    // explicit length.
    std::string content;
    std::vector<std::string> lines;
};

TEST_F(WorkspaceFile, ReadsLinesWithAnyLineEnd) {
    // A CR directly followed by LF is one line end, while LF followed by CR is two. So
    // "\n\n\r\n\r" is LF, LF, CR LF, CR and gives four empty lines. An end at the very end of the
    // file opens no further line. Ctrl-Z is dropped as the last byte of the file and kept
    // elsewhere. The line end and a final Ctrl-Z do not count towards the 81 characters, so 81
    // characters with CR LF are not cut.
    const ReadCase cases[] = {
        {"CR LF", "A=1\r\nB=2\r\n", {"A=1", "B=2"}},
        {"LF", "A=1\nB=2\n", {"A=1", "B=2"}},
        {"lone CR", "A=1\rB=2\r", {"A=1", "B=2"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"last line without end", "A=1\r\nB=2", {"A=1", "B=2"}},
        {"empty file", "", {}},
        {"one empty line", "\r\n", {""}},
        {"empty lines", "\n\n\r\n\r", {"", "", "", ""}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"Ctrl-Z at the very end", "A=1\r\n\x1a", {"A=1"}},
        {"Ctrl-Z right after the text", "A=1\x1a", {"A=1"}},
        {"Ctrl-Z inside stays",
         "a\x1a"
         "b\n",
         {"a\x1a"
          "b"}},
        {"only Ctrl-Z", "\x1a", {}},
        {"first 81 characters",
         std::string(100, 'x') + "\r\nnext",
         {std::string(81, 'x') + "|cut", "next"}},
        {"82 is cut", std::string(82, 'x') + "\nnext", {std::string(81, 'x') + "|cut", "next"}},
        {"exactly 81", std::string(81, 'y') + "\n", {std::string(81, 'y')}},
        {"exactly 81, CR LF", std::string(81, 'y') + "\r\nz", {std::string(81, 'y'), "z"}},
        {"exactly 81 at the end", std::string(81, 'y'), {std::string(81, 'y')}},
        {"exactly 81, Ctrl-Z mark", std::string(81, 'y') + "\x1a", {std::string(81, 'y')}},
        {"NUL bytes", std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string("\0", 1)}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOfContent(c.content), c.lines);
    }
}

TEST_F(WorkspaceFile, ReadsValidUtf8WithNonAsciiAsUtf8AndAnythingElseAsCp437) {
    // The encoding is judged for the file as a whole: one byte 0xFF makes the bytes C3 B6 two
    // CP437 characters instead of one "ö", which is 0x94 in CP437. Characters that CP437 lacks
    // become 0xFE. The minus sign U+2212 and the multiplication sign become the ASCII operators.
    // U+25D9 is the CP437 picture of byte 0x0A, so turning it into that byte would split the line;
    // it becomes 0xFE too.
    const ReadCase cases[] = {
        {"UTF-8 becomes CP437",
         "\"XX=\" Var-L\xc3\xb6schen\r\n\xe2\x94\x80 Hilfe\n",
         {"\"XX=\" Var-L\x94schen", "\xc4 Hilfe"}},
        {"byte order mark dropped",
         "\xef\xbb\xbf"
         "A=1\n",
         {"A=1"}},
        {"character CP437 lacks kept as unknown", "A=1\xe2\x82\xac\n", {"A=1\xfe"}},
        {"look-alikes as ASCII",
         "A=5\xe2\x88\x92"
         "3\xc3\x97"
         "2\n",
         {"A=5-3*2"}},
        {"a picture of LF ends no line",
         "A\xe2\x97\x99"
         "B\n",
         {"A\xfe"
          "B"}},
        {"CP437 bytes as they are", "L\x94schen\r\n\xc4\xc4\n", {"L\x94schen", "\xc4\xc4"}},
        {"one invalid byte makes all CP437", "\xc3\xb6\n\xff\n", {"\xc3\xb6", "\xff"}},
        {"cut sequence at the end", "\xc3\xb6\xc3", {"\xc3\xb6\xc3"}},
        {"ASCII as it is", "F(X)=X^2+1\r\n", {"F(X)=X^2+1"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOfContent(c.content), c.lines);
    }
    // A UTF-8 line counts characters, not bytes: 81 two-byte characters
    // are whole, 90 are cut after 81.
    std::string umlauts;
    // 162 bytes but 81 characters; "ä" is C3 A4 in UTF-8 and 0x84 in CP437.
    for (int i = 0; i < 81; ++i) umlauts += "\xc3\xa4";
    EXPECT_EQ(LinesOfContent(umlauts + "\nB\n"),
              (std::vector<std::string>{std::string(81, '\x84'), "B"}));
    for (int i = 81; i < 90; ++i) umlauts += "\xc3\xa4";
    EXPECT_EQ(LinesOfContent(umlauts + "\nB\n"),
              (std::vector<std::string>{std::string(81, '\x84') + "|cut", "B"}));
}

TEST_F(WorkspaceFile, ReadsAnyBinaryFileToTheEnd) {
    std::string binary;
    // The fixed start value gives the same bytes in each run, so a failure can be repeated.
    unsigned state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        binary += static_cast<char>(state >> 24);
    }
    const std::string path = scratch.Path("binary.clc");
    WriteFile(path, binary);
    ASSERT_TRUE(OpenWorkspaceForReading(path));
    LineText line;
    int count = 0;
    while (ReadWorkspaceLine(line)) {
        ASSERT_LE(line.Length(), 81u);
        ++count;
    }
    // CR and LF are 2 of 256 byte values, so 200000 bytes hold about 1560 line ends; 100 is a
    // loose lower bound.
    EXPECT_GT(count, 100);
}

TEST_F(WorkspaceFile, TheFirstMebibyteDecidesTheEncoding) {
    // Exactly 1048576 bytes, so whatever is appended lies outside the judged part.
    const std::string ascii(1024 * 1024, 'A');
    // UTF-8 after the first mebibyte: read byte for byte as CP437.
    std::vector<std::string> lines = LinesOfContent(ascii + "\n\xc3\xb6\n");
    // The huge first line counts as one line, however much of it is cut off.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "\xc3\xb6");
    // UTF-8 first and an invalid byte behind the first mebibyte: UTF-8, the
    // invalid byte taken as it is.
    lines = LinesOfContent("\xc3\xb6\n" + ascii + "\n\xff\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\x94");
    EXPECT_EQ(lines[2], "\xff");
    // A character that ends the judged bytes is judged whole.
    lines = LinesOfContent(std::string(1024 * 1024 - 2, 'A') + "\n\xc3\xb6\n");
    // 1048574 letters and the LF make 1048575 bytes. C3 is then the last byte of the first
    // mebibyte and B6 the first one behind it, and the pair must still count as one valid
    // character.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "\x94");
}

// A machine whose frontend asks to stop at its n-th work tick.
class StoppingFrontend : public Frontend {
public:
    void Transcript(std::string_view) override {}
    void Present() override {}
    void WaitForInput() override {}
    void ReadLine(LineText&) override {}
    // Comparing for equality makes the request once, at tick stopAt, and not again at later ticks.
    // Setting ticks back to 0 arms it for the next run.
    void Working() override {
        ++ticks;
        if (ticks == stopAt) RequestInterrupt();
    }
    int ticks = 0;
    // ticks is raised before the comparison, so 0 means that no stop is requested.
    int stopAt = 0;
};

TEST_F(WorkspaceFile, AHugeLineIsSkippedAndAStopEndsTheReadingAtOnce) {
    // 256 MiB of NUL bytes between two lines, without the disk space.
    const std::string path = scratch.Path("huge.clc");
    WriteFile(path, "A=1\r\n");
    // Growing a file with truncate leaves a hole that reads as NUL bytes and takes no disk blocks
    // on usual file systems. The 5 is the length of "A=1\r\n", and 1 << 28 is 268435456.
    ASSERT_EQ(truncate(path.c_str(), 5 + (1ll << 28)), 0);
    {
        std::FILE* file = std::fopen(path.c_str(), "ab");
        ASSERT_NE(file, nullptr);
        // Append mode writes behind the hole. The leading CR LF ends the long line.
        std::fputs("\r\nB=2\r\n", file);
        std::fclose(file);
    }
    StoppingFrontend frontend;
    // The machine now holds a pointer to a local object, so the test detaches it again before it
    // ends.
    InitMachine(&frontend);
    // Read through: the long line is its first 81 characters.
    frontend.stopAt = 1 << 30;
    ASSERT_TRUE(OpenWorkspaceForReading(path));
    LineText line;
    ASSERT_TRUE(ReadWorkspaceLine(line));
    EXPECT_EQ(line.View(), "A=1");
    ASSERT_TRUE(ReadWorkspaceLine(line));
    // The length is given explicitly because the line consists of NUL bytes.
    EXPECT_EQ(line.View(), std::string(81, '\0'));
    EXPECT_TRUE(WorkspaceLineWasCut());
    ASSERT_TRUE(ReadWorkspaceLine(line));
    // The rest of the long line was skipped up to its end and did not come back as further lines.
    EXPECT_EQ(line.View(), "B=2");
    EXPECT_FALSE(WorkspaceLineWasCut());
    EXPECT_FALSE(ReadWorkspaceLine(line));
    const int ticksForAll = frontend.ticks;
    EXPECT_GT(ticksForAll, 1000);  // the work tick came all along
    // A stop in the middle of the long line: that line is not given, and
    // nothing more is read.
    frontend.ticks = 0;
    // The test relies on tick 100 falling inside the long line, after the encoding was judged and
    // the first line read; the full run took more than 1000 ticks.
    frontend.stopAt = 100;
    ASSERT_TRUE(OpenWorkspaceForReading(path));
    ASSERT_TRUE(ReadWorkspaceLine(line));
    EXPECT_FALSE(ReadWorkspaceLine(line));
    EXPECT_FALSE(ReadWorkspaceLine(line));
    // Still exactly 100, so neither the stopped read nor the one after it went on working.
    EXPECT_EQ(frontend.ticks, 100);
    // The request stays set until it is cleared, and would end the next reading as well.
    ClearInterrupt();
    // A stop while the encoding is judged: no line at all.
    frontend.ticks = 0;
    // An early tick, before any line was delivered. Opening still succeeds, and the stop shows in
    // the first read.
    frontend.stopAt = 2;
    ASSERT_TRUE(OpenWorkspaceForReading(path));
    EXPECT_FALSE(ReadWorkspaceLine(line));
    ClearInterrupt();
    // The frontend is destroyed when the test returns, so the machine must not keep its address.
    InitMachine(nullptr);
}

TEST_F(WorkspaceFile, OnlyARegularFileIsAWorkspaceFile) {
    LineText line;
    EXPECT_FALSE(OpenWorkspaceForReading(scratch.Path("missing.clc")));
    // A failed opening leaves nothing to read from; the read reports the end.
    EXPECT_FALSE(ReadWorkspaceLine(line));
    EXPECT_FALSE(OpenWorkspaceForReading(scratch.Path()));
    std::filesystem::create_directory(scratch.Path("dir.clc"));
    EXPECT_FALSE(OpenWorkspaceForReading(scratch.Path("dir.clc")));
    // A plain open of a fifo for reading waits for a writer, and none comes here, so it would hang
    // the test.
    ASSERT_EQ(mkfifo(scratch.Path("fifo.clc").c_str(), 0600), 0);
    EXPECT_FALSE(OpenWorkspaceForReading(scratch.Path("fifo.clc")));  // and does not block
    EXPECT_FALSE(OpenWorkspaceForReading("/dev/null"));
    EXPECT_FALSE(OpenWorkspaceForReading(""));
    EXPECT_FALSE(ReadWorkspaceLine(line));
}

TEST_F(WorkspaceFile, NamesAreCp437AndBecomeUtf8FileNames) {
    // This name is UTF-8 on disk. The calls below give the same name in CP437, with 0x84 for "ä".
    WriteFile(scratch.Path("märz.clc"), "A=3\n");
    EXPECT_TRUE(WorkspaceFileExists(scratch.Path("m\x84rz.clc")));
    EXPECT_EQ(LinesOf(scratch.Path("m\x84rz.clc")), std::vector<std::string>{"A=3"});
    // A NUL would cut the name short and name another file.
    WriteFile(scratch.Path("a"), "A=1\n");
    // The length 2 keeps the NUL in the string. As a C string the name would end there and mean
    // the existing file "a", so all three calls have to refuse it.
    const std::string cut = scratch.Path("a") + std::string("\0b", 2);
    EXPECT_FALSE(WorkspaceFileExists(cut));
    EXPECT_FALSE(OpenWorkspaceForReading(cut));
    EXPECT_FALSE(OpenWorkspaceForWriting(cut));
}

TEST_F(WorkspaceFile, OpeningAnotherFileForReadingClosesTheFirst) {
    WriteFile(scratch.Path("a.clc"), "a1\na2\n");
    WriteFile(scratch.Path("b.clc"), "b1\n");
    LineText line;
    ASSERT_TRUE(OpenWorkspaceForReading(scratch.Path("a.clc")));
    ASSERT_TRUE(ReadWorkspaceLine(line));
    // The first file is not closed beforehand and still has "a2" to give. That line must not turn
    // up in the second file's lines.
    ASSERT_TRUE(OpenWorkspaceForReading(scratch.Path("b.clc")));
    ASSERT_TRUE(ReadWorkspaceLine(line));
    EXPECT_EQ(line, "b1");
    EXPECT_FALSE(ReadWorkspaceLine(line));
}

TEST_F(WorkspaceFile, ExistsForAnythingButADirectory) {
    WriteFile(scratch.Path("file.clc"), "x");
    EXPECT_TRUE(WorkspaceFileExists(scratch.Path("file.clc")));
    EXPECT_FALSE(WorkspaceFileExists(scratch.Path("none.clc")));
    EXPECT_FALSE(WorkspaceFileExists(scratch.Path()));
    std::filesystem::create_symlink(scratch.Path("nowhere"), scratch.Path("dangling.clc"));
    // The link leads nowhere, yet its name is in use, so the question is about the name itself and
    // not about where it leads.
    EXPECT_TRUE(WorkspaceFileExists(scratch.Path("dangling.clc")));
    // With mode 0 the file cannot be opened by an ordinary user, so the answer must not depend on
    // opening it.
    chmod(scratch.Path("file.clc").c_str(), 0);
    EXPECT_TRUE(WorkspaceFileExists(scratch.Path("file.clc")));  // asked before it is replaced
}

// ---- writing -----------------------------------------------------------------------

TEST_F(WorkspaceFile, WritesCp437WithCrLfAndReadsItBack) {
    const std::string path = scratch.Path("work.clc");
    ASSERT_TRUE(OpenWorkspaceForWriting(path));
    WriteWorkspaceLine("g");
    WriteWorkspaceLine("A=2.5");
    WriteWorkspaceLine("[HILFE]");
    WriteWorkspaceLine("\xc4 Var-L\x94schen");
    // An empty line is still a line: a bare CR LF in the file, and an empty string when read back.
    WriteWorkspaceLine("");
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing there before the commit
    // The argument true allows an existing file of that name to be replaced. With false, a name
    // that is in use gives NameTaken.
    ASSERT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Committed);
    EXPECT_EQ(FileContent(path), "g\r\nA=2.5\r\n[HILFE]\r\n\xc4 Var-L\x94schen\r\n\r\n");
    EXPECT_EQ(scratch.EntryCount(), 1);  // no temporary file left
    EXPECT_EQ(LinesOf(path),
              (std::vector<std::string>{"g", "A=2.5", "[HILFE]", "\xc4 Var-L\x94schen", ""}));
}

TEST_F(WorkspaceFile, ReplacesAnOldFileKeepingItsMode) {
    const std::string path = scratch.Path("work.clc");
    WriteFile(path, "old\r\n");
    // 0640 is not what a new file would get under the common mask 022, so the check below can tell
    // a kept mode from a default one.
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(OpenWorkspaceForWriting(path));
    WriteWorkspaceLine("new");
    ASSERT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Committed);
    EXPECT_EQ(FileContent(path), "new\r\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(scratch.EntryCount(), 1);
}

TEST_F(WorkspaceFile, ANewFileGetsTheUsualMode) {
    // A known mask makes the result predictable: 0666 & ~022 = 0644.
    const mode_t mask = umask(022);
    const std::string path = scratch.Path("fresh.clc");
    ASSERT_TRUE(OpenWorkspaceForWriting(path));
    ASSERT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Committed);
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // A commit without any line succeeds and makes an empty file.
    EXPECT_EQ(FileContent(path), "");
}

TEST_F(WorkspaceFile, AbortKeepsTheOldFileAndRemovesTheNewOne) {
    const std::string path = scratch.Path("work.clc");
    WriteFile(path, "old\r\n");
    ASSERT_TRUE(OpenWorkspaceForWriting(path));
    WriteWorkspaceLine("new");
    AbortWorkspaceWriting();
    EXPECT_EQ(FileContent(path), "old\r\n");
    // One entry is the old file alone; the new one is gone.
    EXPECT_EQ(scratch.EntryCount(), 1);
    EXPECT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Failed);  // nothing open any more
}

TEST_F(WorkspaceFile, AFailedWriteKeepsTheOldFile) {
    const std::string path = scratch.Path("work.clc");
    WriteFile(path, "old\r\n");
    // A file size limit makes the writes fail as a full disk would.
    struct sigaction ignore {};
    // By default this signal ends the process; ignored, it turns an overlong write into an error.
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The hard limit stays as it was, so that the soft one can be raised again afterwards.
    const rlimit small{100, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(OpenWorkspaceForWriting(path));
    // Each line is 12 characters and CR LF, so 200 lines are 2800 bytes against a limit of 100.
    // Writing a line returns nothing; the error has to be remembered until the commit.
    for (int i = 0; i < 200; ++i) WriteWorkspaceLine("A=1234567890");
    // Judged after the limit and the signal handling are restored, so that the test's own output
    // does not run into them.
    const bool committed = CommitWorkspaceWriting(true) == CommitOutcome::Committed;
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(committed);
    EXPECT_EQ(FileContent(path), "old\r\n");
    EXPECT_EQ(scratch.EntryCount(), 1);
}

TEST_F(WorkspaceFile, APendingNewFileIsRemovedOnTheWayOut) {
    const std::string path = scratch.Path("work.clc");
    WriteFile(path, "old\r\n");
    ASSERT_TRUE(OpenWorkspaceForWriting(path));
    WriteWorkspaceLine("new");
    // The old file and, in the same directory, the new one that has not taken its name yet.
    EXPECT_EQ(scratch.EntryCount(), 2);
    RemovePendingTemporaryFiles();  // what the program's end and its signal handlers call
    EXPECT_EQ(scratch.EntryCount(), 1);
    // The new file has been removed behind the writer's back. The commit must notice this and
    // leave the old file in place.
    EXPECT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Failed);
    EXPECT_EQ(FileContent(path), "old\r\n");
    EXPECT_EQ(scratch.EntryCount(), 1);
}

TEST_F(WorkspaceFile, ALineWithoutAnOpenFileFailsTheCommit) {
    // There is no file to take the line, and the call cannot say so; the loss shows in the commit.
    WriteWorkspaceLine("lost");
    EXPECT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Failed);
}

TEST_F(WorkspaceFile, WritesOnlyWhereARegularFileCanBe) {
    std::filesystem::create_directory(scratch.Path("dir.clc"));
    EXPECT_FALSE(OpenWorkspaceForWriting(scratch.Path("dir.clc")));
    EXPECT_FALSE(OpenWorkspaceForWriting(scratch.Path()));
    EXPECT_FALSE(OpenWorkspaceForWriting(scratch.Path("missing/work.clc")));
    ASSERT_EQ(mkfifo(scratch.Path("fifo.clc").c_str(), 0600), 0);
    EXPECT_FALSE(OpenWorkspaceForWriting(scratch.Path("fifo.clc")));
    EXPECT_FALSE(OpenWorkspaceForWriting(""));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path("dir.clc")));
    // The directory and the fifo made above, so none of the refused openings left a file behind.
    EXPECT_EQ(scratch.EntryCount(), 2);
    if (geteuid() != 0) {  // a read-only directory stops everyone but root
        std::filesystem::create_directory(scratch.Path("ro"));
        WriteFile(scratch.Path("ro/work.clc"), "old\r\n");
        chmod(scratch.Path("ro").c_str(), 0555);
        EXPECT_FALSE(OpenWorkspaceForWriting(scratch.Path("ro/work.clc")));
        // Writable again, so that the directory can be emptied when the scratch directory goes.
        chmod(scratch.Path("ro").c_str(), 0755);
        EXPECT_EQ(FileContent(scratch.Path("ro/work.clc")), "old\r\n");
    }
    // A file nobody may write, or one with a second name, is not replaced,
    // also by root.
    WriteFile(scratch.Path("ro.clc"), "old\r\n");
    // A rename would succeed despite this mode, because it asks for permission on the directory.
    // The refusal therefore has to come from a check of the file.
    chmod(scratch.Path("ro.clc").c_str(), 0444);
    EXPECT_FALSE(OpenWorkspaceForWriting(scratch.Path("ro.clc")));
    WriteFile(scratch.Path("twin.clc"), "old\r\n");
    // Replacing one of two hard links would split them: the new text under "twin.clc", the old one
    // still under "other.clc".
    ASSERT_EQ(link(scratch.Path("twin.clc").c_str(), scratch.Path("other.clc").c_str()), 0);
    EXPECT_FALSE(OpenWorkspaceForWriting(scratch.Path("twin.clc")));
    EXPECT_EQ(FileContent(scratch.Path("ro.clc")), "old\r\n");
    EXPECT_EQ(FileContent(scratch.Path("twin.clc")), "old\r\n");
}

TEST_F(WorkspaceFile, ALinkIsFollowedAndStaysALink) {
    std::filesystem::create_directory(scratch.Path("real"));
    const std::string real = scratch.Path("real/work.clc");
    WriteFile(real, "old\r\n");
    std::filesystem::create_symlink(real, scratch.Path("link.clc"));
    ASSERT_TRUE(OpenWorkspaceForWriting(scratch.Path("link.clc")));
    WriteWorkspaceLine("new");
    // Renaming onto the link's own name would replace the link, so the new file has to take the
    // place of the file it leads to.
    ASSERT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Committed);
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path("link.clc")));
    EXPECT_EQ(FileContent(real), "new\r\n");
    // The folder and the link. The count does not include what is inside the folder, so it says
    // nothing about a leftover there.
    EXPECT_EQ(scratch.EntryCount(), 2);
}

TEST_F(WorkspaceFile, ALinkIntoAMissingFolderFailsAndStaysALink) {
    const std::string link = scratch.Path("DL.clc");
    std::filesystem::create_symlink(scratch.Path("missing/DL.clc"), link);
    // The link itself could be replaced by a file, but the folder it leads into does not exist.
    // Opening fails instead of falling back to that.
    EXPECT_FALSE(OpenWorkspaceForWriting(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(scratch.EntryCount(), 1);
}

TEST_F(WorkspaceFile, AChainOfRelativeLinksIsFollowedToAFileStillToBeMade) {
    // first.clc -> sub/second.clc -> ../real.clc, which does not exist yet
    std::filesystem::create_directory(scratch.Path("sub"));
    // A relative link is resolved from the directory that holds it, so this one names real.clc in
    // the scratch directory, whatever the current directory is.
    std::filesystem::create_symlink("../real.clc", scratch.Path("sub/second.clc"));
    std::filesystem::create_symlink("sub/second.clc", scratch.Path("first.clc"));
    ASSERT_TRUE(OpenWorkspaceForWriting(scratch.Path("first.clc")));
    WriteWorkspaceLine("A=1");
    ASSERT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Committed);
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path("first.clc")));
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path("sub/second.clc")));
    // The file was created where the chain ends, and both links on the way remained links.
    EXPECT_EQ(FileContent(scratch.Path("real.clc")), "A=1\r\n");
    // A loop of links names no file.
    std::filesystem::create_symlink("loop2.clc", scratch.Path("loop1.clc"));
    std::filesystem::create_symlink("loop1.clc", scratch.Path("loop2.clc"));
    // Following the links has to stop by itself here, since each one leads back to the other.
    EXPECT_FALSE(OpenWorkspaceForWriting(scratch.Path("loop1.clc")));
}

TEST_F(WorkspaceFile, ANameThatAppearedMeanwhileIsNotReplacedUnlessAgreed) {
    const std::string path = scratch.Path("new.clc");
    // The first round declines the replacement, the second agrees to it.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        // The name has to be free when writing is opened; the other file comes into being
        // afterwards.
        std::filesystem::remove(path);
        ASSERT_TRUE(OpenWorkspaceForWriting(path));
        WriteWorkspaceLine("mine");
        WriteFile(path, "theirs\r\n");  // another program saved the same new name
        // NameTaken is not a final failure: the written lines stay pending until one of the two
        // calls below decides about them.
        ASSERT_EQ(CommitWorkspaceWriting(false), CommitOutcome::NameTaken);
        EXPECT_EQ(FileContent(path), "theirs\r\n");
        if (agree) {
            // Puts the lines already written in place of the other file, without writing them
            // again.
            EXPECT_EQ(ReplaceWorkspaceAfterAll(), CommitOutcome::Committed);
        } else {
            // Without this the pending file would remain, and the count below would be 2.
            AbortWorkspaceWriting();
        }
        EXPECT_EQ(FileContent(path), agree ? "mine\r\n" : "theirs\r\n");
        EXPECT_EQ(scratch.EntryCount(), 1);
    }
    // A name that stayed free is simply created.
    ASSERT_TRUE(OpenWorkspaceForWriting(scratch.Path("free.clc")));
    WriteWorkspaceLine("A=1");
    EXPECT_EQ(CommitWorkspaceWriting(false), CommitOutcome::Committed);
    // What appeared as a directory is never replaced.
    ASSERT_TRUE(OpenWorkspaceForWriting(scratch.Path("dir.clc")));
    std::filesystem::create_directory(scratch.Path("dir.clc"));
    ASSERT_EQ(CommitWorkspaceWriting(false), CommitOutcome::NameTaken);
    // Agreement covers files but not directories. The attempt also gives up the pending file, as
    // the count at the end shows.
    EXPECT_EQ(ReplaceWorkspaceAfterAll(), CommitOutcome::Failed);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path("dir.clc")));
    // new.clc, free.clc and the directory dir.clc.
    EXPECT_EQ(scratch.EntryCount(), 3);
}

// A saved workspace reads back as it was, also when its CP437 bytes happen
// to form valid UTF-8 (then it is written as UTF-8).
TEST_F(WorkspaceFile, EveryWorkspaceReadsBackAsSaved) {
    struct EncodingCase {
        const char* name;
        std::string line;   // CP437
        std::string bytes;  // in the file
    };
    // The bytes C3 84 are two CP437 characters but also valid UTF-8 for one letter, so written as
    // they are they would come back as a single character. They are therefore stored as E2 94 9C
    // and C3 A4, one sequence for each. A leading 0x84 cannot begin a UTF-8 character, so that
    // line is stored unchanged. In the last case five characters become 3 + 3 + 2 + 2 + 2 = 12
    // bytes.
    const EncodingCase cases[] = {
        {"plain ASCII", "A=1", "A=1\r\n"},
        {"CP437 that is no UTF-8 stays CP437", "\x84 L\x94schen", "\x84 L\x94schen\r\n"},
        {"box corner before \"ä\" would read as UTF-8", "\xc3\x84", "\xe2\x94\x9c\xc3\xa4\r\n"},
        {"several pairs that decode", "\xc3\xbe\xe2\x94\x80",
         "\xe2\x94\x9c\xe2\x95\x9b\xce\x93\xc3\xb6\xc3\x87\r\n"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.Path("enc.clc");
        ASSERT_TRUE(OpenWorkspaceForWriting(path));
        WriteWorkspaceLine(c.line);
        ASSERT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Committed);
        EXPECT_EQ(FileContent(path), c.bytes);
        EXPECT_EQ(LinesOf(path), std::vector<std::string>{c.line});
    }
    // All 128 upper characters on one help line each, with UTF-8-looking
    // pairs in front so that the whole is written as UTF-8.
    const std::string path = scratch.Path("all.clc");
    ASSERT_TRUE(OpenWorkspaceForWriting(path));
    std::vector<std::string> lines{"\xc3\x84"};
    // Four lines starting at 128, 160, 192 and 224. With 32 characters each they stay well below
    // the 81 at which reading would cut them.
    for (int code = 128; code < 256; code += 32) {
        std::string line;
        for (int k = code; k < code + 32; ++k) line += static_cast<char>(k);
        lines.push_back(line);
    }
    for (const std::string& line : lines) WriteWorkspaceLine(line);
    ASSERT_EQ(CommitWorkspaceWriting(true), CommitOutcome::Committed);
    // The bytes in the file are not looked at here; what counts is that each code returns
    // unchanged.
    EXPECT_EQ(LinesOf(path), lines);
}

TEST_F(WorkspaceFile, ARelativeNameIsWrittenInTheCurrentDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(scratch.Path());
    // A name without a directory part, and with nothing before the extension.
    ASSERT_TRUE(OpenWorkspaceForWriting(".clc"));
    WriteWorkspaceLine("A=1");
    // The result is kept and the old directory set again before it is checked. The checks that
    // follow use the full path.
    const bool committed = CommitWorkspaceWriting(true) == CommitOutcome::Committed;
    std::filesystem::current_path(before);
    EXPECT_TRUE(committed);
    EXPECT_EQ(FileContent(scratch.Path(".clc")), "A=1\r\n");
    EXPECT_EQ(scratch.EntryCount(), 1);
}

}  // namespace
}  // namespace vorlix
