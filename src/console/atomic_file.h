// atomic_file.h — a file replaced whole or not at all.
//
// The new content goes into a temporary file beside the target (same
// directory, the hidden name ".<name>.XXXXXX"), which the commit flushes to
// the disk and renames over the target, then makes the directory entry
// durable. A reader never sees half a file, and a failed write, a full disk
// or a program that ends before the commit leaves the previous file as it
// was. Every system call on the way is checked; any failure fails the
// commit and removes the temporary file.
//
// A commit may be exclusive: it then creates the target only if nothing
// took the name meanwhile (another process saving the same new name) and
// reports that the name is taken instead of replacing what is there, so
// that the caller can ask before it replaces after all.
//
// While a temporary file exists its path is kept where
// RemovePendingTemporaryFiles, which is async-signal-safe, can remove it:
// the program's end calls it, and a signal handler may, so that no debris
// is left beside the target.
#pragma once

#include <sys/types.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace vorlix {

// What a symbolic link in the target's place means.
enum class LinkHandling : std::uint8_t {
    FollowLinks,  // the file the link (or chain of links) names is written; the link stays
    ReplaceLink,  // the link itself is replaced by the new file
};

enum class CommitOutcome : std::uint8_t {
    Committed,  // the target holds the new content
    Failed,     // nothing changed; the temporary file is gone
    NameTaken,  // exclusive commit: something appeared under the name; the
                // new content waits for CommitReplacing or Abort
    Stopped,    // a stop was requested before the rename: nothing changed,
                // the temporary file is gone
};

// Whether a request to stop (base/interrupt.h) keeps the new file from
// being put in place.
enum class StopRule : std::uint8_t {
    Ignore,        // the commit goes on (a picture written after its plot)
    BeforeRename,  // a stop requested until the rename drops the new file;
                   // one after it is the caller's to take after the commit
};

class AtomicFile {
public:
    constexpr AtomicFile() = default;
    ~AtomicFile() { Abort(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts writing `path` (a file that is open is dropped first). False,
    // with nothing left behind, when the path is empty or too long, when a
    // directory, a device, a pipe or a file that may not be replaced stands
    // in its place (one we may not write, one with no write bit for anyone
    // even for root, one with more than one name), when a chain of links
    // does not end, or when the temporary file cannot be made (a missing or
    // read-only directory). The new file gets the mode of the file it
    // replaces, and its owner and group as far as the process may set them
    // (root both, a member of the group the group); else 0666 under the
    // umask, owned by us.
    [[nodiscard]] bool Open(const char* path, LinkHandling links);
    // The stream to write the content into; null when no file is open or
    // the content is already closed, waiting after NameTaken.
    [[nodiscard]] std::FILE* Stream() const { return stream_; }
    // Remembers a failure of the caller's own writing: the commit fails.
    void MarkFailed() { failed_ = true; }

    // Flushes, syncs and closes the new file, then puts it in place: over
    // whatever is there, or with `exclusive` only where nothing is. The
    // ending signals wait while the stop request is looked at and the file
    // renamed, so that a signal counts either before the rename (Stopped,
    // under StopRule::BeforeRename) or after it. Once renamed the file is
    // committed: a failed sync of its folder afterwards (the new entry may
    // not yet be durable against a crash of the machine) changes nothing
    // the program could undo, and is counted as done.
    [[nodiscard]] CommitOutcome Commit(bool exclusive, StopRule stops);
    // After NameTaken: replaces what appeared, if it is a file Open would
    // replace, with its mode, owner and group as Open keeps them
    // (Committed, else Failed; or Stopped as for Commit).
    [[nodiscard]] CommitOutcome CommitReplacing(StopRule stops);
    // Drops the new file; the target stays as it was. Nothing happens when
    // no file is open.
    void Abort();

private:
    using PathText = std::array<char, PATH_MAX>;

    [[nodiscard]] bool PutInPlace(bool exclusive, bool& nameTaken);
    // PutInPlace with the ending signals held, unless a stop is requested
    // under `stops` (then `stopped` and nothing is done).
    [[nodiscard]] bool PutInPlaceUnlessStopped(bool exclusive, StopRule stops, bool& nameTaken,
                                               bool& stopped);
    void SyncDirectory() const;
    void Discard();

    std::FILE* stream_ = nullptr;  // the new file while it is written
    int pendingSlot_ = -1;         // slot of the temporary path, -1 when none
    bool failed_ = false;          // a write failed
    PathText target_{};            // the file to be replaced (links resolved as asked)
    PathText temporary_{};         // the new file beside it
};

// Removes every temporary file that an unfinished AtomicFile left.
// Async-signal-safe: only unlink on paths kept before.
void RemovePendingTemporaryFiles() noexcept;

}  // namespace vorlix
