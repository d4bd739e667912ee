// atomic_file.cpp — temporary file beside the target, synced, renamed.
#include "console/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/interrupt.h"
#include "console/confined_path.h"
#include "os/ending_signals.h"  // console → os: the ending signals held back

namespace vorlix {

namespace {

// The temporary paths a signal handler may have to remove. A slot is armed
// only once its path is complete, and disarmed once the file is gone or in
// place; unlinking a path that is gone already does no harm. The flags lie
// apart from the paths, so that looking at them (at every end) touches one
// page, not one per path.
constexpr int PendingSlots = 4;  // a SAVE and a picture at once, with room to spare
constinit volatile sig_atomic_t PendingArmed[PendingSlots] = {};
constinit char PendingPath[PendingSlots][PATH_MAX] = {};

int ArmSlot(const char* path) {
    for (int slot = 0; slot < PendingSlots; ++slot) {
        if (PendingArmed[slot]) continue;
        std::memcpy(PendingPath[slot], path, std::strlen(path) + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        PendingArmed[slot] = 1;
        return slot;
    }
    return -1;
}

// Disarms `slot` if it still keeps `path`: RemovePendingTemporaryFiles may
// have emptied it, and another file may have taken it since.
void DisarmSlot(int slot, const char* path) {
    if (slot >= 0 && PendingArmed[slot] && std::strcmp(PendingPath[slot], path) == 0)
        PendingArmed[slot] = 0;
}

// The mode a file created with 0666 gets under the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Copies `text` into `path`; false when it does not fit.
bool CopyPath(const char* text, std::size_t length, std::array<char, PATH_MAX>& path) {
    if (length >= path.size()) return false;
    std::memcpy(path.data(), text, length);
    path[length] = '\0';
    return true;
}

// The length of the directory part of `path`, the slash included (0 for
// a name in the current directory).
std::size_t DirectoryLength(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? static_cast<std::size_t>(slash - path + 1) : 0;
}

// Follows a chain of links from `path` to what it finally names (which
// need not exist). False for a chain that does not end or a name too long.
bool ResolveLinks(std::array<char, PATH_MAX>& path) {
    constexpr int LongestChain = 40;  // as the kernel allows
    for (int hop = 0; hop < LongestChain; ++hop) {
        struct stat info {};
        if (lstat(path.data(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        std::array<char, PATH_MAX> named{};
        const ssize_t length = readlink(path.data(), named.data(), named.size());
        if (length < 0 || static_cast<std::size_t>(length) >= named.size()) return false;
        named[static_cast<std::size_t>(length)] = '\0';
        if (named[0] == '/') {
            path = named;
            continue;
        }
        // A relative link is relative to the directory that holds it.
        const std::size_t directory = DirectoryLength(path.data());
        if (directory + static_cast<std::size_t>(length) >= path.size()) return false;
        std::memcpy(path.data() + directory, named.data(), static_cast<std::size_t>(length) + 1);
    }
    return false;
}

// True when `info` describes a file the program may replace: a regular
// file with write permission for us, a write bit for someone (a file that
// nobody may write is read-only, also for root, who passes every access
// check) and one name alone. A file with more names (hard links) is not
// replaced: the new file would take one name and leave the others with
// the old content, and writing into the file itself could leave it torn.
bool ReplaceableFile(const char* path, const struct stat& info) {
    return S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 && info.st_nlink == 1 &&
           access(path, W_OK) == 0;
}

// Gives the new file `fd` the owner and group of the file it replaces, as
// far as the process may: root sets both, a member of the group the group
// (the owner stays whoever saves). What cannot be set stays ours.
void KeepOwner(int fd, const struct stat& replaced) {
    if (fchown(fd, replaced.st_uid, replaced.st_gid) == 0) return;
    // Not being in the group is no failure of SAVE: the file stays ours.
    if (fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0) return;
}

}  // namespace

void RemovePendingTemporaryFiles() noexcept {
    for (int slot = 0; slot < PendingSlots; ++slot) {
        if (!PendingArmed[slot]) continue;
        (void)unlink(PendingPath[slot]);
        PendingArmed[slot] = 0;
    }
}

bool AtomicFile::Open(const char* path, LinkHandling links) {
    Abort();
    failed_ = false;
    const std::size_t length = std::strlen(path);
    if (length == 0 || !PathAllowed(path) || !CopyPath(path, length, target_)) return false;
    if (links == LinkHandling::FollowLinks && !ResolveLinks(target_)) return false;

    mode_t mode = NewFileMode();
    bool replacing = false;
    struct stat info {};
    if (lstat(target_.data(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            // ReplaceLink: the link goes, what it names is left alone.
        } else if (!ReplaceableFile(target_.data(), info)) {
            return false;
        } else {
            mode = info.st_mode & 07777;
            replacing = true;
        }
    } else if (errno != ENOENT) {
        return false;
    }

    const std::size_t directory = DirectoryLength(target_.data());
    const char* base = target_.data() + directory;
    if (*base == '\0') return false;
    const int written = std::snprintf(temporary_.data(), temporary_.size(), "%.*s.%s.XXXXXX",
                                      static_cast<int>(directory), target_.data(), base);
    if (written < 0 || static_cast<std::size_t>(written) >= temporary_.size()) return false;

    // The ending signals wait while the file is made and its path kept, so
    // that no moment passes in which one could leave it behind unseen.
    int fd = -1;
    {
        const EndingSignalHold hold;
        if (!hold.Held()) return false;
        fd = mkostemp(temporary_.data(), O_CLOEXEC);
        if (fd >= 0) pendingSlot_ = ArmSlot(temporary_.data());
    }
    if (fd < 0) return false;
    if (pendingSlot_ < 0) {
        (void)close(fd);
        (void)unlink(temporary_.data());
        return false;
    }

    // The owner first: a change of owner clears the set-id bits, which
    // the mode then puts back.
    if (replacing) KeepOwner(fd, info);
    if (fchmod(fd, mode) != 0) {
        (void)close(fd);
        Discard();
        return false;
    }
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        (void)close(fd);
        Discard();
        return false;
    }
    return true;
}

CommitOutcome AtomicFile::Commit(bool exclusive, StopRule stops) {
    if (!stream_) return CommitOutcome::Failed;
    const int fd = fileno(stream_);
    bool ok = !failed_ && fd >= 0;
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) ok = false;
    if (ok && fsync(fd) != 0) ok = false;
    if (std::fclose(stream_) != 0) ok = false;
    stream_ = nullptr;
    bool nameTaken = false;
    bool stopped = false;
    if (ok && !PutInPlaceUnlessStopped(exclusive, stops, nameTaken, stopped)) ok = false;
    if (nameTaken) return CommitOutcome::NameTaken;
    if (!ok) {
        Discard();
        return stopped ? CommitOutcome::Stopped : CommitOutcome::Failed;
    }
    SyncDirectory();
    return CommitOutcome::Committed;
}

CommitOutcome AtomicFile::CommitReplacing(StopRule stops) {
    if (stream_ || pendingSlot_ < 0) return CommitOutcome::Failed;
    // What appeared is replaced only as a file that was there could be.
    struct stat info {};
    if (lstat(target_.data(), &info) == 0) {
        if (!ReplaceableFile(target_.data(), info)) {
            Discard();
            return CommitOutcome::Failed;
        }
        // ... and keeps who may read it, as Open does for a file there.
        const int fd = open(temporary_.data(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            KeepOwner(fd, info);
            (void)fchmod(fd, info.st_mode & 07777);
            (void)close(fd);
        }
    }
    bool taken = false;
    bool stopped = false;
    if (!PutInPlaceUnlessStopped(false, stops, taken, stopped)) {
        Discard();
        return stopped ? CommitOutcome::Stopped : CommitOutcome::Failed;
    }
    SyncDirectory();
    return CommitOutcome::Committed;
}

void AtomicFile::Abort() {
    if (stream_) {
        (void)std::fclose(stream_);
        stream_ = nullptr;
    }
    Discard();
}

bool AtomicFile::PutInPlace(bool exclusive, bool& nameTaken) {
    nameTaken = false;
#ifdef __EMSCRIPTEN__
    // A web page runs one program alone on its files, and its file system
    // knows neither the exclusive rename nor hard links.
    exclusive = false;
#endif
    if (!exclusive) {
        if (rename(temporary_.data(), target_.data()) != 0) return false;
        DisarmSlot(pendingSlot_, temporary_.data());
        pendingSlot_ = -1;
        return true;
    }
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, temporary_.data(), AT_FDCWD, target_.data(), RENAME_NOREPLACE) == 0) {
        DisarmSlot(pendingSlot_, temporary_.data());
        pendingSlot_ = -1;
        return true;
    }
    if (errno == EEXIST) {
        nameTaken = true;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without the exclusive rename: a hard link is exclusive
    // as well, then the temporary name goes.
    if (link(temporary_.data(), target_.data()) != 0) {
        nameTaken = errno == EEXIST;
        return false;
    }
    // The content is in place; a temporary name that will not go stays
    // pending, so that the program's end tries once more.
    if (unlink(temporary_.data()) == 0) {
        DisarmSlot(pendingSlot_, temporary_.data());
        pendingSlot_ = -1;
    }
    return true;
}

bool AtomicFile::PutInPlaceUnlessStopped(bool exclusive, StopRule stops, bool& nameTaken,
                                         bool& stopped) {
    nameTaken = false;
    // A signal that comes meanwhile is handled when the hold ends, after
    // the rename.
    const EndingSignalHold hold;
    if (!hold.Held()) return false;
    stopped = stops == StopRule::BeforeRename && InterruptRequested();
    return !stopped && PutInPlace(exclusive, nameTaken);
}

// Makes the new directory entry durable, as far as the file system lets
// it: the rename is done, so a failure here is no failure of the commit.
void AtomicFile::SyncDirectory() const {
    std::array<char, PATH_MAX> directory{};
    const std::size_t length = DirectoryLength(target_.data());
    if (length == 0) {
        directory[0] = '.';
    } else {
        // "/name" lives in "/"; "a/b/name" in "a/b".
        std::memcpy(directory.data(), target_.data(), length == 1 ? 1 : length - 1);
    }
    const int fd = open(directory.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    (void)close(fd);
}

void AtomicFile::Discard() {
    if (pendingSlot_ < 0) return;
    (void)unlink(temporary_.data());
    DisarmSlot(pendingSlot_, temporary_.data());
    pendingSlot_ = -1;
}

}  // namespace vorlix
