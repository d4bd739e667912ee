// workspace_file.cpp — reading and atomically replacing workspace files.
#include "console/workspace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "base/interrupt.h"
#include "base/utf8_reader.h"
#include "console/atomic_file.h"
#include "console/confined_path.h"
#include "machine/machine.h"  // console → machine: the work tick

namespace vorlix {

namespace {

// A file name for the operating system, NUL-terminated.
using PathText = std::array<char, PATH_MAX>;
constexpr unsigned char EndOfFileMark = 26;  // Ctrl-Z

// The UTF-8 file name of a CP437 name. False when the name is empty, holds
// the byte 0 (it would name another file), does not fit or may not be
// opened (confined_path.h).
bool PlatformPath(std::string_view name, PathText& path) {
    if (name.empty() || !PathAllowed(name) || name.find('\0') != std::string_view::npos)
        return false;
    // ASCII stays as it is; 128..255 are the characters CP437 shows.
    std::size_t used = 0;
    const bool fits = Cp437ToUtf8Pieces(name, Cp437Controls::Ascii, [&](std::string_view utf8) {
        if (used + utf8.size() + 1 > path.size()) return false;
        std::memcpy(path.data() + used, utf8.data(), utf8.size());
        used += utf8.size();
        return true;
    });
    path[used] = '\0';
    return fits;
}

// ---- reading -------------------------------------------------------------------

// The file is read in blocks; each block is the reader's chance to look at
// the stop request (and, through the work tick, the frontend's to take
// Ctrl-C), so that a file of any size can be stopped at once.
constexpr std::size_t BlockBytes = 64 * 1024;
// The bytes that decide the encoding: a workspace SAVE writes is a few
// kilobytes, so a file this long is no workspace of ours, and its first
// mebibyte judges it as well as the whole would.
constexpr long long JudgedBytes = 1024 * 1024;

struct WorkspaceReader {
    int fd = -1;
    bool utf8 = false;        // the file is read as UTF-8
    bool stopped = false;     // a request to stop came while reading
    bool lineCut = false;     // the last line held more than 81 characters
    long long length = 0;     // bytes of the file (the Ctrl-Z mark left out)
    long long remaining = 0;  // bytes of the file still to be read (the Ctrl-Z mark left out)
    std::size_t at = 0;       // the next byte in `block`
    std::size_t end = 0;      // the end of the bytes read into `block`
    std::array<unsigned char, BlockBytes> block{};
};
constinit WorkspaceReader Reader = {};

constexpr int EndOfText = -2;
constexpr int DroppedCharacter = -1;

// Reads the next block behind the bytes not yet taken; false at the end of
// the file or when a stop is requested (then nothing more is read).
bool ReadBlock() {
    if (Reader.stopped || Reader.remaining <= 0) return false;
    WorkTick();
    if (InterruptRequested()) {
        Reader.stopped = true;
        return false;
    }
    const std::size_t kept = Reader.end - Reader.at;
    std::memmove(Reader.block.data(), Reader.block.data() + Reader.at, kept);
    Reader.at = 0;
    Reader.end = kept;
    const std::size_t room = Reader.block.size() - kept;
    const std::size_t wanted = Reader.remaining < static_cast<long long>(room)
                                   ? static_cast<std::size_t>(Reader.remaining)
                                   : room;
    for (;;) {
        const ssize_t got = read(Reader.fd, Reader.block.data() + kept, wanted);
        if (got > 0) {
            Reader.end += static_cast<std::size_t>(got);
            Reader.remaining -= got;
            return true;
        }
        if (got < 0 && errno == EINTR && !InterruptRequested()) continue;
        // The end of a file that shrank meanwhile, a read error, or a stop.
        if (got < 0 && errno == EINTR) Reader.stopped = true;
        Reader.remaining = 0;
        return false;
    }
}

// The byte k ahead (k < 4), -1 at the end.
int PeekByte(int k) {
    const std::size_t need = static_cast<std::size_t>(k) + 1;
    while (Reader.end - Reader.at < need)
        if (!ReadBlock()) return -1;
    return Reader.block[Reader.at + static_cast<std::size_t>(k)];
}

void TakeBytes(int n) {
    Reader.at += static_cast<std::size_t>(n);
}

// Decodes the UTF-8 sequence at the front without taking it: its byte count
// and code point, or 0 when it is not valid UTF-8.
int PeekSequence(char32_t& point) {
    return PeekUtf8(PeekByte, point);
}

// The next character as CP437 (UnicodeToCp437), DroppedCharacter for the
// byte order mark, which is read as nothing, EndOfText at the end.
int NextCharacter() {
    const int first = PeekByte(0);
    if (first < 0) return EndOfText;
    if (!Reader.utf8 || first < 0x80) {
        TakeBytes(1);
        return first;
    }
    char32_t point = 0;
    const int n = PeekSequence(point);
    // A byte that is no UTF-8 (past the judged first mebibyte, or in a file
    // changed since): taken as it is.
    if (n == 0) {
        TakeBytes(1);
        return first;
    }
    TakeBytes(n);
    const int code = UnicodeToCp437(point);
    return code < 0 ? DroppedCharacter : code;
}

// Takes the rest of a line whose characters no longer count, up to its
// line end (left for the caller), a block at a time: neither CP437 nor
// UTF-8 has an LF or a CR byte inside a character.
void SkipRestOfLine() {
    for (;;) {
        const unsigned char* from = Reader.block.data() + Reader.at;
        const unsigned char* to = Reader.block.data() + Reader.end;
        for (const unsigned char* at = from; at != to; ++at) {
            if (*at == '\n' || *at == '\r') {
                Reader.at += static_cast<std::size_t>(at - from);
                return;
            }
        }
        Reader.at = Reader.end;
        if (!ReadBlock()) return;
    }
}

// Starts the stream at the beginning of the file, `length` bytes long.
bool Restart(long long length) {
    if (lseek(Reader.fd, 0, SEEK_SET) != 0) return false;
    Reader.length = length;
    Reader.remaining = length;
    Reader.at = 0;
    Reader.end = 0;
    return true;
}

// True when the first JudgedBytes of the stream (and the rest of the
// character they end in) are valid UTF-8 and hold a non-ASCII character.
bool IsUtf8Text() {
    bool nonAscii = false;
    for (long long judged = 0; judged < JudgedBytes;) {
        const int first = PeekByte(0);
        if (first < 0) return nonAscii && !Reader.stopped;
        if (first < 0x80) {
            TakeBytes(1);
            ++judged;
            continue;
        }
        char32_t point = 0;
        const int n = PeekSequence(point);
        if (n == 0) return false;
        nonAscii = true;
        TakeBytes(n);
        judged += n;
    }
    return nonAscii;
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
    if (!ReadsAsUtf8(bytes))
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return Cp437ToUtf8Pieces(bytes, Cp437Controls::Ascii, [file](std::string_view utf8) {
        return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size();
    });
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
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return false;
    }
    Reader.fd = fd;
    long long length = static_cast<long long>(info.st_size);
    unsigned char last = 0;
    if (length > 0 && pread(fd, &last, 1, static_cast<off_t>(length - 1)) == 1 &&
        last == EndOfFileMark)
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
    Reader.lineCut = false;
    if (Reader.fd < 0) return false;
    int c = NextCharacter();
    if (c == EndOfText) return false;
    for (; c != EndOfText; c = NextCharacter()) {
        if (c == '\n') break;
        if (c == '\r') {
            if (PeekByte(0) == '\n') TakeBytes(1);
            break;
        }
        if (c == DroppedCharacter || line.Append(static_cast<char>(c))) continue;
        // An 82nd character: the rest of the line is skipped unread.
        Reader.lineCut = true;
        SkipRestOfLine();
    }
    // A line cut short by a request to stop is not run.
    return !Reader.stopped;
}

bool WorkspaceLineWasCut() {
    return Reader.lineCut;
}

std::uint64_t WorkspaceBytesTaken() {
    const long long taken =
        Reader.length - Reader.remaining - static_cast<long long>(Reader.end - Reader.at);
    return taken > 0 ? static_cast<std::uint64_t>(taken) : 0;
}

std::uint64_t WorkspaceBytes() {
    return Reader.length > 0 ? static_cast<std::uint64_t>(Reader.length) : 0;
}

void CloseWorkspaceReading() {
    if (Reader.fd >= 0) close(Reader.fd);
    Reader.fd = -1;
    Reader.utf8 = false;
    Reader.stopped = false;
    Reader.lineCut = false;
    Reader.length = 0;
    Reader.remaining = 0;
    Reader.at = 0;
    Reader.end = 0;
}

bool OpenWorkspaceForWriting(std::string_view name) {
    AbortWorkspaceWriting();
    PathText path;
    if (!PlatformPath(name, path)) return false;
    Saved.length = 0;
    return Writer.Open(path.data(), LinkHandling::FollowLinks);
}

void WriteWorkspaceLine(std::string_view text) {
    if (!Writer.Stream() || text.size() > LineText::Capacity ||
        Saved.length + text.size() + 2 > Saved.bytes.size()) {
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
    return Writer.Commit(!mayReplace, StopRule::BeforeRename);
}

CommitOutcome ReplaceWorkspaceAfterAll() {
    return Writer.CommitReplacing(StopRule::BeforeRename);
}

void AbortWorkspaceWriting() {
    Writer.Abort();
}

}  // namespace vorlix
