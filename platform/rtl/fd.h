#pragma once
// A file descriptor closed when it goes, and a read that goes on past a signal.

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace zv {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    int get() const { return fd_; }
    // Bytes read into [data, data + size), 0 at the end, -1 on an error (errno names it); a read
    // cut short by a signal before any byte is made again.
    ssize_t read(char* data, std::size_t size) const {
        for (;;) {
            const ssize_t got = ::read(fd_, data, size);
            if (got >= 0 || errno != EINTR) return got;
        }
    }

  private:
    int fd_;
};

}  // namespace zv
