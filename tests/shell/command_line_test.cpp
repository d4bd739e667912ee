// command_line_test.cpp — options, the end of options and input lines.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/shell_texts.h"

namespace vorlix::testing {
namespace {

// Checks the command line in two stages: ParseCommandLine turns the arguments into an action,
// input lines, an unknown option and a strict flag, and AnswerOption turns such a result into text
// on two streams and an exit code. The parser runs through a table of argument lists. The answers
// go through AnswerFor, which parses one argument and collects both streams in memory, so those
// tests depend on the parser too.
struct ParseCase {
    std::vector<const char*> arguments;  // without the program name
    CommandLineAction action;
    // Compared for the other actions as well: "X=5 --help" must leave no line, although X=5 stands
    // before the option.
    std::vector<std::string> lines;  // for Run
    const char* unknown = "";        // for UnknownOption
    // Describes the result, not just the input: the row "--strict --help" expects false. A row
    // that sets it must also spell out the empty unknown before it, since members are filled in
    // order.
    bool strict = false;             // --strict was given
};

const ParseCase ParseCases[] = {
    {{}, CommandLineAction::Run, {}},
    {{"X=5", "M"}, CommandLineAction::Run, {"X=5", "M"}},
    // short forms, and the options wherever they stand
    {{"-h"}, CommandLineAction::Help, {}},
    {{"X=5", "--help"}, CommandLineAction::Help, {}},
    {{"-V"}, CommandLineAction::Version, {}},
    {{"2+3", "--version"}, CommandLineAction::Version, {}},
    // "--" and a letter is an option; the first option from the left decides
    {{"--frobnicate"}, CommandLineAction::UnknownOption, {}, "--frobnicate"},
    {{"--help=1"}, CommandLineAction::UnknownOption, {}, "--help=1"},
    {{"--x", "--help"}, CommandLineAction::UnknownOption, {}, "--x"},
    {{"--help", "--x"}, CommandLineAction::Help, {}},
    // lines that merely look like options
    {{"-5", "-", "--5", "-x", "--(1)"}, CommandLineAction::Run, {"-5", "-", "--5", "-x", "--(1)"}},
    // "--" ends the options, once
    {{"--", "-h", "--x", "--", "-V"}, CommandLineAction::Run, {"-h", "--x", "--", "-V"}},
    {{"A=1", "--", "--help"}, CommandLineAction::Run, {"A=1", "--help"}},
    {{"--x", "--"}, CommandLineAction::UnknownOption, {}, "--x"},
    // --strict wherever it stands before "--"; after it, a line
    {{"X=1", "--strict", "M"}, CommandLineAction::Run, {"X=1", "M"}, "", true},
    {{"--", "--strict"}, CommandLineAction::Run, {"--strict"}},
    {{"--strict", "--help"}, CommandLineAction::Help, {}},
    {{"--strict=1"}, CommandLineAction::UnknownOption, {}, "--strict=1"},
};

TEST(ParseCommandLine, SeparatesOptionsFromInputLines) {
    for (const ParseCase& c : ParseCases) {
        // The parser expects the program name first, so the empty row still passes a count of 1.
        // No null pointer closes this array; the count alone marks its end.
        std::vector<const char*> argv = {"vorlix"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string trace;
        for (const char* a : c.arguments) trace += std::string(a) + " ";
        SCOPED_TRACE(trace);
        const CommandLine result = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(std::vector<std::string>(result.lines.begin(), result.lines.end()), c.lines);
        EXPECT_EQ(result.unknownOption, c.unknown);
        EXPECT_EQ(result.strict, c.strict);
    }
}

// What AnswerOption writes to standard output and standard error.
struct Answer {
    int exitCode;
    std::string out;
    std::string err;
};

Answer AnswerFor(const char* argument) {
    const char* argv[] = {"vorlix", argument};
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    const int exitCode = AnswerOption(ParseCommandLine(2, argv), out, err);
    // Closing flushes the stream and brings the buffer pointer and size up to date; before that,
    // outText may still be null. The buffer outlives the stream and has to be freed separately.
    std::fclose(out);
    std::fclose(err);
    // Copies both texts before they are freed. The buffers end in a null byte, so a stream that
    // got nothing yields "".
    Answer answer{exitCode, outText, errText};
    std::free(outText);
    std::free(errText);
    return answer;
}

TEST(AnswerOption, VersionIsTheBannerLine) {
    for (const char* option : {"-V", "--version"}) {
        const Answer answer = AnswerFor(option);
        EXPECT_EQ(answer.exitCode, 0);
        EXPECT_EQ(answer.out, std::string(BannerTitle.View()) + "\n");
        EXPECT_EQ(answer.err, "");
    }
}

TEST(AnswerOption, HelpNamesEveryOptionTheEnvironmentAndTheExitCodes) {
    const Answer answer = AnswerFor("-h");
    EXPECT_EQ(answer.exitCode, 0);
    EXPECT_EQ(answer.err, "");
    // Both spellings give the same text, so the checks below need only one of them.
    EXPECT_EQ(AnswerFor("--help").out, answer.out);
    for (const char* needle : {"Usage: vorlix [OPTION ...] [LINE ...]", "-h, --help",
                               "-V, --version", "  --  ", "The line M", "VORLIX_PRINTER",
                               "VORLIX_PLOT_PNG", "Exit status: 0", "2 for an unknown option",
                               "128+N", "cannot be written", "141", "man vorlix", "guide.md"}) {
        EXPECT_NE(answer.out.find(needle), std::string::npos) << needle;
    }
    // fits an 80-column terminal
    std::size_t start = 0;
    // Measures from start up to the newline, in bytes: 79 pass, 80 fail.
    for (std::size_t end; (end = answer.out.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_LE(end - start, 79u) << answer.out.substr(start, end - start);
}

TEST(AnswerOption, UnknownOptionIsOneLineOnStandardErrorAndExitCodeTwo) {
    const Answer answer = AnswerFor("--frobnicate");
    EXPECT_EQ(answer.exitCode, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, "vorlix: unknown option '--frobnicate'; see 'vorlix --help'\n");
}

// Each option begins with "--" and a letter; otherwise the parser would take it for an input line
// and there would be no message to look at.
TEST(AnswerOption, UnknownOptionShowsItsControlCharactersVisibly) {
    struct EchoCase {
        const char* option;
        const char* shown;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: "\x9b1m" in
    // one piece would read 9b1 as a single number. A typed backslash is doubled so that the text
    // "\e" can't be mistaken for a real escape character, which is shown as \e.
    constexpr EchoCase cases[] = {
        {"--a\x1b]0;X\x07", "--a\\e]0;X\\x07"},  // a title-setting escape
        {"--a\tb\x7f", "--a\\x09b\\x7F"},        // C0 control and DEL
        {"--a\xc2\x9b"
         "1m",
         "--a\\xC2\\x9B1m"},  // C1 CSI in UTF-8
        {"--a\x9b"
         "1m\xff",
         "--a\\x9B1m\\xFF"},     // bytes that are no UTF-8
        {"--a\\e", "--a\\\\e"},  // a backslash stays readable
        {"--größe", "--größe"},  // printable UTF-8 as it is
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.option);
        const Answer answer = AnswerFor(c.option);
        EXPECT_EQ(answer.exitCode, 2);
        EXPECT_EQ(answer.err,
                  std::string("vorlix: unknown option '") + c.shown + "'; see 'vorlix --help'\n");
    }
}

}  // namespace
}  // namespace vorlix::testing
