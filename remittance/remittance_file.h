#pragma once
// The remittance text file: UTF-8 lines in memory, the configured code page on disk, CR LF ends.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv::remessa {

enum class CodePage { Windows1252, Latin1, Utf8 };

// "1252" / "WINDOWS-1252" (also empty), "ISO-8859-1" / "LATIN1", "UTF-8"; nullopt otherwise.
std::optional<CodePage> codePageByName(std::string_view name);

// The line in the code page; nullopt when a character has no byte there (badChar: its 1-based
// character position).
std::optional<std::string> encodeLine(std::string_view utf8, CodePage cp,
                                      int64_t* badChar = nullptr);
std::string decodeLine(std::string_view bytes, CodePage cp);

class FileWriteError : public EInOutError {
  public:
    using EInOutError::EInOutError;
    ~FileWriteError() override;
};

}  // namespace zv::remessa
namespace zv::layouts {
class RecordShape;
}
namespace zv::remessa {
using layouts::RecordShape;

// Receives the lines of a remittance file in order.
class LineSink {
  public:
    virtual ~LineSink();
    // Announces the layout of the record whose line comes next.
    virtual void recordShape(const RecordShape&) {}
    virtual void writeLine(std::string_view utf8) = 0;
};

// A remittance file written through the platform's output file: unnamed (or under a hidden staged
// name beside its final one) until it is complete and checked, then put in place in one step that
// never replaces a file that holds the name. No reader ever sees a part of it under the final name;
// it is readable by its owner only. A staged copy of an interrupted run is removed by the next
// run's start (recoverInterruptedRuns).
class StagedFile : public LineSink {
  public:
    // Opens the file in its folder; a missing folder, one other users can write, a staged name
    // already taken and every other failure raise FileWriteError naming the path.
    StagedFile(std::string finalPath, CodePage cp);
    // Leaves nothing when the file was not put in place.
    ~StagedFile() override;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void writeLine(std::string_view utf8) override;
    // Writes out what is buffered and syncs it to the disk; the file stays open for the check.
    virtual void finish();
    // Gives the finished file its final name in one step and syncs the folder, so that the name
    // is on the disk; a file that holds that name meanwhile is left as it is and FileWriteError
    // raised. A folder that does not sync takes the file away again and raises.
    virtual void publish();
    // Takes the published file away again (its batch could not be marked sent).
    void withdraw();

    const std::string& finalPath() const { return final_; }
    // The hidden staged name while one is used; empty while the file is unnamed.
    const std::string& stagedPath() const;
    // The descriptor that wrote the file (the check reads it back through it).
    int fd() const;
    // Device, inode and size of the file written ("d:i:s"), for its marker.
    std::string identity() const;
    int64_t lines() const { return lines_; }

    // The staged name of a final path: a hidden file in the same folder.
    static std::string stagedPathFor(const std::string& finalPath);

  protected:
    // Writes the bytes of one encoded line (tests override it to fail on purpose).
    virtual void writeBytes(const char* data, size_t size);
    // Syncs the open folder `dirFd`: 0, or the error (tests override it to fail on purpose).
    virtual int syncFolder(int dirFd);
    [[noreturn]] void fail(const std::string& what, int err) const;

  private:
    class Door;
    std::string final_;
    CodePage cp_;
    std::unique_ptr<Door> out_;
    int64_t lines_ = 0;
};

// The lock of a remittance folder, held for the whole of a run: no other run, of this database or
// of another one that names the same folder, writes or settles anything there meanwhile. It is a
// lock on a file in the folder itself, so every spelling of the folder's path meets it; the system
// drops it when the process ends, however it ends.
class FolderLock {
  public:
    // The folder's lock, or nullptr when another run holds it. A folder that does not exist gets
    // a lock that holds nothing (the run stops at the folder later). A lock file that cannot be
    // made raises FileWriteError naming it.
    static std::unique_ptr<FolderLock> tryAcquire(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    FolderLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

// Whether a write failed because the disk (or the process's file-size allowance) is full.
bool diskFull(int err);

// Refuses the remittance folder, as FileWriteError, when users other than its owner can write it
// (and it has no sticky bit) or it belongs to another user; a folder that is not there passes (the
// run tells it where it would write).
void checkRemittanceFolder(const std::string& folder);

}  // namespace zv::remessa
