/*
 * Writes output files so that a final name appears in one step, holding complete and synced bytes,
 * and checks the folders they go into. An OutputFile opens its folder once and works relative to
 * that descriptor: append gathers bytes in a buffer, finish flushes, syncs and records the file's
 * identity, and publish links or renames it into place. The first failure is kept and blocks the
 * later steps. Locks on staged copies and job folders tell a live run's files from leftovers. Logs
 * are appended in place, under the same folder rule.
 */
#include "platform/rtl/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

EOutputFileError::~EOutputFileError() = default;

// EDQUOT is the user's quota and EFBIG the limit on one file's size; raise gives all three the
// same advice to free space.
bool diskFullError(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

namespace {

// 65536 bytes: append flushes before the buffer would pass this, and a piece at least this large
// is written out in the same call.
constexpr std::size_t kBuffer = 1 << 16;

// Masking to 07777 drops the file type bits and leaves at most four digits, so the text fits:
// 040775 becomes "775".
std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%o", mode & 07777);
    return text;
}

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Changes ASCII letters alone, where capitals lie 32 below: "o arquivo" becomes "O arquivo". A
// first byte of an accented UTF-8 letter is left as it is.
std::string withCapital(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

// "out/a.txt" gives "out", "/a.txt" gives "/", and a bare "a.txt" gives ".", so the result can
// always be opened as a folder path.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A path ending in a slash gives an empty name, which the OutputFile constructor refuses.
std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder rule on what fstat says of an open folder.
void checkFolderStat(const struct stat& st, const std::string& folder, const std::string& what) {
    if (!S_ISDIR(st.st_mode))
        throw EOutputFileError(withCapital(what) + " " + quoted(folder) + " não é uma pasta.",
                               ENOTDIR);
    // Root's folders pass too, otherwise a shared folder such as /tmp would be refused to ordinary
    // users.
    const uid_t self = ::geteuid();
    if (st.st_uid != self && st.st_uid != 0)
        throw EOutputFileError(withCapital(what) + " " + quoted(folder) +
                                   " pertence a outro usuário (uid " + std::to_string(st.st_uid) +
                                   "), que pode trocar o que nela se grava: nada foi gravado; use "
                                   "uma pasta sua ou passe-a para você com chown " +
                                   std::to_string(self) + " " + quoted(folder) + ".",
                               0);
    const unsigned mode = st.st_mode & 07777;
    // 022 are the write bits of group and others. Mode 0775 leaves 020 and is refused; 01777
    // leaves 022 but passes, because in a sticky folder other users cannot rename or delete files
    // they do not own.
    if ((mode & 022) != 0 && (mode & S_ISVTX) == 0)
        throw EOutputFileError(withCapital(what) + " " + quoted(folder) +
                                   " pode ser alterada por outros usuários (modo " + octal(mode) +
                                   ") e não tem o bit sticky: nada foi gravado; ajuste com chmod "
                                   "go-w " +
                                   quoted(folder) + ".",
                               0);
}

// Returns a descriptor the caller must close. The rule is checked with fstat on that same
// descriptor, so callers that go on with the *at functions work in the very folder that passed,
// even if its path is later renamed or replaced.
int openFolder(const std::string& folder, const std::string& what) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since building the message may itself change errno.
        const int err = errno;
        if (err == ENOENT)
            throw EOutputFileError(withCapital(what) + " " + quoted(folder) + " não existe.", err);
        if (err == ENOTDIR)
            throw EOutputFileError(withCapital(what) + " " + quoted(folder) + " não é uma pasta.",
                                   err);
        throw EOutputFileError("Não é possível abrir " + what + " " + quoted(folder) + " (" +
                                   std::strerror(err) + ").",
                               err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw EOutputFileError(
            "Não é possível ler " + what + " " + quoted(folder) + " (" + std::strerror(err) + ").",
            err);
    }
    // The caller gets no descriptor when the check throws, so it is closed here before the
    // exception goes on.
    try {
        checkFolderStat(st, folder, what);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

FileIdentity identityOf(const struct stat& st) {
    return {static_cast<std::uintmax_t>(st.st_dev), static_cast<std::uintmax_t>(st.st_ino),
            static_cast<std::intmax_t>(st.st_size)};
}

}  // namespace

void checkOutputFolder(const std::string& folder, const std::string& what) {
    ::close(openFolder(folder.empty() ? std::string(".") : folder, what));
}

void makeOutputFolder(const std::string& folder, const std::string& what) {
    // An empty path means the current folder, which exists already and is just checked.
    if (folder.empty()) return checkOutputFolder(folder, what);
    // Each missing folder from the top down, made by this process: its mode is set on the folder
    // itself (fchmod), so the umask never widens it, and one that turns out not to be ours fails.
    std::string path;
    std::size_t at = 0;
    while (at != std::string::npos) {
        // Searching from at + 1 skips a leading slash and the one found last: "/a/b" yields "/a",
        // then "/a/b", and the npos of the last round ends the loop.
        const std::size_t next = folder.find('/', at + 1);
        path = folder.substr(0, next);
        at = next;
        // Doubled or trailing slashes yield a prefix ending in '/', whose folder was handled in an
        // earlier round.
        if (path.empty() || path == "/" || path.back() == '/') continue;
        if (::mkdir(path.c_str(), 0700) != 0) {
            // What exists keeps its mode. If it is a plain file, the next mkdir beneath it fails,
            // or the closing check refuses it when it is the last part.
            if (errno == EEXIST) continue;
            const int err = errno;
            throw EOutputFileError("Não é possível criar " + what + " " + quoted(path) + " (" +
                                       std::strerror(err) + ").",
                                   err);
        }
        // mkdir's mode is narrowed by the umask, so fchmod sets the exact 0700. O_NOFOLLOW and the
        // owner test make sure the change falls on a real folder of this user, not on something
        // put in its place since mkdir.
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        const bool ok =
            fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::fchmod(fd, 0700) == 0;
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (!ok)
            throw EOutputFileError("Não é possível criar " + what + " " + quoted(path) +
                                       " só para o seu usuário (" + std::strerror(err) + ").",
                                   err);
    }
    checkOutputFolder(folder, what);
}

std::string FileIdentity::text() const {
    return std::to_string(device) + ":" + std::to_string(inode) + ":" + std::to_string(size);
}

std::string OutputFile::stagedPathFor(const std::string& finalPath, const std::string& suffix) {
    // With the suffix ".parcial", "out/a.txt" gives "out/.a.txt.parcial", "/a.txt" gives
    // "/.a.txt.parcial" and "a.txt" gives ".a.txt.parcial". The root folder is turned into an
    // empty string so that the slash is not doubled.
    const std::string folder = folderOf(finalPath);
    const std::string staged = "." + nameOf(finalPath) + suffix;
    return finalPath.find('/') == std::string::npos ? staged
                                                    : (folder == "/" ? "" : folder) + "/" + staged;
}

OutputFile::OutputFile(std::string finalPath, OutputFileOptions options)
    : final_(std::move(finalPath)),
      name_(nameOf(final_)),
      folder_(folderOf(final_)),
      options_(std::move(options)) {
    // "out/" leaves an empty name, while "." and ".." would name folders; none of them can receive
    // a file.
    if (name_.empty() || name_ == "." || name_ == "..")
        throw EOutputFileError(
            withCapital(options_.what) + " " + quoted(final_) + " não tem nome de arquivo.",
            EINVAL);
    dirFd_ = openFolder(folder_, "a pasta");
    // Unnamed while it is written: nobody can open it, and a killed run leaves nothing.
    if (!options_.named) {
        // O_RDWR rather than write-only, so that the finished file can be read back through fd().
        fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        // These three errors are how a kernel or file system without O_TMPFILE answers; they lead
        // to the named copy below, and any other error is final.
        if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            // errno is saved before close can change it. The destructor does not run for a
            // constructor that throws, so the folder is closed by hand here.
            const int err = errno;
            ::close(dirFd_);
            dirFd_ = -1;
            raise("não foi possível criar o arquivo", err);
        }
    }
    if (fd_ < 0) {
        // A file system without unnamed files: a new hidden name that nothing held, never a link.
        const std::string staged = "." + name_ + options_.stagedSuffix;
        // O_EXCL makes an existing staged copy an error, so a leftover with this name blocks the
        // run until removeStaleStagedCopies has removed it.
        fd_ = ::openat(dirFd_, staged.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       0600);
        if (fd_ < 0) {
            const int err = errno;
            ::close(dirFd_);
            dirFd_ = -1;
            raise("não foi possível criar o arquivo", err);
        }
        staged_ = stagedPathFor(final_, options_.stagedSuffix);
        // Held while this run lives: a later run's start leaves a live run's copy alone.
        ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    // The umask may have taken bits away from the mode given at creation; this sets exactly 0600.
    if (::fchmod(fd_, 0600) != 0) {
        const int err = errno;
        discard();
        raise("não foi possível restringir o arquivo ao seu dono", err);
    }
    buffer_.reserve(kBuffer);
}

OutputFile::~OutputFile() {
    // discard closes fd_ and sets it to -1, so the close below acts only when discard was skipped
    // and publish did not close the file itself.
    if (!published_) discard();
    if (fd_ >= 0) ::close(fd_);
    if (dirFd_ >= 0) ::close(dirFd_);
}

void OutputFile::discard() noexcept {
    // The hidden name is removed only while it still leads to the file behind fd_, so a file that
    // took the name since is left alone. The comparison comes before the close, because an open
    // file's inode number cannot be reused. An unnamed file needs no unlink: the close frees it.
    if (!staged_.empty() && dirFd_ >= 0 && fd_ >= 0) {
        struct stat mine {
        }, named{};
        const std::string staged = "." + name_ + options_.stagedSuffix;
        if (::fstat(fd_, &mine) == 0 &&
            ::fstatat(dirFd_, staged.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
            ::unlinkat(dirFd_, staged.c_str(), 0);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// An err of 0 marks a broken rule of use rather than a system error, and then no system text is
// added to the message.
void OutputFile::raise(const std::string& what, int err) const {
    if (diskFullError(err))
        throw EOutputFileError("Disco cheio ao gravar " + options_.what + " " + final_ +
                                   ": libere espaço e repita (" + std::strerror(err) + ")",
                               err);
    throw EOutputFileError("Erro ao gravar " + options_.what + " " + final_ + ": " + what +
                               (err ? std::string(" (") + std::strerror(err) + ")" : std::string()),
                           err);
}

void OutputFile::setFailed(int err, const std::string& what) noexcept {
    // Later failures are often mere results of the first, so the first is the one reported.
    if (!failure_.empty()) return;
    try {
        // A non-empty failure_ is what failed() tests, so an empty `what` must be replaced by some
        // text or the failure would be lost.
        failure_ = what.empty() ? std::string("falha na gravação") : what;
    } catch (...) {
        // Copying the text can run out of memory, and this function must not throw; a single
        // character still marks the failure.
        failure_ = "?";
    }
    failureErr_ = err;
}

void OutputFile::throwIfFailed() const {
    if (failed()) raise(failure_, failureErr_);
}

// write may take fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left. An interrupted call is simply repeated.
bool OutputFile::flushBuffer() noexcept {
    const char* data = buffer_.data();
    std::size_t size = buffer_.size();
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            setFailed(errno, "falha na gravação");
            break;
        }
        // Without this, a write that takes nothing would keep the loop turning forever.
        if (n == 0) {
            setFailed(EIO, "falha na gravação");
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    // Emptied after a failure too: the kept failure makes append refuse further bytes, so the rest
    // would never be written.
    buffer_.clear();
    return !failed();
}

bool OutputFile::append(const void* data, std::size_t size) noexcept {
    if (failed()) return false;
    // Bytes added after finish would be neither synced nor part of the size it recorded, so they
    // are refused and count as a failure.
    if (fd_ < 0 || finished_) {
        setFailed(0, "o arquivo já foi concluído");
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    // With 60000 bytes waiting and 10000 more, 70000 exceeds 65536: the 60000 are written first
    // and the 10000 then start a fresh buffer.
    if (buffer_.size() + size > kBuffer && !flushBuffer()) return false;
    // Nothing is lost by assign: if any bytes were waiting, adding a piece this large passed the
    // limit and the flush above has emptied the buffer.
    if (size >= kBuffer) {
        buffer_.assign(bytes, size);
        return flushBuffer();
    }
    buffer_.append(bytes, size);
    return true;
}

void OutputFile::write(std::string_view bytes) {
    if (!append(bytes.data(), bytes.size())) throwIfFailed();
}

int OutputFile::streamWrite(void* closure, const unsigned char* data,
                            unsigned int length) noexcept {
    return static_cast<OutputFile*>(closure)->append(data, length) ? 0 : -1;
}

// The order matters: flush, then fsync, then fstat, so that the recorded size covers all the
// bytes. linkName and withdraw later compare against this identity. A second call after success
// does nothing, and after a failure it raises the same one again.
void OutputFile::finish() {
    if (!finished_ && !failed()) {
        if (fd_ < 0)
            setFailed(0, "o arquivo não está aberto");
        else if (flushBuffer() && ::fsync(fd_) != 0)
            setFailed(errno, "falha ao gravar no disco");
        struct stat st {};
        if (!failed() && fd_ >= 0 && ::fstat(fd_, &st) == 0) written_ = identityOf(st);
        finished_ = !failed();
    }
    throwIfFailed();
}

// Asks the system while the file is open; once publish has closed it, the answer is what finish
// recorded.
FileIdentity OutputFile::identity() const {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) return identityOf(st);
    return written_;
}

int OutputFile::syncFolder(int dirFd) {
    if (::fsync(dirFd) == 0) return 0;
    // A file system that has no sync for folders writes them as it goes.
    return errno == EINVAL ? 0 : errno;
}

// On false, errno holds the reason and publish turns it into a message, so no call that could
// change errno may come between a failure and its return.
bool OutputFile::linkName() {
    if (staged_.empty() && options_.replaces) {
        // Replacing needs a name to rename from: the unnamed file takes its hidden staged one.
        const std::string staged = "." + name_ + options_.stagedSuffix;
        // Linking a descriptor by an empty path can require a privilege that ordinary users lack;
        // the link through /proc/self/fd reaches the same file without it.
        if (::linkat(fd_, "", dirFd_, staged.c_str(), AT_EMPTY_PATH) != 0) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            if (::linkat(AT_FDCWD, self.c_str(), dirFd_, staged.c_str(), AT_SYMLINK_FOLLOW) != 0)
                return false;
        }
        // From here on the file has a hidden name, and discard removes it if a later step fails.
        staged_ = stagedPathFor(final_, options_.stagedSuffix);
    }
    if (staged_.empty()) {
        // The very file written takes the name; linkat never replaces what holds it.
        if (::linkat(fd_, "", dirFd_, name_.c_str(), AT_EMPTY_PATH) == 0) return true;
        // The name is taken, so the second way would fail as well; returning now keeps EEXIST for
        // publish.
        if (errno == EEXIST) return false;
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        return ::linkat(AT_FDCWD, self.c_str(), dirFd_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    // The staged name must still be the file written: only its owner (or root) can rename in a
    // folder that passed the folder rule, so nothing swaps it between this proof and the rename.
    const std::string staged = "." + name_ + options_.stagedSuffix;
    struct stat named {};
    if (::fstatat(dirFd_, staged.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISREG(named.st_mode) || named.st_dev != written_.device ||
        named.st_ino != written_.inode) {
        // No system call failed here; ESTALE is set by hand so that publish can tell a swapped
        // copy from other failures.
        errno = ESTALE;
        return false;
    }
    // renameat would replace a link as readily as a file, so anything there but a regular file is
    // refused first, with EEXIST as the signal to publish. When nothing holds the name, the rename
    // simply gives it.
    if (options_.replaces) {
        struct stat there {};
        if (::fstatat(dirFd_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(there.st_mode)) {
            errno = EEXIST;
            return false;
        }
        return ::renameat(dirFd_, staged.c_str(), dirFd_, name_.c_str()) == 0;
    }
    // The flag makes the kernel test for an existing name and rename in one step, which a separate
    // check beforehand could not do.
    if (::renameat2(dirFd_, staged.c_str(), dirFd_, name_.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL comes from a file system without the flag, ENOSYS from a kernel without the call;
    // other errors, EEXIST among them, are real answers.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name as well.
    if (::linkat(dirFd_, staged.c_str(), dirFd_, name_.c_str(), 0) != 0) return false;
    ::unlinkat(dirFd_, staged.c_str(), 0);
    return true;
}

// Must follow finish, which supplies the identity that linkName checks. The steps are name, folder
// sync, close; a repeated call after success does nothing.
void OutputFile::publish() {
    if (published_) return;
    throwIfFailed();
    if (!finished_) raise("o arquivo não foi concluído", 0);
    if (!linkName()) {
        // Saved before the messages are built, since the tests below all depend on it.
        const int err = errno;
        if (err == EEXIST && options_.replaces)
            throw EOutputFileError(withCapital(options_.what) + " " + final_ +
                                       " não é um arquivo comum (um link ou uma pasta): nada foi "
                                       "substituído.",
                                   err);
        if (err == EEXIST)
            throw EOutputFileError(withCapital(options_.what) + " " + final_ +
                                       " apareceu na pasta enquanto era gravado: nada foi "
                                       "substituído; repita a operação.",
                                   err);
        if (err == ESTALE)
            throw EOutputFileError("A cópia em gravação de " + options_.what + " " + final_ +
                                       " foi trocada por outra: nada foi publicado.",
                                   err);
        raise("falha ao dar o nome final ao arquivo", err);
    }
    // Set before the sync because withdraw does nothing unless published_ is true. The staged name
    // is gone by now, so clearing staged_ gives discard nothing to look for.
    published_ = true;
    staged_.clear();
    // Until its folder is synced the new name may not survive a crash.
    const int err = syncFolder(dirFd_);
    if (err != 0) {
        // A file that took another's place stays: it is whole, and the one it replaced is gone.
        if (!options_.replaces) withdraw();
        raise("falha ao gravar no disco a pasta do arquivo", err);
    }
    const int fd = fd_;
    // Cleared before the close: on Linux the descriptor is released even when close reports an
    // error, and closing it again in the destructor could hit a descriptor opened since.
    fd_ = -1;
    if (::close(fd) != 0) {
        // withdraw makes system calls of its own that would overwrite errno.
        const int closeErr = errno;
        if (!options_.replaces) withdraw();
        raise("falha ao fechar o arquivo", closeErr);
    }
}

// Device and inode must match what finish recorded, so a file that another program has since put
// under this name stays. The folder is synced to make the removal last, and an error in that is
// dropped.
void OutputFile::withdraw() noexcept {
    if (!published_) return;
    published_ = false;
    struct stat named {};
    if (::fstatat(dirFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == written_.device && named.st_ino == written_.inode) {
        ::unlinkat(dirFd_, name_.c_str(), 0);
        syncFolder(dirFd_);
    }
}

std::vector<std::string> removeStaleStagedCopies(const std::string& folder,
                                                 const std::string& stagedSuffix) {
    std::vector<std::string> removed;
    const std::string dirPath = folder.empty() ? std::string(".") : folder;
    const int dirFd = ::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return removed;
    // closedir also closes the descriptor given to fdopendir, so it gets a duplicate and dirFd
    // stays usable for the removals.
    DIR* dir = ::fdopendir(::dup(dirFd));
    if (!dir) {
        ::close(dirFd);
        return removed;
    }
    // Names are gathered first, so that removing files does not disturb the listing in progress.
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // The length test asks for at least one character between the dot and the suffix: with
        // ".parcial" (8), ".a.parcial" has 10, more than 9, and counts, while "..parcial" has 9
        // and does not.
        if (name.size() > stagedSuffix.size() + 1 && name[0] == '.' && name.ends_with(stagedSuffix))
            names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        // O_NONBLOCK keeps the open from waiting on a FIFO that bears such a name; the
        // regular-file test then passes it over.
        const int fd = ::openat(dirFd, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        // Only a regular file of this user, that no live run holds, and that is still the file
        // under that name once held.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
            ::unlinkat(dirFd, name.c_str(), 0) == 0)
            removed.push_back(folder.empty() ? name
                                             : folder + (folder.back() == '/' ? "" : "/") + name);
        ::close(fd);
    }
    // The removals are synced once for the whole folder rather than once for each file.
    if (!removed.empty()) ::fsync(dirFd);
    ::close(dirFd);
    return removed;
}

void appendToLog(const std::string& path, std::string_view bytes, const std::string& what) {
    const int dirFd = openFolder(folderOf(path), "a pasta");
    // O_APPEND puts each write at the current end of the log, even with several processes writing.
    // O_NONBLOCK makes a FIFO without a reader fail at once instead of waiting.
    const int fd = ::openat(
        dirFd, nameOf(path).c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    // Read before close can change it; it has a meaning only when fd is negative.
    const int openErr = errno;
    ::close(dirFd);
    if (fd < 0)
        throw EOutputFileError("Não é possível abrir " + what + " " + quoted(path) + " (" +
                                   std::strerror(openErr) + ").",
                               openErr);
    struct stat st {};
    // The first problem is noted here rather than thrown, so that every outcome passes through the
    // one close below.
    std::string problem;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        problem = " não é um arquivo comum";
    else if (st.st_uid != ::geteuid())
        problem = " pertence a outro usuário";
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)
        problem = " não pôde ser restrito ao seu dono";
    int err = 0;
    // A noted problem ends the loop, so nothing is written to a file that failed the tests. Short
    // writes go on from `done`.
    for (std::size_t done = 0; problem.empty() && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            problem = " não foi gravado";
        }
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // A failed close can be the first sign of a lost write, but it must not hide an earlier
    // problem.
    if (::close(fd) != 0 && problem.empty()) {
        err = errno;
        problem = " não foi gravado";
    }
    if (!problem.empty())
        throw EOutputFileError(withCapital(what) + " " + quoted(path) + problem +
                                   (err ? " (" + std::string(std::strerror(err)) + ")." : "."),
                               err);
}

namespace {

std::string temporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. Trailing slashes go, so "/var/tmp/" becomes "/var/tmp",
    // while "/" alone stays.
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Removes what a folder holds, never following a link, then the folder.
void removeFolderAt(int parentFd, const std::string& name) noexcept {
    // A link in the folder's place fails to open because of O_NOFOLLOW, and then nothing is
    // removed.
    const int fd =
        ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (DIR* dir = ::fdopendir(::dup(fd))) {
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(dir);
        // Each entry is tried as a file first, which removes a link itself and not its target;
        // EISDIR marks a folder, which is emptied by recursion. Errors are dropped, and the folder
        // stays if something in it could not be removed.
        for (const std::string& n : names)
            if (::unlinkat(fd, n.c_str(), 0) != 0 && errno == EISDIR) removeFolderAt(fd, n);
    }
    ::close(fd);
    ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

// The job folders of `prefix` in `tmpFd` that a killed job left: the user's own, not held.
void removeStaleJobFolders(int tmpFd, const std::string& prefix) noexcept {
    DIR* dir = ::fdopendir(::dup(tmpFd));
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // mkdtemp fills in exactly six characters, so with the prefix "job-" the name "job-Ab12Cd"
        // matches and "job-old-Ab12Cd", which belongs to a longer prefix, does not.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const int fd =
            ::openat(tmpFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // mkdtemp makes folders 0700, so one open to others is left alone. Getting the lock shows
        // that no live job holds the folder, and it is kept until the removal is over.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeFolderAt(tmpFd, name);
        ::close(fd);
    }
}

}  // namespace

JobFolder::JobFolder(const std::string& prefix) {
    const std::string tmp = temporaryFolder();
    const int tmpFd = openFolder(tmp, "a pasta temporária");
    // Done before this job's own folder exists, so the search cannot come upon it.
    removeStaleJobFolders(tmpFd, prefix);
    std::string name = tmp + "/" + prefix + "XXXXXX";
    // mkdtemp writes the unique part over the X's in place, which is why it gets the string's own
    // buffer; `name` is the real path afterwards.
    if (!::mkdtemp(name.data())) {
        const int err = errno;
        ::close(tmpFd);
        throw EOutputFileError("Não é possível criar uma pasta de trabalho em " + quoted(tmp) +
                                   " (" + std::strerror(err) + ").",
                               err);
    }
    path_ = name;
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Held while the job lives: another job's start leaves it alone.
    if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
    ::close(tmpFd);
}

// The folder is removed while fd_ still holds its lock, so another job starting meanwhile does not
// begin to remove it too; the lock goes with the close at the end.
JobFolder::~JobFolder() {
    const std::string parent = folderOf(path_);
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd >= 0) {
        removeFolderAt(parentFd, nameOf(path_));
        ::close(parentFd);
    }
    if (fd_ >= 0) ::close(fd_);
}

// lstat looks at the name itself, so a link never matches. The size in `identity` is not compared:
// a file that has grown since is still the same file.
bool removeIfSameFile(const std::string& path, const FileIdentity& identity) noexcept {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_dev) != identity.device ||
        static_cast<std::uintmax_t>(st.st_ino) != identity.inode)
        return false;
    return ::unlink(path.c_str()) == 0;
}

}  // namespace zv
