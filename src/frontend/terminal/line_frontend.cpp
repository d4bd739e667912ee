// line_frontend.cpp — canonical lines on a terminal without full screen.
#include "frontend/terminal/line_frontend.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/cp437.h"
#include "machine/keys.h"
#include "machine/machine.h"
#include "frontend/terminal/terminal_signals.h"

namespace vorlix {

namespace {

constexpr char KeyTab = 9;    // a key every wait for any key takes and the line editor ignores

// The key bytes of a typed line that a line keeps: characters, Backspace
// (when the terminal's erase character is another) and Ctrl-P.
bool Kept(std::uint8_t code) {
    return code >= 32 || code == KeyBackspace || code == KeyPrinter;
}

}  // namespace

std::unique_ptr<LineFrontend> LineFrontend::Start() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) return nullptr;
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
    return std::unique_ptr<LineFrontend>(new LineFrontend());
}

LineFrontend::~LineFrontend() { Shutdown(); }

void LineFrontend::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    std::fflush(stdout);
    RestoreTerminalNow();  // the saved modes; no bytes to write
    RemoveSignalHandlers();
}

void LineFrontend::Write(std::string_view cp437) {
    for (const char c : cp437) {
        if (c == '\n') {
            std::fputc('\n', stdout);
            row_.Clear();
            continue;
        }
        (void)row_.Append(c);
        char bytes[4];
        const int n = EncodeUtf8(Cp437ToUnicode(Byte(c)), bytes);
        std::fwrite(bytes, 1, static_cast<std::size_t>(n), stdout);
    }
}

void LineFrontend::Transcript(std::string_view cp437) {
    // The line end after a typed line: the terminal's echo of Enter made it.
    if (echoEnded_ && cp437 == "\n") {
        echoEnded_ = false;
        row_.Clear();
        return;
    }
    echoEnded_ = false;
    Write(cp437);
}

void LineFrontend::Present() { std::fflush(stdout); }

bool LineFrontend::AwaitLine() {
    typed_.Clear();
    for (;;) {
        if (EndSignal() != 0) EndProgram(128 + EndSignal());
        if (TakeLineInterrupt()) {
            decoder_ = KeyDecoder();  // the terminal dropped what was begun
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
        if (n <= 0) EndProgram(0);  // Ctrl-D on an empty line, or the terminal gone
        bool ended = false;
        KeyBytes keys;
        const auto take = [&]() {
            for (std::size_t i = 0; i < keys.Length(); ++i) {
                const std::uint8_t code = Byte(keys[i]);
                if (code == 0) {
                    ++i;  // an extended key moves nothing in a typed line
                } else if (code == KeyEnter) {
                    ended = true;
                } else if (!ended && Kept(code)) {
                    (void)typed_.Append(static_cast<char>(code));
                }
            }
            keys.Clear();
        };
        for (ssize_t i = 0; i < n; ++i) {
            decoder_.Byte(static_cast<std::uint8_t>(bytes[i]), keys);
            take();
        }
        // A canonical read ends with the line: nothing of it follows later.
        decoder_.Timeout(keys);
        take();
        if (ended) {
            echoEnded_ = true;
            return true;
        }
    }
}

void LineFrontend::ShowWindow() {
    if (Machine.videoMode == GraphicsMode4) {
        // The plot's labels, one line: "X-LI: 0  X-RE: 360 ...".
        for (int i = 0; i < Machine.drawnTextCount; ++i) {
            const std::string_view text = Machine.drawnTexts[static_cast<std::size_t>(i)].text.View();
            const std::size_t first = text.find_first_not_of(' ');
            if (first == std::string_view::npos) continue;
            Write(i == 0 ? "" : (i % 2 == 0 ? "  " : " "));
            Write(text.substr(first, text.find_last_not_of(' ') - first + 1));
        }
        Write("\n");
        return;
    }
    // The help window covers the screen from a fresh row; "mehr.." stands
    // behind its text and needs nothing more.
    if (!row_.Empty()) return;
    for (int row = 0; row < ScreenRows; ++row) {
        ShortString<ScreenColumns> line;
        for (int column = 0; column < ScreenColumns; ++column)
            (void)line.Append(static_cast<char>(Machine.cells[static_cast<std::size_t>(row * ScreenColumns + column)].code));
        std::size_t length = line.Length();
        while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\0')) --length;
        Write(line.View().substr(0, length));
        Write("\n");
    }
}

void LineFrontend::WaitForInput() {
    if (pending_.Empty()) {
        const Activity activity = Machine.status.activity;
        if (activity == Activity::AwaitingAnyKey) ShowWindow();
        // Typing starts one blank after the prompt, as the editor's field does.
        if (activity == Activity::AwaitingLine && !row_.Empty()) Write(" ");
        std::fflush(stdout);
        while (!AwaitLine()) {
            if (activity != Activity::AwaitingLine) {
                (void)pending_.Append(static_cast<char>(CtrlCByte));
                break;
            }
            // Ctrl-C at the prompt: the line begun is gone, the prompt shown anew.
            const ShortString<81> prompt = row_;
            Write("\n");
            Write(prompt.View());
            std::fflush(stdout);
        }
        if (pending_.Empty()) {
            switch (activity) {
                case Activity::AwaitingYesNo:
                    (void)pending_.Append(typed_.Empty() ? static_cast<char>(KeyEnter) : typed_[0]);
                    break;
                case Activity::AwaitingAnyKey:
                    (void)pending_.Append(KeyTab);
                    break;
                default:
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
    for (std::size_t i = 0; i < typed_.Length(); ++i)
        if (Byte(typed_[i]) >= 32) (void)line.Append(typed_[i]);
}

}  // namespace vorlix
