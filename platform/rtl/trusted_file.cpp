/*
 * Opens a path once, then judges the file through that descriptor, so a name replaced meanwhile
 * cannot change which file is checked. openChecked settles type, owner and size and fills a
 * TrustedFile, and refuseWritable then judges the mode bits recorded there. openTrustedFile runs
 * both and hands over the descriptor, while readTrustedFile reads the bytes in between, because
 * they may decide how strict the mode must be. Refusals leave through refuse as ETrustedFileError,
 * with an error number or 0 for a broken rule.
 */
#include "platform/rtl/trusted_file.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/rtl/fd.h"

namespace zv {

ETrustedFileError::~ETrustedFileError() = default;

namespace {

// The mask leaves at most four octal digits, so the text fits the buffer: 0100640 gives "640".
std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%o", mode & 07777);
    return text;
}

// Only a leading ASCII letter changes; a name starting with a multi-byte character stays as it is.
std::string capital(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "é uma pasta";
    if (S_ISFIFO(mode)) return "é um FIFO";
    if (S_ISSOCK(mode)) return "é um soquete";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "é um dispositivo";
    return "é de outro tipo";
}

[[noreturn]] void refuse(const std::string& what, const std::string& path,
                         const std::string& reason, int err) {
    throw ETrustedFileError(capital(what) + " \"" + path + "\" " + reason, err);
}

}  // namespace

// Any group or other bit refuses, even execute alone: 0640 & 077 is 040, while 0600 gives 0. It
// relies on the path and mode that openChecked stored.
void TrustedFile::requirePrivate(const std::string& what) const {
    if ((mode & 077) != 0)
        refuse(what, path,
               "guarda segredos e pode ser lido por outros usuários (modo " + octal(mode) +
                   "): ajuste com chmod 600 \"" + path + "\"",
               0);
}

namespace {

// The file opened and proved a regular file of the user or root within the size bound; `file`
// takes what its status tells.
Fd openChecked(const std::string& path, const TrustedFileOptions& options, TrustedFile& file) {
    const std::string& what = options.what;
    // Without blocking: a FIFO or a device under the name is refused, never waited on.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // errno is saved first, since building the message can overwrite it.
        const int err = errno;
        if (err == ENOENT) refuse(what, path, "não existe", err);
        // O_NOFOLLOW makes open fail this way when the last part of the path is a link.
        if (err == ELOOP)
            refuse(what, path,
                   "é um link simbólico, e o sistema não segue links nos arquivos em que confia: "
                   "indique o próprio arquivo",
                   err);
        refuse(what, path, std::string("não pode ser aberto: ") + std::strerror(err), err);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        const int err = errno;
        refuse(what, path, std::string("não pode ser lido: ") + std::strerror(err), err);
    }
    if (!S_ISREG(st.st_mode))
        refuse(what, path, "não é um arquivo comum (" + kindOf(st.st_mode) + ")", 0);
    file.path = path;
    file.mode = st.st_mode & 07777;
    file.owner = st.st_uid;
    file.identity = {static_cast<std::uintmax_t>(st.st_dev), static_cast<std::uintmax_t>(st.st_ino),
                     static_cast<std::intmax_t>(st.st_size)};
    // The effective user counts, the one whose rights the open itself used.
    const uid_t self = ::geteuid();
    if (st.st_uid != self && st.st_uid != 0)
        refuse(what, path,
               "pertence a outro usuário (uid " + std::to_string(st.st_uid) +
                   "), e o sistema só confia em arquivos do próprio usuário ou do root: passe-o "
                   "para você com chown " +
                   std::to_string(self) + " \"" + path + "\"",
               0);
    // A file of exactly maxBytes passes.
    if (static_cast<std::uintmax_t>(st.st_size) > options.maxBytes)
        refuse(what, path,
               "tem " + std::to_string(st.st_size) + " bytes, mais que os " +
                   std::to_string(options.maxBytes) + " que um arquivo assim pode ter",
               EFBIG);
    return fd;
}

// Refuses a file other users can change (`secret`: one they must not read either).
void refuseWritable(const TrustedFile& file, const std::string& what, bool secret) {
    // Group or other write refuses. The suggested mode only drops those bits, 0664 becoming 0644,
    // unless the file is secret, which gets 600.
    if ((file.mode & 022) != 0)
        refuse(what, file.path,
               "pode ser alterado por outros usuários (modo " + octal(file.mode) +
                   "): ajuste com chmod " + octal(secret ? 0600 : file.mode & ~022u) + " \"" +
                   file.path + "\"",
               0);
    if (secret) file.requirePrivate(what);
}

}  // namespace

Fd openTrustedFile(const std::string& path, const TrustedFileOptions& options) {
    TrustedFile file;
    Fd fd = openChecked(path, options, file);
    // secretWhen is not consulted here, since no bytes have been read to give it.
    refuseWritable(file, options.what, options.secret);
    return fd;
}

TrustedFile readTrustedFile(const std::string& path, const TrustedFileOptions& options) {
    const std::string& what = options.what;
    TrustedFile file;
    const Fd fd = openChecked(path, options, file);
    // The bound holds even when the file grows while it is read.
    file.bytes.resize(options.maxBytes + 1);
    std::size_t held = 0;
    // A read may return less than asked, so it repeats until end of file or a full buffer.
    while (held < file.bytes.size()) {
        const ssize_t got = fd.read(file.bytes.data() + held, file.bytes.size() - held);
        if (got < 0) {
            const int err = errno;
            refuse(what, path, std::string("não pode ser lido: ") + std::strerror(err), err);
        }
        if (got == 0) break;
        held += static_cast<std::size_t>(got);
    }
    // The buffer has one byte beyond the bound, and filling it proves the file too long.
    if (held > options.maxBytes)
        refuse(what, path,
               "tem mais que os " + std::to_string(options.maxBytes) +
                   " bytes que um arquivo assim pode ter",
               EFBIG);
    // Trimmed before secretWhen runs, so it sees the file's bytes without the unused zeros of the
    // buffer.
    file.bytes.resize(held);
    // With `secret` set the callback is not called, and an unset callback counts as no.
    refuseWritable(file, what,
                   options.secret || (options.secretWhen && options.secretWhen(file.bytes)));
    return file;
}

void keepSecretsOutOfDumps() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace zv
