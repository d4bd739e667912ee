// workspace_file.cpp — reading and atomically replacing workspace files.
#include "console/workspace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "base/utf8_reader.h"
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
    long long length = 0;         // bytes of the file (the Ctrl-Z mark left out)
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
int PeekSequence(char32_t& point) { return PeekUtf8(PeekByte, point); }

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
    Reader.length = length;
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

// The lines of the workspace being saved, kept until the commit decides how
// they are written. A workspace has at most 54 lines (angle mode, four
// settings, twenty variables, twenty functions, the help section).
constexpr std::size_t WorkspaceBytes = 64 * (LineText::Capacity + 2);
struct SavedLines {
    std::array<char, WorkspaceBytes> bytes{};
    std::size_t length = 0;
};
constinit SavedLines Saved = {};

// True when `bytes` would be read as UTF-8: valid UTF-8, judged as the
// reader judges it, with at least one non-ASCII character.
bool ReadsAsUtf8(std::string_view bytes) {
    bool nonAscii = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (Byte(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const auto peek = [&](int k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            return at < bytes.size() ? static_cast<int>(Byte(bytes[at])) : -1;
        };
        char32_t point = 0;
        const int n = PeekUtf8(peek, point);
        if (n == 0) return false;
        nonAscii = true;
        i += static_cast<std::size_t>(n);
    }
    return nonAscii;
}

// Writes the saved lines into the new file: as CP437, or, when those bytes
// would be read back as UTF-8 (a box-drawing character before an accented
// letter can look like a UTF-8 sequence), as UTF-8, which reads back as the
// same CP437 text.
bool WriteSavedLines(std::FILE* file) {
    const std::string_view bytes(Saved.bytes.data(), Saved.length);
    if (!ReadsAsUtf8(bytes)) return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    for (const char c : bytes) {
        char encoded[4] = {c};
        const int n = Byte(c) < 0x80 ? 1 : EncodeUtf8(Cp437ToUnicode(Byte(c)), encoded);
        if (std::fwrite(encoded, 1, static_cast<std::size_t>(n), file) != static_cast<std::size_t>(n))
            return false;
    }
    return true;
}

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
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return false;
    }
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

std::uint64_t WorkspaceBytesTaken() {
    const long long taken = Reader.length - Reader.remaining - Reader.aheadCount;
    return taken > 0 ? static_cast<std::uint64_t>(taken) : 0;
}

std::uint64_t WorkspaceBytes() {
    return Reader.length > 0 ? static_cast<std::uint64_t>(Reader.length) : 0;
}

void CloseWorkspaceReading() {
    if (Reader.file) std::fclose(Reader.file);
    Reader = WorkspaceReader{};
}

bool OpenWorkspaceForWriting(std::string_view name) {
    AbortWorkspaceWriting();
    PathText path;
    if (!PlatformPath(name, path)) return false;
    Saved.length = 0;
    return Writer.Open(path.data(), LinkHandling::FollowLinks);
}

void WriteWorkspaceLine(std::string_view text) {
    if (!Writer.Stream() || Saved.length + text.size() + 2 > Saved.bytes.size()) {
        Writer.MarkFailed();
        return;
    }
    std::memcpy(Saved.bytes.data() + Saved.length, text.data(), text.size());
    Saved.length += text.size();
    std::memcpy(Saved.bytes.data() + Saved.length, "\r\n", 2);
    Saved.length += 2;
}

CommitOutcome CommitWorkspaceWriting(bool mayReplace) {
    if (Writer.Stream() && !WriteSavedLines(Writer.Stream())) Writer.MarkFailed();
    return Writer.Commit(!mayReplace);
}

bool ReplaceWorkspaceAfterAll() { return Writer.CommitReplacing(); }

void AbortWorkspaceWriting() { Writer.Abort(); }

}  // namespace vorlix
