#pragma once
// The one way the system writes a file and the folders it writes into.
//
// A file is written unnamed (or, where the file system cannot, under a hidden staged name) in the
// folder of its final name, every failure of a write, a sync or a close is kept, it is checked
// through the descriptor that wrote it, and only then it takes its final name: whole, without
// replacing anything, by a step no other user can swap, with the folder synced. Until then, and
// whenever the writing fails or the process dies, nothing is under the final name.
//
// A folder the system writes into is refused when a user other than its owner can write it
// (unless it has the sticky bit) or when it belongs to another user; the folders it makes are
// 0700 whatever the umask. Files are 0600 whatever the umask.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv {

// A failure of the output file or of its folder; `error()` is the system's error number (0 when
// the failure is a rule of the door, not of the system).
class EOutputFileError : public EInOutError {
  public:
    EOutputFileError(std::string message, int err) : EInOutError(std::move(message)), err_(err) {}
    ~EOutputFileError() override;
    int error() const noexcept { return err_; }

  private:
    int err_;
};

// Whether a failure means that the disk, or the user's allowance of it, is full.
bool diskFullError(int err);

// Refuses `folder` with EOutputFileError (its message names the chmod or chown to run) when it is
// missing (error ENOENT) or no folder, when a user other than its owner can write it and it has no
// sticky bit, or when it belongs to a user other than the running one and root. `what` names it in
// the message, with its article: "a pasta de remessa".
void checkOutputFolder(const std::string& folder, const std::string& what);

// Makes `folder` and every missing folder above it, each 0700 whatever the umask, then checks it
// as checkOutputFolder does (a folder that was there already keeps its mode and must pass).
void makeOutputFolder(const std::string& folder, const std::string& what);

// The file a descriptor holds: device, inode and size.
struct FileIdentity {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::intmax_t size = 0;
    // "device:inode:size"
    std::string text() const;
    bool sameFile(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
};

struct OutputFileOptions {
    // The kind of file in messages, with its article: "o arquivo de remessa".
    std::string what = "o arquivo";
    // Where a staged name is used: "." + final name + this. Each job takes its own, none the end
    // of another's (".parcial" the remittance's, ".parcial-boleto" the boleto's), so that its start
    // removes only its own leftovers (removeStaleStagedCopies).
    std::string stagedSuffix = ".parcial";
    // Always stage under the hidden name (the unnamed file is used where the file system has it).
    bool named = false;
    // The user chose to replace the regular file under the final name (a save dialog that asked):
    // publishing then takes the name over from it in one step; a link or a folder there is still
    // refused.
    bool replaces = false;
};

class OutputFile {
  public:
    // Opens the file for `finalPath` in its folder, which must pass checkOutputFolder. Raises
    // EOutputFileError naming the path; nothing is created then.
    explicit OutputFile(std::string finalPath, OutputFileOptions options = {});
    // A file not published leaves nothing: no final name, no staged copy.
    virtual ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Appends bytes (buffered); false when this or an earlier step failed. The first failure is
    // kept and raised by finish, publish and throwIfFailed.
    bool append(const void* data, std::size_t size) noexcept;
    // Appends and raises the kept failure.
    void write(std::string_view bytes);
    // A renderer's stream writes through this (closure: the OutputFile): 0 when the bytes are
    // written, -1 when they are not. The failure stays kept after the renderer forgets it.
    static int streamWrite(void* closure, const unsigned char* data, unsigned int length) noexcept;
    // Keeps a failure found by the caller (a renderer's status, say); the first one wins.
    void setFailed(int err, const std::string& what) noexcept;
    bool failed() const noexcept { return !failure_.empty(); }
    int error() const noexcept { return failureErr_; }
    // Raises the kept failure, if any.
    void throwIfFailed() const;

    // Writes out the buffer and syncs the file to the disk; the descriptor stays open for the
    // check. Raises the kept failure.
    void finish();
    // The descriptor that wrote the file, for a check that reads it back (pread from 0).
    int fd() const noexcept { return fd_; }
    FileIdentity identity() const;

    // Gives the finished file its final name, never replacing anything there (error EEXIST), syncs
    // the folder and closes the file; any failure after the name was taken takes it away again.
    void publish();
    // Takes the published file away again, if the name still holds it.
    void withdraw() noexcept;
    bool published() const noexcept { return published_; }

    const std::string& finalPath() const noexcept { return final_; }
    // The hidden staged name in use; empty while the file is unnamed.
    const std::string& stagedPath() const noexcept { return staged_; }
    // The staged name of a final path.
    static std::string stagedPathFor(const std::string& finalPath, const std::string& suffix);

  protected:
    // Syncs the open folder: 0 or the error (tests override it to fail on purpose).
    virtual int syncFolder(int dirFd);

  private:
    [[noreturn]] void raise(const std::string& what, int err) const;
    bool flushBuffer() noexcept;
    bool linkName();
    void discard() noexcept;
    std::string final_;
    std::string name_;  // the final name within the folder
    std::string folder_;
    OutputFileOptions options_;
    std::string staged_;
    int dirFd_ = -1;
    int fd_ = -1;
    std::string buffer_;
    std::string failure_;
    int failureErr_ = 0;
    bool finished_ = false;
    bool published_ = false;
    FileIdentity written_{};
};

// Removes, from `folder`, the staged copies ("." + name + `stagedSuffix`) a killed run left: only
// regular files of the running user that no live run holds, never following a link. The paths
// removed, in the order the folder lists them; a folder that is missing gives none.
std::vector<std::string> removeStaleStagedCopies(const std::string& folder,
                                                 const std::string& stagedSuffix);

// Appends `bytes` to the log at `path` (made 0600 when new, narrowed to 0600 when wider): its
// folder must pass checkOutputFolder, and it must be a regular file of the running user, opened
// never through a link nor waiting on a FIFO. Raises EOutputFileError; `what` as in the options.
void appendToLog(const std::string& path, std::string_view bytes, const std::string& what);

// A private folder in the temporary folder (TMPDIR, or /tmp) for one job's passing files:
// `prefix` + a unique part, 0700, held while it lives and removed with what it holds when it goes.
// The ones of `prefix` a killed job left (the user's own, that no live job holds) go as it is made.
// Raises EOutputFileError when the temporary folder fails the folder rule or no folder can be made.
class JobFolder {
  public:
    explicit JobFolder(const std::string& prefix);
    ~JobFolder();
    JobFolder(const JobFolder&) = delete;
    JobFolder& operator=(const JobFolder&) = delete;
    const std::string& path() const noexcept { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

// Removes `path` only while it is still the very file `identity` names (never a link, nor what took
// the name since); whether it did.
bool removeIfSameFile(const std::string& path, const FileIdentity& identity) noexcept;

}  // namespace zv
