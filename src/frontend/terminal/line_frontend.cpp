// line_frontend.cpp — canonical lines on a terminal without full screen.
#include "frontend/terminal/line_frontend.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "base/cp437.h"
#include "frontend/terminal/terminal_charset.h"
#include "frontend/terminal/terminal_graphics.h"
#include "frontend/terminal/terminal_signals.h"
#include "machine/keys.h"
#include "machine/machine.h"
#include "machine/status_words.h"

namespace vorlix {

namespace {

constexpr char KeyTab = 9;  // a key every wait for any key takes and the line editor ignores

// The key bytes of a typed line that a line keeps: characters, Backspace
// (when the terminal's erase character is another) and Ctrl-P.
bool Kept(std::uint8_t code) {
    return code >= 32 || code == KeyBackspace || code == KeyPrinter;
}

}  // namespace

std::unique_ptr<LineFrontend> LineFrontend::Start() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) return nullptr;
    TerminalCharset::UseEnvironmentLocale();
    SaveTerminalModes();
    InstallSignalHandlers(true);
    SetLeaveSequence({});  // the emergency restore puts back the modes alone
    modes.c_lflag |= ICANON | ECHO | ECHOE | ISIG;
    modes.c_iflag |= ICRNL;
    modes.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
    modes.c_oflag |= OPOST | ONLCR;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
#ifdef VDSUSP
    modes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
    (void)tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    std::unique_ptr<LineFrontend> frontend(new (std::nothrow) LineFrontend());
    if (!frontend) {
        RestoreTerminalNow();
        RemoveSignalHandlers();
        return frontend;
    }
    frontend->logTyped_ = isatty(STDOUT_FILENO) == 0;
    return frontend;
}

LineFrontend::~LineFrontend() {
    Shutdown();
}

void LineFrontend::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // The last row ends with a line end, also after Ctrl-D at a prompt.
    if (!row_.Empty() || logLineOpen_) std::fputc('\n', stdout);
    std::fflush(stdout);
    RestoreTerminalNow();  // the saved modes; no bytes to write
    RemoveSignalHandlers();
}

void LineFrontend::EndLogLine(std::string_view next) {
    if (!logLineOpen_) return;
    logLineOpen_ = false;
    if (next.empty() || next.front() != '\n') {
        std::fputc('\n', stdout);
        row_.Clear();
    }
}

void LineFrontend::EchoedText(std::string_view cp437) {
    // Only a log gets the typed line: the terminal showed it. Its blank
    // behind the prompt is written already.
    if (!logTyped_ || cp437 == " ") return;
    const bool open = logLineOpen_;
    logLineOpen_ = false;
    Write(cp437);
    logLineOpen_ = open;
}

void LineFrontend::Write(std::string_view cp437) {
    EndLogLine(cp437);
    for (const char c : cp437) {
        if (c == '\n') {
            std::fputc('\n', stdout);
            row_.Clear();
            continue;
        }
        (void)row_.Append(c);
        TerminalCharset::Write(stdout, Cp437ToUnicode(Byte(c)));
    }
}

void LineFrontend::Hint(std::string_view words) {
    EndLogLine(words);
    TerminalCharset::WriteText(stdout, words);
    std::fputc(' ', stdout);
}

void LineFrontend::Transcript(std::string_view cp437) {
    // The line end after a typed line: the terminal's echo of Enter made it
    // (a log gets it written).
    if (echoEnded_ && cp437 == "\n" && !logTyped_) {
        echoEnded_ = false;
        row_.Clear();
        return;
    }
    echoEnded_ = false;
    Write(cp437);
}

void LineFrontend::Present() {
    std::fflush(stdout);
}

bool LineFrontend::AwaitLine() {
    typed_.Clear();
    escaped_ = false;
    for (;;) {
        if (EndSignal() != 0) EndProgram(128 + EndSignal());
        if (TakeLineInterrupt()) {
            decoder_ = KeyDecoder();  // the terminal dropped what was begun
            input_ = TerminalCharset::InputReader();
            return false;
        }
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
        const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
        if (poll(watched, count, -1) < 0) continue;  // a signal: looked at above
        if (count == 2 && watched[1].revents != 0) DrainWake();
        if (watched[0].revents == 0) continue;
        char bytes[256];
        const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) EndOnInputError(errno);
        if (n == 0) EndProgram(0);  // Ctrl-D on an empty line, or the terminal gone
        bool ended = false;
        KeyBytes keys;
        const auto take = [&]() {
            for (std::size_t i = 0; i < keys.Length(); ++i) {
                const std::uint8_t code = Byte(keys[i]);
                if (code == 0) {
                    ++i;  // an extended key moves nothing in a typed line
                } else if (code == KeyEnter) {
                    ended = true;
                } else if (code == KeyEscape) {
                    escaped_ = true;
                } else if (!ended && Kept(code)) {
                    (void)typed_.Append(static_cast<char>(code));
                }
            }
            keys.Clear();
        };
        for (ssize_t i = 0; i < n; ++i) {
            TerminalCharset::DecodeTypedByte(static_cast<std::uint8_t>(bytes[i]), input_, decoder_,
                                             keys);
            take();
        }
        // A canonical read ends with the line: nothing of it follows later.
        TerminalCharset::DecodeTimeout(input_, decoder_, keys);
        take();
        if (ended) {
            // The terminal's echo of Enter began a new row; a log's row
            // is still open.
            echoEnded_ = true;
            row_.Clear();
            logLineOpen_ = logTyped_;
            return true;
        }
    }
}

void LineFrontend::ShowWindow() {
    if (Machine.videoMode == GraphicsMode4) {
        Write(PlotLabelLine().View());
        Write("\n");
        return;
    }
    // The help window covers the screen from a fresh row.
    if (row_.Empty()) PrintScreen(false);
}

void LineFrontend::AwaitAnswer(std::string_view hint) {
    // Ctrl-C at a prompt of the line mode: the answer begun is gone, the
    // prompt shown anew.
    while (!AwaitLine()) {
        const ShortString<81> prompt = row_;
        Write("\n");
        Write(prompt.View());
        if (!hint.empty()) Hint(hint);
        std::fflush(stdout);
    }
}

void LineFrontend::PrintScreen(bool numbered) {
    const std::size_t start = numbered ? 2 : 0;
    for (int row = 0; row < ScreenRows; ++row) {
        ShortString<ScreenColumns + 2> line;
        if (numbered) {
            (void)line.Append(static_cast<char>('1' + row));
            (void)line.Append(' ');
        }
        for (int column = 0; column < ScreenColumns; ++column)
            (void)line.Append(static_cast<char>(
                Machine.cells[static_cast<std::size_t>(row * ScreenColumns + column)].code));
        std::size_t length = line.Length();
        while (length > start && (line[length - 1] == ' ' || line[length - 1] == '\0')) --length;
        Write(line.View().substr(0, length));
        Write("\n");
    }
}

void LineFrontend::EditHelpRow() {
    PrintScreen(true);
    for (;;) {
        Hint(LineModeHelpRow);
        std::fflush(stdout);
        AwaitAnswer(LineModeHelpRow);
        if (escaped_) {
            (void)pending_.Append(static_cast<char>(KeyEscape));
            return;
        }
        std::string_view answer = typed_.View();
        while (!answer.empty() && answer.front() == ' ') answer.remove_prefix(1);
        while (!answer.empty() && answer.back() == ' ') answer.remove_suffix(1);
        if (answer.empty()) {
            (void)pending_.Append(static_cast<char>(KeyEnter));
            return;
        }
        if (answer.size() != 1 || answer[0] < '1' || answer[0] > '0' + ScreenRows) continue;
        const int row = answer[0] - '0';
        Hint(LineModeHelpText);
        std::fflush(stdout);
        AwaitAnswer(LineModeHelpText);
        if (escaped_ || typed_.Empty()) continue;  // the row stays as it was
        // To the start of the row, then the whole row: the text, blanks to
        // the 40th column.
        (void)pending_.Append(static_cast<char>(KeyPageUp));
        for (int i = 1; i < row; ++i) (void)pending_.Append(static_cast<char>(KeyDown));
        (void)pending_.Append(static_cast<char>(KeyHome));
        int written = 0;
        for (std::size_t i = 0; i < typed_.Length() && written < ScreenColumns; ++i) {
            if (Byte(typed_[i]) < 32) continue;
            (void)pending_.Append(typed_[i]);
            ++written;
        }
        for (; written < ScreenColumns; ++written) (void)pending_.Append(' ');
        return;
    }
}

void LineFrontend::WaitForInput() {
    if (pending_.Empty()) {
        const Activity activity = Machine.status.activity;
        switch (activity) {
            case Activity::EditingHelp: EditHelpRow(); break;
            case Activity::AwaitingAnyKey:
            case Activity::AwaitingMore:
                if (activity == Activity::AwaitingAnyKey) ShowWindow();
                if (!row_.Empty()) Write(" ");
                Hint(activity == Activity::AwaitingMore ? LineModeMore : LineModeAnyKey);
                std::fflush(stdout);
                (void)pending_.Append(AwaitLine() ? KeyTab : static_cast<char>(CtrlCByte));
                break;
            case Activity::AwaitingYesNo:
                std::fflush(stdout);
                if (!AwaitLine()) {
                    (void)pending_.Append(static_cast<char>(CtrlCByte));
                } else {
                    (void)pending_.Append(typed_.Empty() ? static_cast<char>(KeyEnter) : typed_[0]);
                }
                break;
            default: {
                // A line to edit that the screen's row shows only in part
                // (EDFU's definition): printed whole, and kept on Enter alone.
                const bool edit = row_.Empty() && !Machine.status.editText.Empty();
                if (edit) {
                    Write(Machine.status.editText.View());
                    Write("\n");
                    Hint(LineModeEditLine);
                }
                // Typing starts one blank after the prompt, as the editor's field does.
                if (!edit && !row_.Empty()) Write(" ");
                std::fflush(stdout);
                AwaitAnswer(edit ? LineModeEditLine : std::string_view{});
                // Exactly the typed line, whatever the editor held.
                if (!typed_.Empty()) {
                    (void)pending_.Append(static_cast<char>(KeyClearLine));
                    (void)pending_.Append(typed_.View());
                }
                (void)pending_.Append(static_cast<char>(KeyEnter));
                break;
            }
        }
    }
    // As much as the key queue takes; the rest at its next wait.
    std::size_t taken = 0;
    while (taken < pending_.Length() && PushKeyBytes(pending_.View().substr(taken, 1))) ++taken;
    pending_.Erase(0, taken);
}

void LineFrontend::ReadLine(LineText& line) {
    line.Clear();
    std::fflush(stdout);
    while (!AwaitLine()) {
        Write("\n");
        std::fflush(stdout);
    }
    lineCut_ = false;
    for (std::size_t i = 0; i < typed_.Length(); ++i)
        if (Byte(typed_[i]) >= 32 && !line.Append(typed_[i])) lineCut_ = true;
}

}  // namespace vorlix
