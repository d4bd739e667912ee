// printer_test.cpp — the printer destinations: file, default file, command.
#include "console/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/cp437.h"
#include "scratch_directory.h"

namespace vorlix {
namespace {

using testing::FileContent;
using testing::ScratchDirectory;
using testing::WriteFile;

// Sends lines to the destination named by VORLIX_PRINTER, which is a file, a fifo or, after a "|",
// a shell command, and checks what arrives and which calls report failure. A test chooses the
// destination with Use, prints, and calls ClosePrinter before it reads what a command wrote,
// because closing waits for the command. The printer, the environment, the current directory and
// the standard streams are shared by the whole process, so what a test changes there is put back
// by the test or by TearDown.
class PrinterDestination : public ::testing::Test {
protected:
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the printer is closed while
        // the scratch directory still exists.
        ClosePrinter();
        unsetenv("VORLIX_PRINTER");
    }
    // The variable is set before the printer is opened. An unusable destination is not noticed
    // here; it shows in the first PrinterWrite.
    void Use(const std::string& destination) {
        setenv("VORLIX_PRINTER", destination.c_str(), 1);
        OpenPrinter();
    }
    static bool PrintLine(std::string_view cp437) {
        // When the text is refused, the line end is not tried; false means that one of the two
        // failed.
        return PrinterWrite(cp437) && PrinterLineEnd();
    }

    ScratchDirectory scratch;
};

TEST_F(PrinterDestination, AFileIsOpenedForAppendingOnTheFirstTextAndGetsUtf8) {
    const std::string path = scratch.Path("printer.txt");
    WriteFile(path, "alt\n");
    Use(path);
    EXPECT_EQ(FileContent(path), "alt\n");
    EXPECT_TRUE(PrinterWrite(Cp437("x = ").View()));
    EXPECT_EQ(FileContent(path), "alt\nx = ");  // written through at once
    EXPECT_TRUE(PrinterLineEnd());
    // The text goes in as CP437, where "ö" is one byte, and has to arrive as UTF-8, where it is
    // two.
    EXPECT_TRUE(PrintLine(Cp437("Überlauf ─ ö").View()));
    EXPECT_EQ(FileContent(path), "alt\nx = \nÜberlauf ─ ö\n");
}

TEST_F(PrinterDestination, UnsetItIsLpt1TxtInTheCurrentDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    // Up to the restoring call below, the checks are EXPECTs, which do not leave the test, so the
    // old directory is set again even after a failure.
    std::filesystem::current_path(scratch.Path());
    unsetenv("VORLIX_PRINTER");
    OpenPrinter();
    EXPECT_FALSE(std::filesystem::exists("LPT1.txt"));
    EXPECT_TRUE(PrintLine("       5"));
    ClosePrinter();
    setenv("VORLIX_PRINTER", "", 1);  // empty counts as unset
    OpenPrinter();
    EXPECT_TRUE(PrintLine("6"));
    ClosePrinter();
    std::filesystem::current_path(before);
    // Both lines are there, so the second opening appended to the file of the first.
    EXPECT_EQ(FileContent(scratch.Path("LPT1.txt")), "       5\n6\n");
}

TEST_F(PrinterDestination, WhatCannotBeOpenedFailsUntilItCan) {
    // A file in a missing directory, a directory itself, and a pipe sign with no command or just
    // blanks behind it.
    for (const std::string& bad : {scratch.Path("missing/printer.txt"), scratch.Path(),
                                   std::string("|"), std::string("|   ")}) {
        SCOPED_TRACE(bad);
        Use(bad);
        EXPECT_FALSE(PrinterWrite("a"));
        EXPECT_FALSE(PrinterLineEnd());
        // An empty text fails as well, although there is nothing to write.
        EXPECT_FALSE(PrinterWrite(""));
    }
    // A directory created later makes the same destination work.
    Use(scratch.Path("later/printer.txt"));
    EXPECT_FALSE(PrintLine("lost"));
    std::filesystem::create_directory(scratch.Path("later"));
    // There is no new Use in between, so a failed opening is tried again with the next text. The
    // refused line is not kept for later, as the file content shows.
    EXPECT_TRUE(PrintLine("found"));
    EXPECT_EQ(FileContent(scratch.Path("later/printer.txt")), "found\n");
}

TEST_F(PrinterDestination, AFifoNobodyReadsIsAFailureNotAHang) {
    const std::string path = scratch.Path("fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    Use(path);
    // A plain open for writing would wait here until somebody opens the fifo for reading.
    EXPECT_FALSE(PrinterWrite("a"));
}

TEST_F(PrinterDestination, AFifoWhoseReaderStopsReadingIsAFailureNotAHang) {
    const std::string path = scratch.Path("fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // O_NONBLOCK lets this open return although there is no writer yet.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);  // opened, never read
    ASSERT_GE(reader, 0);
    Use(path);
    // With its line end this is 1025 bytes, so 1000 lines would be 1025000 bytes, far more than
    // the 64 KiB a Linux pipe holds by default. The loop therefore has to end early.
    const std::string line(1024, 'x');
    int printed = 0;
    while (printed < 1000 && PrintLine(line)) ++printed;
    EXPECT_LT(printed, 1000);
    close(reader);
}

TEST_F(PrinterDestination, ACommandReceivesThePrintedLines) {
    const std::string path = scratch.Path("piped.txt");
    Use("|cat > '" + path + "'");
    EXPECT_TRUE(PrintLine("2+3"));
    EXPECT_TRUE(PrintLine(Cp437("       5 ö").View()));
    ClosePrinter();  // waits for the command
    EXPECT_EQ(FileContent(path), "2+3\n       5 ö\n");
}

TEST_F(PrinterDestination, ACommandThatWentAwayIsAFailureNotTheEnd) {
    Use("|exit 0");
    bool failed = false;
    // When the shell exits is not known, so a line is tried up to 500 times with 2 ms between,
    // about a second in all.
    for (int attempt = 0; attempt < 500 && !failed; ++attempt) {
        failed = !PrintLine("nobody reads this");
        if (!failed) usleep(2000);
    }
    EXPECT_TRUE(failed);
    // The signal was taken, and the mask is as before.
    sigset_t pending;
    sigpending(&pending);
    // Writing to a pipe without a reader raises SIGPIPE, which by default would end the process.
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    sigset_t mask;
    // With a null set the call changes nothing and just returns the current mask.
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    EXPECT_EQ(sigismember(&mask, SIGPIPE), 0);
}

TEST_F(PrinterDestination, ACommandThatWentAwayIsNotStartedAgainUntilRetried) {
    // Each start of the command leaves one line in `starts`.
    const std::string starts = scratch.Path("starts");
    // Appending with >> makes the number of lines in the file the number of starts.
    Use("|echo started >> '" + starts + "'; exit 1");
    bool failed = false;
    for (int attempt = 0; attempt < 500 && !failed; ++attempt) {
        failed = !PrintLine("nobody reads this");
        if (!failed) usleep(2000);
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(FileContent(starts), "started\n");
    // No new command takes the next lines into its pipe: each one fails.
    for (int line = 0; line < 5; ++line) EXPECT_FALSE(PrintLine("still nobody"));
    EXPECT_EQ(FileContent(starts), "started\n");
    // This allows one more start. The next line's own result is ignored, since the command may
    // leave before or after taking it.
    RetryPrinter();
    (void)PrintLine("once more");
    ClosePrinter();  // waits for the command
    EXPECT_EQ(FileContent(starts), "started\nstarted\n");
}

TEST_F(PrinterDestination, ACommandSpeaksOnStandardErrorNeverOnStandardOutput) {
    const std::string out = scratch.Path("out");
    const std::string err = scratch.Path("err");
    // Text still in the buffers would otherwise end up in the redirected files.
    std::fflush(stdout);
    std::fflush(stderr);
    // Copies of the descriptors are kept because freopen closes the originals.
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    ASSERT_TRUE(std::freopen(out.c_str(), "w", stdout));
    ASSERT_TRUE(std::freopen(err.c_str(), "w", stderr));
    Use("|cat");
    // Kept until the streams are back, so that a failure message reaches the real output.
    const bool printed = PrintLine("2+3");
    ClosePrinter();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    EXPECT_TRUE(printed);
    EXPECT_EQ(FileContent(out), "");
    EXPECT_EQ(FileContent(err), "2+3\n");
}

// Runs `action` with standard error going to a file; returns what it got.
template <typename Action>
std::string StandardErrorOf(const std::string& file, Action action) {
    std::fflush(stderr);
    const int saved = dup(2);
    // Mode "w" empties the file, so one name can serve several calls in a row.
    EXPECT_TRUE(std::freopen(file.c_str(), "w", stderr));
    action();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return FileContent(file);
}

// True once the process `pid` has gone (or is only a zombie nobody reaps);
// false after 20 seconds.
bool ProcessGone(pid_t pid) {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        const std::string stat = FileContent("/proc/" + std::to_string(pid) + "/stat");
        // The command name stands in parentheses and may itself contain one, so the last one is
        // sought. In "123 (sleep) Z 1" the state follows as ") Z".
        const std::size_t close = stat.rfind(')');
        if (stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0))
            return true;
        usleep(10000);
    }
    return false;
}

TEST_F(PrinterDestination, ACommandThatDoesNotReadFailsInsteadOfBlocking) {
    const std::string pids = scratch.Path("pids");
    // The shell and a second member of its pipeline, neither of which reads.
    Use("|sleep 100 & echo $$ $! > '" + pids + "'; sleep 100");
    const std::string line(1024, 'x');
    int printed = 0;
    while (printed < 1000 && PrintLine(line)) ++printed;
    EXPECT_LT(printed, 1000);         // the pipe filled up, and the next line failed
    EXPECT_FALSE(PrintLine("lost"));  // the stalled command takes no more lines
    // Both are running (however slowly the shell started) before the end.
    pid_t shell = 0;
    pid_t member = 0;
    for (int attempt = 0; attempt < 2000; ++attempt) {
        // Two converted numbers mean that the shell has written its whole line.
        if (std::sscanf(FileContent(pids).c_str(), "%d %d", &shell, &member) == 2) break;
        usleep(10000);
    }
    ASSERT_EQ(std::sscanf(FileContent(pids).c_str(), "%d %d", &shell, &member), 2);
    const std::string report = StandardErrorOf(scratch.Path("err"), [] { ClosePrinter(); });
    EXPECT_EQ(report, "vorlix: the printer command did not end and was stopped\n");
    // Its whole process group was stopped.
    EXPECT_TRUE(ProcessGone(shell));
    // The background sleep is a process of its own and would live on if the shell alone were
    // stopped.
    EXPECT_TRUE(ProcessGone(member));
}

TEST_F(PrinterDestination, HowACommandEndedBadlyIsReportedOnStandardError) {
    struct EndCase {
        const char* command;
        const char* report;
        bool printed;  // a command that never reads fails its first line
    };
    // The first three commands read everything through cat, so their line succeeds and the way
    // they end alone decides the report.
    const EndCase cases[] = {
        {"|cat >/dev/null", "", true},
        {"|cat >/dev/null; exit 3", "vorlix: the printer command failed with exit status 3\n",
         true},
        {"|cat >/dev/null; kill -9 $$", "vorlix: the printer command was ended by signal 9\n",
         true},
        {"|exec sleep 100", "vorlix: the printer command did not end and was stopped\n", false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.command);
        Use(c.command);
        // The four bytes for "exec sleep 100" would fit into the pipe, yet the line is expected to
        // fail, so room in the pipe is not enough for success.
        EXPECT_EQ(PrintLine("2+3"), c.printed);
        EXPECT_EQ(StandardErrorOf(scratch.Path("err"), [] { ClosePrinter(); }), c.report);
    }
}

}  // namespace
}  // namespace vorlix
