// workspace_file.h — the one file channel of the calculator.
//
// Names are CP437 texts, as typed; they become UTF-8 file names (a name
// holding the byte 0 names no file). Workspace files are CP437 text with
// CR LF line ends.
//
// Reading: a line ends at CR LF, LF or a lone CR; a last line without a line
// end is still a line; a Ctrl-Z (26) as the very last byte, the end mark of
// DOS editors, is no line. A file whose first mebibyte is valid UTF-8 and
// holds non-ASCII characters is read as UTF-8 and converted to CP437
// (as UnicodeToCp437 reads them: a character CP437 lacks as
// UnknownCharacter, a byte order mark as nothing; a byte that is no UTF-8
// further on is taken as it is); any other file is read
// byte for byte as CP437. Only regular files are read: a directory, a FIFO
// or a device is no workspace file. Any bytes (NUL bytes, binary files, files
// of any size) are read safely, block by block: the first mebibyte to decide
// the encoding, then the whole file once for the lines, a line's characters
// beyond the 81 that count skipped without being kept. Before each block of
// 64 KiB the reader gives the frontend its work tick and looks at the stop
// request (base/interrupt.h): once a stop is requested, nothing more is read.
//
// Reading is one channel: opening a file for reading closes the one that was
// open. A LOAD nested inside a LOAD would therefore take the channel over;
// the shell refuses nested LOAD and SAVE, so the channel never needs to keep
// an outer file.
//
// Writing replaces the file whole (atomic_file.h): a new file beside the
// target, flushed to the disk and renamed over it, so a failed write never
// destroys the previous file. A symbolic link is followed: the file it
// points to is replaced and the link stays; a link whose target cannot be
// written (its folder is missing) fails and stays a link. The new file keeps
// the mode of the file it replaces (a new one gets the usual mode under the
// umask). Only a regular file that may be written (a read-only file is kept
// as it is), or a name that does not exist yet, can be written. A name the
// user has not agreed to replace is created exclusively: if another process
// created it meanwhile, the commit says so instead of replacing it.
// The lines are written as CP437, unless those bytes would be read back as
// UTF-8 (see Reading); such a workspace is written as UTF-8 instead, so that
// every workspace reads back as it was saved.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "console/atomic_file.h"

namespace vorlix {

// True when something other than a directory exists under `name` (a file,
// also one that cannot be read): SAVE asks before replacing it.
[[nodiscard]] bool WorkspaceFileExists(std::string_view name);

// Opens `name` for reading. False when it cannot be opened or is not a
// regular file (nothing is then open).
[[nodiscard]] bool OpenWorkspaceForReading(std::string_view name);
// The next line, CP437: its first 81 characters, the rest of it skipped.
// False at the end of the file, when no file is open, or once a stop was
// requested while reading (the line it came in is not given).
[[nodiscard]] bool ReadWorkspaceLine(LineText& line);
// True when the line ReadWorkspaceLine gave last held more than 81
// characters: the line is not whole.
[[nodiscard]] bool WorkspaceLineWasCut();
// How far the reading has come: the bytes of the file taken so far, of
// WorkspaceBytes (its size, an end mark left out); 0 when none is open.
[[nodiscard]] std::uint64_t WorkspaceBytesTaken();
[[nodiscard]] std::uint64_t WorkspaceBytes();
// Closes the file being read; nothing happens when none is open.
void CloseWorkspaceReading();

// Starts writing `name` (a temporary file beside it). False when that fails
// or `name` exists and is not a regular file that may be written (a
// directory, a read-only file). A write that was still open is dropped
// first.
[[nodiscard]] bool OpenWorkspaceForWriting(std::string_view name);
// One line (CP437 as it is) and CR LF, kept until the commit (a workspace's
// worth of lines: 64 of 81 characters). A line longer than 81 characters
// (it would not read back whole), lines beyond that many, and lines written
// while no file is open, fail the commit.
void WriteWorkspaceLine(std::string_view text);

// Flushes the new file to the disk, closes it and puts it in place: over
// the file under the name when `mayReplace` (the user agreed), else only if
// nothing has appeared under the name meanwhile.
// Committed (the rename is done; a stop requested from then on is the
// caller's to take), Failed (the old file is as it was), Stopped (a stop
// was requested before the rename: the old file is as it was), or
// NameTaken: the name was free and no longer is, and the new content waits
// for ReplaceWorkspaceAfterAll or AbortWorkspaceWriting.
[[nodiscard]] CommitOutcome CommitWorkspaceWriting(bool mayReplace);
// After NameTaken, the user agreed: replaces what appeared when it is a
// regular file that may be written. Committed, Stopped, or Failed
// (nothing changed).
[[nodiscard]] CommitOutcome ReplaceWorkspaceAfterAll();
// Drops the new file (the old file stays as it was); nothing happens when no
// write is open.
void AbortWorkspaceWriting();

}  // namespace vorlix
