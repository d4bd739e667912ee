// command_line.cpp — options and input lines of the command line.
#include "shell/command_line.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include "base/utf8_reader.h"
#include "shell/shell_texts.h"

namespace vorlix {

namespace {

// Sorts the program's arguments into input lines and options, and answers the options.
// ParseCommandLine settles the action and collects the lines; for an action other than Run,
// AnswerOption writes the text and gives the exit code. An unknown option is echoed through
// PutVisible, because the argument may hold bytes of any kind.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "--" and a letter: a long option, known or not.
bool LooksLikeLongOption(std::string_view argument) {
    // The size test comes first so that argument[2] exists: "--x" passes, while "--5" does not and
    // stays an input line.
    return argument.size() > 2 && argument.starts_with("--") && IsLetter(argument[2]);
}

constexpr char UsageText[] =
    "Usage: vorlix [OPTION ...] [LINE ...]\n"
    "A line-oriented scientific calculator on a 40 x 8 screen of its own.\n"
    "\n"
    "Each LINE is an input line of the calculator (an expression, an\n"
    "assignment or a command), run in order before the first prompt; values\n"
    "are not printed, messages are. Quote a line that holds blanks or shell\n"
    "characters: vorlix 'LOAD(WORK)' 'X=2*PI'.\n"
    "The line M switches to stream mode: lines are then read from standard\n"
    "input, one per line, without prompt or echo (vorlix M < script).\n"
    "A line whose first character other than a blank is # is a comment;\n"
    "a line of more than 81 characters is refused whole.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "  --strict       end at the first line that fails (a message such as\n"
    "                 Fehler: ...), with exit status 3 and one line on\n"
    "                 standard error naming the line\n"
    "  --             end the options: every later argument is an input line\n"
    "\n"
    "With standard input and output on a terminal Vorlix runs full-screen;\n"
    "otherwise headless: standard input is the keyboard, standard output the\n"
    "transcript of the screen (UTF-8).\n"
    "\n"
    "Environment:\n"
    "  VORLIX_PRINTER   where printed output goes: a path, or |command\n"
    "                   (default: LPT1.txt in the current directory)\n"
    "  VORLIX_PLOT_PNG  a path; every plot is also written there as a PNG\n"
    "  VORLIX_PROGRESS  1: a headless run shows how far long work has come\n"
    "                   on standard error, when that is a terminal\n"
    "  VORLIX_PROGRESS_DELAY  milliseconds of work before that line shows\n"
    "                   (default 300; for tests)\n"
    "  TERM             the terminal's type (unset, unknown or dumb: line mode)\n"
    "  LC_ALL, LC_CTYPE, LANG  the locale: the terminal's encoding\n"
    "\n"
    "Exit status: 0 after the command E or the end of input; 1 when no\n"
    "frontend can start, standard input cannot be read, or standard\n"
    "output cannot be written (a full disk: the work stops at once);\n"
    "2 for an unknown option; 3 when a line failed under --strict; 128+N\n"
    "when signal N ended it (SIGINT, SIGTERM, SIGHUP, SIGXCPU and the\n"
    "other ending signals the guide lists); 141 when the reader of\n"
    "standard output went away early (SIGPIPE, as with | head -1).\n"
    "\n"
    "Documentation: man vorlix, and the user guide guide.md in\n"
    "share/doc/vorlix of the installation (docs/ in the source tree).\n";

// Writes `text` to `out` with every control character made visible: the
// escape character as \e, other C0 and C1 controls and DEL as \xNN (each
// byte of a C1 control's UTF-8 form), a byte that is no UTF-8 as \xNN, and
// the backslash as \\ — so that an argument never steers the terminal
// that shows the message.
void PutVisible(std::string_view text, std::FILE* out) {
    // Taking the byte as unsigned keeps values from 0x80 up at two hex digits instead of a
    // sign-extended number.
    const auto hex = [out](unsigned char byte) { std::fprintf(out, "\\x%02X", byte); };
    // Gives -1 past the end, so a character cut short by the end of the argument is not read
    // beyond it. `text` is captured by reference, so offsets count from the part still to be
    // written.
    const auto byteAt = [&text](int k) {
        const std::size_t at = static_cast<std::size_t>(k);
        return at < text.size() ? static_cast<int>(static_cast<unsigned char>(text[at])) : -1;
    };
    // Each round takes at least one byte off the front, so the loop ends.
    while (!text.empty()) {
        const unsigned char first = static_cast<unsigned char>(text[0]);
        char32_t point = first;
        const int length = first < 0x80 ? 1 : PeekUtf8(byteAt, point);
        // Only the one byte is dropped, and decoding starts again at the next: the byte FF
        // followed by "a" gives \xFFa.
        if (length == 0) {
            hex(first);
            text.remove_prefix(1);
            continue;
        }
        const std::string_view character = text.substr(0, static_cast<std::size_t>(length));
        if (point == 0x1B) {
            std::fputs("\\e", out);
        } else if (point == '\\') {
            // Doubled so that a typed backslash and "e" cannot be mistaken for the escape
            // character's \e.
            std::fputs("\\\\", out);
        } else if (point < 0x20 || (point >= 0x7F && point < 0xA0)) {
            // U+0085 arrives as the bytes C2 85 and is written \xC2\x85.
            for (const char byte : character) hex(static_cast<unsigned char>(byte));
        } else {
            std::fwrite(character.data(), 1, character.size(), out);
        }
        text.remove_prefix(character.size());
    }
}

}  // namespace

// The exit code after the answer to an option was written to `out`: 0
// when all of it went out; else, as a transcript that cannot be written,
// 141 without a word for a reader that went away (SIGPIPE ignored) and 1
// after one line on `err` for any other failure (a full disk).
int AnswerWritten(std::FILE* out, std::FILE* err) {
    errno = 0;
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    const int error = errno != 0 ? errno : EIO;
    if (error == EPIPE) return 128 + SIGPIPE;
    std::fprintf(err, "vorlix: cannot write standard output: %s\n", std::strerror(error));
    return 1;
}

int AnswerOption(const CommandLine& commandLine, std::FILE* out, std::FILE* err) {
    switch (commandLine.action) {
        case CommandLineAction::Help: std::fputs(UsageText, out); return AnswerWritten(out, err);
        case CommandLineAction::Version:
            std::fprintf(out, "%.*s\n", static_cast<int>(BannerTitle.Length()), BannerTitle.Data());
            return AnswerWritten(out, err);
        case CommandLineAction::UnknownOption:
            std::fputs("vorlix: unknown option '", err);
            PutVisible(commandLine.unknownOption, err);
            std::fputs("'; see 'vorlix --help'\n", err);
            return 2;
        case CommandLineAction::Run: break;
    }
    return 0;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded) {
            result.lines.push_back(argv[i]);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            return {CommandLineAction::Help, {}, {}};
        } else if (argument == "-V" || argument == "--version") {
            return {CommandLineAction::Version, {}, {}};
        } else if (argument == "--strict") {
            result.strict = true;
        } else if (LooksLikeLongOption(argument)) {
            return {CommandLineAction::UnknownOption, argument, {}};
        } else {
            result.lines.push_back(argv[i]);
        }
    }
    return result;
}

}  // namespace vorlix
