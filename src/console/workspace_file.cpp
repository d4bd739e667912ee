// workspace_file.cpp — reading and atomically replacing workspace files.
#include "console/workspace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "console/atomic_file.h"

namespace vorlix {

namespace {

// A file name for the operating system, NUL-terminated.
using PathText = std::array<char, PATH_MAX>;
constexpr unsigned char EndOfFileMark = 26;  // Ctrl-Z

// The UTF-8 file name of a CP437 name. False when the name is empty, holds
// the byte 0 (it would name another file) or does not fit.
bool PlatformPath(std::string_view name, PathText& path) {
    if (name.empty()) return false;
    std::size_t used = 0;
    for (const char c : name) {
        const unsigned char code = Byte(c);
        if (code == 0) return false;
        char bytes[4];
        int n = 1;
        bytes[0] = c;
        // ASCII stays as it is; 128..255 are the characters CP437 shows.
        if (code >= 128) n = EncodeUtf8(Cp437ToUnicode(code), bytes);
        if (used + static_cast<std::size_t>(n) + 1 > path.size()) return false;
        std::memcpy(path.data() + used, bytes, static_cast<std::size_t>(n));
        used += static_cast<std::size_t>(n);
    }
    path[used] = '\0';
    return true;
}

// ---- reading -------------------------------------------------------------------

struct WorkspaceReader {
    std::FILE* file = nullptr;
    bool utf8 = false;            // the file is read as UTF-8
    long long remaining = 0;      // bytes still to be read (the Ctrl-Z mark left out)
    std::array<int, 4> ahead{};   // bytes read but not yet taken
    int aheadCount = 0;
};
constinit WorkspaceReader Reader = {};

constexpr int EndOfText = -2;
constexpr int DroppedCharacter = -1;

// The byte k ahead (k < 4), -1 at the end.
int PeekByte(int k) {
    while (Reader.aheadCount <= k) {
        if (Reader.remaining <= 0) return -1;
        const int c = std::fgetc(Reader.file);
        if (c == EOF) {
            Reader.remaining = 0;
            return -1;
        }
        --Reader.remaining;
        Reader.ahead[static_cast<std::size_t>(Reader.aheadCount++)] = c;
    }
    return Reader.ahead[static_cast<std::size_t>(k)];
}

void TakeBytes(int n) {
    for (int i = n; i < Reader.aheadCount; ++i)
        Reader.ahead[static_cast<std::size_t>(i - n)] = Reader.ahead[static_cast<std::size_t>(i)];
    Reader.aheadCount -= n;
}

// Decodes the UTF-8 sequence at the front without taking it: its byte count
// and code point, or 0 when it is not valid UTF-8.
int PeekSequence(char32_t& point) {
    const int first = PeekByte(0);
    const int length = Utf8SequenceLength(static_cast<unsigned char>(first));
    char bytes[4] = {static_cast<char>(first)};
    int have = 1;
    while (have < length) {
        const int b = PeekByte(have);
        if (b < 0 || (b & 0xC0) != 0x80) break;
        bytes[have++] = static_cast<char>(b);
    }
    return DecodeUtf8(std::string_view(bytes, static_cast<std::size_t>(have)), point);
}

// The next character as CP437, DroppedCharacter for one CP437 lacks,
// EndOfText at the end.
int NextCharacter() {
    const int first = PeekByte(0);
    if (first < 0) return EndOfText;
    if (!Reader.utf8 || first < 0x80) {
        TakeBytes(1);
        return first;
    }
    char32_t point = 0;
    const int n = PeekSequence(point);
    if (n == 0) {  // the file changed since it was judged: take the byte as it is
        TakeBytes(1);
        return first;
    }
    TakeBytes(n);
    const int code = UnicodeToCp437(point);
    return code < 0 ? DroppedCharacter : code;
}

// Starts the stream at the beginning of the file, `length` bytes long.
bool Restart(long long length) {
    if (std::fseek(Reader.file, 0, SEEK_SET) != 0) return false;
    Reader.remaining = length;
    Reader.aheadCount = 0;
    return true;
}

// True when the whole stream is valid UTF-8 and holds a non-ASCII character.
bool IsUtf8Text() {
    bool nonAscii = false;
    for (;;) {
        const int first = PeekByte(0);
        if (first < 0) return nonAscii;
        if (first < 0x80) {
            TakeBytes(1);
            continue;
        }
        char32_t point = 0;
        const int n = PeekSequence(point);
        if (n == 0) return false;
        nonAscii = true;
        TakeBytes(n);
    }
}

// ---- writing -------------------------------------------------------------------

constinit AtomicFile Writer;

}  // namespace

bool WorkspaceFileExists(std::string_view name) {
    PathText path;
    if (!PlatformPath(name, path)) return false;
    struct stat info {};
    if (stat(path.data(), &info) == 0) return !S_ISDIR(info.st_mode);
    // A link that points nowhere still occupies the name.
    return lstat(path.data(), &info) == 0;
}

bool OpenWorkspaceForReading(std::string_view name) {
    CloseWorkspaceReading();
    PathText path;
    if (!PlatformPath(name, path)) return false;
    // Non-blocking, so that a FIFO of that name cannot hold the program up
    // before it is refused.
    const int fd = open(path.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Reader = WorkspaceReader{};
    Reader.file = fdopen(fd, "r");
    if (!Reader.file) {
        close(fd);
        return false;
    }
    long long length = static_cast<long long>(info.st_size);
    if (length > 0 && std::fseek(Reader.file, static_cast<long>(length - 1), SEEK_SET) == 0 &&
        std::fgetc(Reader.file) == EndOfFileMark)
        --length;
    if (!Restart(length)) {
        CloseWorkspaceReading();
        return false;
    }
    Reader.utf8 = IsUtf8Text();
    if (!Restart(length)) {
        CloseWorkspaceReading();
        return false;
    }
    return true;
}

bool ReadWorkspaceLine(LineText& line) {
    line.Clear();
    if (!Reader.file) return false;
    int c = NextCharacter();
    if (c == EndOfText) return false;
    for (; c != EndOfText; c = NextCharacter()) {
        if (c == '\n') break;
        if (c == '\r') {
            if (PeekByte(0) == '\n') TakeBytes(1);
            break;
        }
        if (c != DroppedCharacter) (void)line.Append(static_cast<char>(c));
    }
    return true;
}

void CloseWorkspaceReading() {
    if (Reader.file) std::fclose(Reader.file);
    Reader = WorkspaceReader{};
}

bool OpenWorkspaceForWriting(std::string_view name) {
    AbortWorkspaceWriting();
    PathText path;
    if (!PlatformPath(name, path)) return false;
    return Writer.Open(path.data(), LinkHandling::FollowLinks);
}

void WriteWorkspaceLine(std::string_view text) {
    std::FILE* file = Writer.Stream();
    if (!file) {
        Writer.MarkFailed();
        return;
    }
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fwrite("\r\n", 1, 2, file) != 2)
        Writer.MarkFailed();
}

WorkspaceCommit CommitWorkspaceWriting(bool mayReplace) {
    switch (Writer.Commit(!mayReplace)) {
        case CommitOutcome::Committed: return WorkspaceCommit::Saved;
        case CommitOutcome::NameTaken: return WorkspaceCommit::NameTaken;
        case CommitOutcome::Failed: break;
    }
    return WorkspaceCommit::Failed;
}

bool ReplaceWorkspaceAfterAll() { return Writer.CommitReplacing(); }

void AbortWorkspaceWriting() { Writer.Abort(); }

}  // namespace vorlix
