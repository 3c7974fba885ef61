// Makes one call of each kind the fault shim can fail on files under the folder it is given, and
// prints how each went: "<call> ok" or "<call> <errno>".
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static void report(const char* call, int rc) {
    printf("%s %s\n", call, rc < 0 ? strerrorname_np(errno) : "ok");
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    char a[4096], b[4096], c[4096];
    snprintf(a, sizeof a, "%s/a", argv[1]);
    snprintf(b, sizeof b, "%s/b", argv[1]);
    snprintf(c, sizeof c, "%s/c", argv[1]);
    const int fd = open(a, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 3;
    report("write", (int)write(fd, "one", 3));
    report("write", (int)write(fd, "two", 3));
    report("fsync", fsync(fd));
    report("close", close(fd));
    report("close-again", close(fd));  // EBADF: a failed close has closed it all the same
    report("rename", rename(a, b));
    report("linkat", linkat(AT_FDCWD, b, AT_FDCWD, a, 0));
    report("renameat2", renameat2(AT_FDCWD, a, AT_FDCWD, c, RENAME_NOREPLACE));
    return 0;
}
