// A preloaded library that makes one kind of file call fail, as a full disk, a failing device, a
// quota or a read-only mount would, or kills the process at that call. It is driven by the
// environment (tests/support/fault_run.h builds it):
//
//   ZV_FAULT_CALL    write | fsync | close | rename | linkat | renameat2, or all: every kind
//                    is counted and none fails
//                    write: write, pwrite, pwrite64, writev; fsync: fsync, fdatasync;
//                    rename: rename, renameat
//   ZV_FAULT_AT      the call, counted from 1 among the matching ones, that fails first;
//                    0 or unset: nothing fails, the matching calls are only counted
//   ZV_FAULT_ERRNO   ENOSPC | EIO | EDQUOT | EROFS, or KILL: SIGKILL before the call is made
//   ZV_FAULT_REPEAT  once: only that call fails; otherwise every matching call from it on fails
//                    (a disk that is full stays full)
//   ZV_FAULT_PATH    only calls on a path that contains this text match (the descriptor's own
//                    path for write, fsync and close; either name for rename; the new name for
//                    linkat); write and close match regular files only, fsync folders too
//   ZV_FAULT_LOG     a file that gets "fault <call> <n> <errno> <path>" for each failed call and,
//                    at exit, "count <call> <n>": how many calls matched
//
// A failed close still closes the descriptor, as the kernel's does.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum { kNone, kWrite, kFsync, kClose, kRename, kLinkat, kRenameat2, kAll };

static const char* const kNames[] = {"",       "write",  "fsync",    "close",
                                     "rename", "linkat", "renameat2"};

static int plan_call = -1;  // -1: not read yet
static long plan_at;
static int plan_errno;
static int plan_kill;
static int plan_once;
static const char* plan_path;
static const char* plan_log;
static atomic_long seen[kAll];

static void read_plan(void) {
    if (plan_call >= 0) return;
    const char* call = getenv("ZV_FAULT_CALL");
    int kind = kNone;
    for (int i = kWrite; call && i <= kRenameat2; ++i)
        if (strcmp(call, kNames[i]) == 0) kind = i;
    if (call && strcmp(call, "all") == 0) kind = kAll;
    const char* at = getenv("ZV_FAULT_AT");
    plan_at = at ? atol(at) : 0;
    const char* err = getenv("ZV_FAULT_ERRNO");
    plan_errno = EIO;
    if (err) {
        if (strcmp(err, "ENOSPC") == 0) plan_errno = ENOSPC;
        if (strcmp(err, "EDQUOT") == 0) plan_errno = EDQUOT;
        if (strcmp(err, "EROFS") == 0) plan_errno = EROFS;
        if (strcmp(err, "KILL") == 0) plan_kill = 1;
    }
    const char* repeat = getenv("ZV_FAULT_REPEAT");
    plan_once = repeat && strcmp(repeat, "once") == 0;
    plan_path = getenv("ZV_FAULT_PATH");
    if (plan_path && !*plan_path) plan_path = NULL;
    plan_log = getenv("ZV_FAULT_LOG");
    plan_call = kind;
}

// The log is written with the raw system calls, so that it is never counted or failed itself.
static void log_line(const char* text) {
    if (!plan_log) return;
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, plan_log,
                                O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    syscall(SYS_write, fd, text, strlen(text));
    syscall(SYS_close, fd);
}

static const char* errno_name(void) {
    if (plan_kill) return "KILL";
    switch (plan_errno) {
        case ENOSPC:
            return "ENOSPC";
        case EDQUOT:
            return "EDQUOT";
        case EROFS:
            return "EROFS";
        default:
            return "EIO";
    }
}

static int fd_path(int fd, char* out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    if (n < 0) return -1;
    out[n] = 0;
    return 0;
}

// A name as seen from dirfd, made whole.
static void at_path(int dirfd, const char* name, char* out, size_t size) {
    out[0] = 0;
    if (!name) return;
    if (name[0] == '/' || dirfd == AT_FDCWD) {
        if (name[0] != '/' && getcwd(out, size) != NULL) {
            strncat(out, "/", size - strlen(out) - 1);
            strncat(out, name, size - strlen(out) - 1);
        } else {
            snprintf(out, size, "%s", name);
        }
        return;
    }
    if (fd_path(dirfd, out, size) != 0) out[0] = 0;
    strncat(out, "/", size - strlen(out) - 1);
    strncat(out, name, size - strlen(out) - 1);
}

static int path_matches(const char* path) {
    return !plan_path || (path && strstr(path, plan_path) != NULL);
}

// A folder's fsync counts with the files': publishing a file syncs its folder.
static int regular_fd_matches(int kind, int fd, char* path, size_t size) {
    struct stat st;
    if (syscall(SYS_fstat, fd, &st) != 0) return 0;
    if (!S_ISREG(st.st_mode) && !(kind == kFsync && S_ISDIR(st.st_mode))) return 0;
    if (fd_path(fd, path, size) != 0) path[0] = 0;
    return path_matches(path);
}

// Counts a matching call; nonzero when it is to fail (errno set). A killing plan does not return.
static int counts(int kind) {
    return plan_call == kind || plan_call == kAll;
}

static int should_fail(int kind, const char* path) {
    if (!counts(kind)) return 0;
    const long n = atomic_fetch_add(&seen[kind], 1) + 1;
    if (plan_call == kAll || plan_at <= 0 || n < plan_at || (plan_once && n != plan_at)) return 0;
    char line[PATH_MAX + 96];
    snprintf(line, sizeof line, "fault %s %ld %s %s\n", kNames[kind], n, errno_name(),
             path ? path : "");
    log_line(line);
    if (plan_kill) {
        syscall(SYS_kill, getpid(), SIGKILL);
        for (;;) pause();
    }
    return 1;
}

static int check_fd(int kind, int fd) {
    read_plan();
    if (!counts(kind)) return 0;
    char path[PATH_MAX];
    if (!regular_fd_matches(kind, fd, path, sizeof path)) return 0;
    return should_fail(kind, path);
}

__attribute__((destructor)) static void report_count(void) {
    read_plan();
    for (int kind = kWrite; kind <= kRenameat2; ++kind) {
        if (!counts(kind)) continue;
        char line[96];
        snprintf(line, sizeof line, "count %s %ld\n", kNames[kind], atomic_load(&seen[kind]));
        log_line(line);
    }
}

// The next definition of the call: the C library's, or a sanitizer's in front of it.
#define REAL(name)                        \
    static __typeof__(&name) real_##name; \
    if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

ssize_t write(int fd, const void* buf, size_t count) {
    REAL(write);
    if (check_fd(kWrite, fd)) {
        errno = plan_errno;
        return -1;
    }
    return real_write(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    REAL(pwrite);
    if (check_fd(kWrite, fd)) {
        errno = plan_errno;
        return -1;
    }
    return real_pwrite(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    REAL(pwrite64);
    if (check_fd(kWrite, fd)) {
        errno = plan_errno;
        return -1;
    }
    return real_pwrite64(fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int iovcnt) {
    REAL(writev);
    if (check_fd(kWrite, fd)) {
        errno = plan_errno;
        return -1;
    }
    return real_writev(fd, iov, iovcnt);
}

int fsync(int fd) {
    REAL(fsync);
    if (check_fd(kFsync, fd)) {
        errno = plan_errno;
        return -1;
    }
    return real_fsync(fd);
}

int fdatasync(int fd) {
    REAL(fdatasync);
    if (check_fd(kFsync, fd)) {
        errno = plan_errno;
        return -1;
    }
    return real_fdatasync(fd);
}

int close(int fd) {
    REAL(close);
    if (check_fd(kClose, fd)) {
        real_close(fd);
        errno = plan_errno;
        return -1;
    }
    return real_close(fd);
}

static int rename_fails(int kind, int olddir, const char* oldpath, int newdir,
                        const char* newpath) {
    read_plan();
    if (!counts(kind)) return 0;
    char from[PATH_MAX], to[PATH_MAX];
    at_path(olddir, oldpath, from, sizeof from);
    at_path(newdir, newpath, to, sizeof to);
    if (!path_matches(from) && !path_matches(to)) return 0;
    return should_fail(kind, to);
}

int rename(const char* oldpath, const char* newpath) {
    REAL(rename);
    if (rename_fails(kRename, AT_FDCWD, oldpath, AT_FDCWD, newpath)) {
        errno = plan_errno;
        return -1;
    }
    return real_rename(oldpath, newpath);
}

int renameat(int olddir, const char* oldpath, int newdir, const char* newpath) {
    REAL(renameat);
    if (rename_fails(kRename, olddir, oldpath, newdir, newpath)) {
        errno = plan_errno;
        return -1;
    }
    return real_renameat(olddir, oldpath, newdir, newpath);
}

int renameat2(int olddir, const char* oldpath, int newdir, const char* newpath,
              unsigned int flags) {
    REAL(renameat2);
    if (rename_fails(kRenameat2, olddir, oldpath, newdir, newpath)) {
        errno = plan_errno;
        return -1;
    }
    if (!real_renameat2)
        return (int)syscall(SYS_renameat2, olddir, oldpath, newdir, newpath, flags);
    return real_renameat2(olddir, oldpath, newdir, newpath, flags);
}

int linkat(int olddir, const char* oldpath, int newdir, const char* newpath, int flags) {
    REAL(linkat);
    read_plan();
    if (counts(kLinkat)) {
        char to[PATH_MAX];
        at_path(newdir, newpath, to, sizeof to);
        if (path_matches(to) && should_fail(kLinkat, to)) {
            errno = plan_errno;
            return -1;
        }
    }
    return real_linkat(olddir, oldpath, newdir, newpath, flags);
}
