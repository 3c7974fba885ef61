/*
 * Takes and drops a one-byte write lock on a database file, so that one process at a time holds a
 * given name, and counts nested holders within the process. tryAcquire identifies the file by
 * device and inode, then either joins an entry already in the registry or asks the kernel for the
 * lock. The destructor undoes one acquisition, and the last one closes the descriptor. A mutex
 * guards the registry from lookup to change of count.
 */
#include "platform/db/run_lock.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

struct Held {
    // Stays -1 for an in-memory database, which tells the destructor that there is no descriptor
    // to close.
    int fd = -1;
    int count = 0;
};

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

// "dev:inode:name" of the database -> the descriptor holding its lock in this process.
std::map<std::string, Held>& registry() {
    static std::map<std::string, Held> r;
    return r;
}

// The byte a name locks: far above SQLite's own lock bytes (at 1 GiB) and any real database size.
off_t lockOffset(const std::string& name) {
    // The low 20 bits of the hash pick the byte, so offsets run from 2^62 to 2^62 + 1048575 and
    // fit a signed 64-bit value. Processes exclude each other only if they compute the same byte
    // for a name.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<off_t>((std::int64_t{1} << 62) + (h & 0xFFFFF));
}

}  // namespace

std::unique_ptr<DatabaseRunLock> DatabaseRunLock::tryAcquire(sqlite3* db, const std::string& name) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!file || !*file) {
        std::lock_guard<std::mutex> guard(registryMutex());
        const std::string key = "memory:" + name;
        ++registry()[key].count;
        return std::unique_ptr<DatabaseRunLock>(new DatabaseRunLock(key));
    }
    // An open file description of its own: closing it drops only this lock, never SQLite's.
    const int fd = ::open(file, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int err = errno;
        throw EInOutError("Não foi possível abrir " + std::string(file) + " para a trava " + name +
                          " (" + std::strerror(err) + ")");
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw EInOutError("Não foi possível ler " + std::string(file) + " (" + std::strerror(err) +
                          ")");
    }
    const std::string key =
        std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + name;
    std::lock_guard<std::mutex> guard(registryMutex());
    Held& h = registry()[key];
    // Locks of separate open file descriptions conflict even within one process, so a nested
    // holder must join the count and not try the lock on its new descriptor.
    if (h.count > 0) {
        ::close(fd);
        ++h.count;
        return std::unique_ptr<DatabaseRunLock>(new DatabaseRunLock(key));
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = lockOffset(name);
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        const int err = errno;
        ::close(fd);
        // The lookup above inserted an entry with count 0, which must not outlive the failed
        // attempt.
        registry().erase(key);
        if (err == EAGAIN || err == EACCES) return nullptr;
        throw EInOutError("Não foi possível travar " + std::string(file) + " para " + name + " (" +
                          std::strerror(err) + ")");
    }
    h.fd = fd;
    h.count = 1;
    return std::unique_ptr<DatabaseRunLock>(new DatabaseRunLock(key));
}

DatabaseRunLock::~DatabaseRunLock() {
    std::lock_guard<std::mutex> guard(registryMutex());
    auto it = registry().find(key_);
    if (it == registry().end()) return;
    if (--it->second.count > 0) return;
    if (it->second.fd >= 0) ::close(it->second.fd);  // closing drops the lock
    registry().erase(it);
}

}  // namespace zv
