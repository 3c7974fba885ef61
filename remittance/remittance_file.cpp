#include "remittance/remittance_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "include/zorvafin/remittance_marker.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/output_file.h"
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

bool diskFull(int err) {
    return diskFullError(err);
}

// The output file, its folder's sync handed to the StagedFile that owns it.
class StagedFile::Door : public OutputFile {
  public:
    Door(StagedFile& owner, std::string finalPath)
        : OutputFile(std::move(finalPath), options()), owner_(owner) {}

  protected:
    int syncFolder(int dirFd) override { return owner_.syncFolder(dirFd); }

  private:
    static OutputFileOptions options() {
        OutputFileOptions o;
        o.what = "o arquivo de remessa";
        o.stagedSuffix = kStagedSuffix;
        return o;
    }
    StagedFile& owner_;
};

std::string StagedFile::stagedPathFor(const std::string& finalPath) {
    return OutputFile::stagedPathFor(finalPath, kStagedSuffix);
}

namespace {

std::string folderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

// The door's failure as the run's: a missing folder says what to mend.
[[noreturn]] void raiseAsWriteError(const EOutputFileError& e, const std::string& finalPath) {
    if (e.error() == ENOENT) {
        const std::string folder = folderOf(finalPath);
        std::error_code ec;
        if (!std::filesystem::exists(folder, ec))
            throw FileWriteError("A pasta de remessa " + folder +
                                 " não existe: crie-a ou corrija o diretório do arquivo de remessa"
                                 " da conta pagadora.");
    }
    throw FileWriteError(e.Message());
}

}  // namespace

StagedFile::StagedFile(std::string finalPath, CodePage cp) : final_(std::move(finalPath)), cp_(cp) {
    try {
        out_ = std::make_unique<Door>(*this, final_);
    } catch (const EOutputFileError& e) {
        raiseAsWriteError(e, final_);
    }
}

StagedFile::~StagedFile() = default;

const std::string& StagedFile::stagedPath() const {
    return out_->stagedPath();
}

int StagedFile::fd() const {
    return out_->fd();
}

std::string StagedFile::identity() const {
    return out_->identity().text();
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
    if (!out_->append(data, size)) fail("falha na gravação", out_->error());
}

void StagedFile::writeLine(std::string_view utf8) {
    ++lines_;
    // ASCII is the same in every code page: the line goes to the file as it is.
    if (cp_ == CodePage::Utf8 || plainAscii(utf8)) {
        writeBytes(utf8.data(), utf8.size());
        writeBytes("\r\n", 2);
        return;
    }
    int64_t bad = 0;
    auto bytes = encodeLine(utf8, cp_, &bad);
    if (!bytes)
        fail("a linha " + std::to_string(lines_) + " tem na posição " + std::to_string(bad) +
                 " um caractere que a página de código do arquivo não representa",
             0);
    bytes->append("\r\n");
    writeBytes(bytes->data(), bytes->size());
}

void StagedFile::finish() {
    if (out_->failed()) fail("falha na gravação", out_->error());
    try {
        out_->finish();
    } catch (const EOutputFileError& e) {
        fail("falha ao gravar no disco", e.error());
    }
}

int StagedFile::syncFolder(int dirFd) {
    if (::fsync(dirFd) == 0) return 0;
    // A file system that has no sync for folders writes them as it goes.
    return errno == EINVAL ? 0 : errno;
}

void StagedFile::publish() {
    try {
        out_->publish();
    } catch (const EOutputFileError& e) {
        if (e.error() == EEXIST)
            throw FileWriteError("O arquivo " + final_ +
                                 " apareceu na pasta enquanto a remessa era gravada: nada foi "
                                 "substituído; gere a remessa de novo.");
        throw FileWriteError(e.Message());
    }
}

void StagedFile::withdraw() {
    out_->withdraw();
}

void checkRemittanceFolder(const std::string& folder) {
    if (folder.empty()) return;
    try {
        checkOutputFolder(folder, "a pasta de remessa");
    } catch (const EOutputFileError& e) {
        if (e.error() == ENOENT) return;
        throw FileWriteError(e.Message());
    }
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
