#include "platform/db/run_lock.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

struct Held {
    int fd = -1;
    int count = 0;
};

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

// Lock file path -> the descriptor holding its lock in this process.
std::map<std::string, Held>& registry() {
    static std::map<std::string, Held> r;
    return r;
}

}  // namespace

std::unique_ptr<DatabaseRunLock> DatabaseRunLock::tryAcquire(sqlite3* db, const std::string& name) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    const std::string key =
        file && *file ? std::string(file) + "-" + name + ".lock" : "memory:" + name;
    std::lock_guard<std::mutex> guard(registryMutex());
    Held& h = registry()[key];
    if (h.count > 0) {
        ++h.count;
        return std::unique_ptr<DatabaseRunLock>(new DatabaseRunLock(key));
    }
    if (key.starts_with("memory:")) {
        h.count = 1;
        return std::unique_ptr<DatabaseRunLock>(new DatabaseRunLock(key));
    }
    const int fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int err = errno;
        registry().erase(key);
        throw EInOutError("Não foi possível criar o arquivo de trava " + key + " (" +
                          std::strerror(err) + ")");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        registry().erase(key);
        if (err == EWOULDBLOCK) return nullptr;
        throw EInOutError("Não foi possível travar " + key + " (" + std::strerror(err) + ")");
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
