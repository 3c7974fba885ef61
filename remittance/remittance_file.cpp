#include "remittance/remittance_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "include/zorvafin/remittance_marker.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/utf8.h"
#include "remittance/field_filling.h"

namespace zv::remessa {

namespace {

int byteFor(char32_t cp, CodePage page) {
    if (page == CodePage::Latin1) return cp <= 0xFF ? static_cast<int>(cp) : -1;
    return cp1252Byte(cp);
}

}  // namespace

FileWriteError::~FileWriteError() = default;
LineSink::~LineSink() = default;

std::optional<CodePage> codePageByName(std::string_view name) {
    const std::string n = upperAscii(name);
    if (n.empty() || n == "1252" || n == "WINDOWS-1252" || n == "CP1252")
        return CodePage::Windows1252;
    if (n == "ISO-8859-1" || n == "LATIN1" || n == "28591") return CodePage::Latin1;
    if (n == "UTF-8" || n == "UTF8" || n == "65001") return CodePage::Utf8;
    return std::nullopt;
}

namespace {

bool plainAscii(std::string_view s) {
    // Eight bytes at a time: a whole line is looked at with no branch per character.
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<std::string> encodeLine(std::string_view s, CodePage page, int64_t* badChar) {
    // ASCII is the same in every code page, and most lines hold nothing else.
    if (page == CodePage::Utf8 || plainAscii(s)) {
        std::string out;
        out.reserve(s.size() + 2);  // room for the line end the file adds
        out.assign(s);
        return out;
    }
    std::string out;
    out.reserve(s.size());
    int64_t charNo = 0;
    for (size_t pos = 0; pos < s.size();) {
        ++charNo;
        // A malformed sequence decodes as U+FFFD, which neither page holds.
        const int b = byteFor(utf8::next(s, pos), page);
        if (b < 0) {
            if (badChar) *badChar = charNo;
            return std::nullopt;
        }
        out += static_cast<char>(b);
    }
    return out;
}

std::string decodeLine(std::string_view bytes, CodePage page) {
    if (page == CodePage::Utf8 || plainAscii(bytes)) return std::string(bytes);
    if (page == CodePage::Windows1252) return cp1252ToUtf8(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) utf8::append(out, static_cast<unsigned char>(ch));
    return out;
}

RemittanceFile::RemittanceFile(std::string path, CodePage cp) : path_(std::move(path)), cp_(cp) {
    // Bank and payer data: readable by its owner only.
    const int fd =
        ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && !(file_ = ::fdopen(fd, "wb"))) ::close(fd);
    if (!file_) fail("não foi possível criar o arquivo");
}

RemittanceFile::~RemittanceFile() {
    if (file_) std::fclose(file_);
}

void RemittanceFile::fail(const std::string& what) {
    const int err = errno;
    throw FileWriteError("Erro ao gravar o arquivo de remessa " + path_ + ": " + what +
                         (err ? std::string(" (") + std::strerror(err) + ")" : std::string()));
}

void RemittanceFile::writeLine(std::string_view utf8) {
    ++lines_;
    if (!file_) fail("o arquivo não está aberto");
    int64_t bad = 0;
    auto bytes = encodeLine(utf8, cp_, &bad);
    if (!bytes) {
        errno = 0;
        fail("a linha " + std::to_string(lines_) + " tem na posição " + std::to_string(bad) +
             " um caractere que a página de código do arquivo não representa");
    }
    bytes->append("\r\n");
    errno = 0;
    if (std::fwrite(bytes->data(), 1, bytes->size(), file_) != bytes->size())
        fail("falha na linha " + std::to_string(lines_));
}

void RemittanceFile::close() {
    if (!file_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    errno = 0;
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!flushed || !closed) fail("falha ao fechar o arquivo");
}

bool diskFull(int err) {
    return err == ENOSPC || err == EFBIG || err == EDQUOT;
}

namespace {

constexpr size_t kStagedBuffer = 1 << 16;

std::string folderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

}  // namespace

std::string StagedFile::stagedPathFor(const std::string& finalPath) {
    const std::filesystem::path p(finalPath);
    return (p.parent_path() / stagedNameFor(p.filename().string())).string();
}

StagedFile::StagedFile(std::string finalPath, CodePage cp)
    : final_(std::move(finalPath)), staged_(stagedPathFor(final_)), cp_(cp) {
    // A new file readable by its owner only; whatever holds the name already stays as it is.
    fd_ = ::open(staged_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        const int err = errno;
        std::error_code ec;
        const std::string folder = folderOf(final_);
        if (err == ENOENT && !std::filesystem::exists(folder, ec))
            throw FileWriteError("A pasta de remessa " + folder +
                                 " não existe: crie-a ou corrija o diretório do arquivo de remessa"
                                 " da conta pagadora.");
        fail("não foi possível criar o arquivo", err);
    }
    buffer_.reserve(kStagedBuffer);
}

StagedFile::~StagedFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!published_) ::unlink(staged_.c_str());
}

void StagedFile::fail(const std::string& what, int err) const {
    if (diskFull(err))
        throw FileWriteError("Disco cheio ao gravar o arquivo de remessa " + final_ +
                             ": libere espaço e gere a remessa de novo (" + std::strerror(err) +
                             ")");
    throw FileWriteError("Erro ao gravar o arquivo de remessa " + final_ + ": " + what +
                         (err ? std::string(" (") + std::strerror(err) + ")" : std::string()));
}

void StagedFile::writeBytes(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("falha na gravação", errno);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void StagedFile::flushBuffer() {
    if (buffer_.empty()) return;
    writeBytes(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void StagedFile::writeLine(std::string_view utf8) {
    ++lines_;
    if (fd_ < 0) fail("o arquivo não está aberto", 0);
    // ASCII is the same in every code page: the line goes to the buffer as it is.
    if (cp_ == CodePage::Utf8 || plainAscii(utf8)) {
        if (buffer_.size() + utf8.size() + 2 > kStagedBuffer) flushBuffer();
        if (utf8.size() + 2 < kStagedBuffer) {
            buffer_ += utf8;
            buffer_ += "\r\n";
            return;
        }
    }
    int64_t bad = 0;
    auto bytes = encodeLine(utf8, cp_, &bad);
    if (!bytes)
        fail("a linha " + std::to_string(lines_) + " tem na posição " + std::to_string(bad) +
                 " um caractere que a página de código do arquivo não representa",
             0);
    bytes->append("\r\n");
    if (buffer_.size() + bytes->size() > kStagedBuffer) flushBuffer();
    if (bytes->size() >= kStagedBuffer)
        writeBytes(bytes->data(), bytes->size());
    else
        buffer_ += *bytes;
}

void StagedFile::finish() {
    if (fd_ < 0) fail("o arquivo não está aberto", 0);
    flushBuffer();
    if (::fsync(fd_) != 0) fail("falha ao gravar no disco", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("falha ao fechar o arquivo", errno);
}

namespace {

// Gives `from` the name `to` unless something holds that name already (errno EEXIST then).
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name as well.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

int StagedFile::syncFolder(int dirFd) {
    if (::fsync(dirFd) == 0) return 0;
    // A file system that has no sync for folders writes them as it goes.
    return errno == EINVAL ? 0 : errno;
}

void StagedFile::publish() {
    if (fd_ >= 0) fail("o arquivo não foi concluído", 0);
    if (!renameNoReplace(staged_, final_)) {
        const int err = errno;
        if (err == EEXIST)
            throw FileWriteError("O arquivo " + final_ +
                                 " apareceu na pasta enquanto a remessa era gravada: nada foi "
                                 "substituído; gere a remessa de novo.");
        fail("falha ao dar o nome final ao arquivo", err);
    }
    published_ = true;
    // Until its folder is synced the new name may not survive a crash: a batch is never marked
    // sent on a name the disk may not keep.
    const int dir = ::open(folderOf(final_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int err = dir < 0 ? errno : syncFolder(dir);
    if (dir >= 0) ::close(dir);
    if (err != 0) {
        withdraw();
        fail("falha ao gravar no disco a pasta do arquivo", err);
    }
}

void StagedFile::withdraw() {
    if (published_) ::unlink(final_.c_str());
    published_ = false;
}

std::unique_ptr<FolderLock> FolderLock::tryAcquire(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return std::unique_ptr<FolderLock>(new FolderLock(-1, {}));
    const std::string path = (std::filesystem::path(folder) / kFolderLockName).string();
    // The holder removes the lock file as it lets go: a lock taken on a file that is no longer the
    // one under the name is let go and taken again.
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int err = errno;
            throw FileWriteError("Não foi possível criar a trava " + path +
                                 " da pasta de remessa (" + std::strerror(err) + ")");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK) return nullptr;
            throw FileWriteError("Não foi possível travar a pasta de remessa " + folder + " (" +
                                 std::strerror(err) + ")");
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return std::unique_ptr<FolderLock>(new FolderLock(fd, path));
        ::close(fd);
        if (attempt == 8) return nullptr;  // the name keeps changing hands: another run has it
    }
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());  // while held: whoever opened it meanwhile takes it again
    ::close(fd_);             // closing drops the lock
}

}  // namespace zv::remessa
