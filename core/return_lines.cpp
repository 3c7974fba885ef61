#include "core/return_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/rtl/cp1252.h"
#include "platform/rtl/fd.h"
#include "platform/rtl/utf8.h"

namespace zv {

EReturnFileError::~EReturnFileError() = default;
ReturnLineCheck::~ReturnLineCheck() = default;

std::string ReturnFile::where(int64_t lineNumber, int first, int last) const {
    std::string w = "Arquivo " + path + ", linha " + std::to_string(lineNumber);
    if (first > 0) {
        w += first == last || last == 0
                 ? ", posição " + std::to_string(first)
                 : ", posições " + std::to_string(first) + "-" + std::to_string(last);
    }
    return w;
}

void checkRecord(const ReturnFile& file, const std::string& text, size_t characters,
                 int64_t lineNumber, int recordLength, int typePosition,
                 std::string_view bodyTypes) {
    if (characters != static_cast<size_t>(recordLength))
        throw EReturnFileError(file.where(lineNumber) + ": tamanho " + std::to_string(characters) +
                               ", esperado " + std::to_string(recordLength) +
                               (file.utf8 ? " (arquivo em UTF-8)." : "."));
    const char type = recordType(file, text, typePosition);
    if (lineNumber == 1 && type != '0')
        throw EReturnFileError(file.where(1, typePosition, typePosition) +
                               ": o arquivo não começa com o header de arquivo (tipo 0).");
    if (lineNumber > 1 && bodyTypes.find(type) == std::string_view::npos) {
        const std::string shown = text.size() == characters
                                      ? text.substr(static_cast<size_t>(typePosition - 1), 1)
                                      : std::string(utf8::substr(text, typePosition - 1, 1));
        throw EReturnFileError(file.where(lineNumber, typePosition, typePosition) +
                               (type == '0' ? ": header de arquivo fora do lugar (tipo 0)."
                                            : ": tipo de registro '" + shown + "' inválido."));
    }
}

char recordType(const ReturnFile&, const std::string& text, int position) {
    const auto at = static_cast<size_t>(position - 1);
    const std::string_view c = utf8::substr(text, at, 1);
    return c.size() == 1 ? c[0] : '\x7f';
}

namespace {

// What the file system answered, told to the back office in its own language.
[[noreturn]] void refuseOpen(const std::string& path, int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            throw EFOpenError("Arquivo " + path + " não encontrado.");
        case EACCES:
        case EPERM:
            throw EFOpenError("Sem permissão para ler o arquivo " + path + ".");
        default:
            throw EFOpenError("Não foi possível abrir o arquivo " + path + " (" +
                              std::strerror(error) + ").");
    }
}

// Only a regular file holds a bank's records; anything else is named and left unread.
void refuseKind(const std::string& path, mode_t mode) {
    const char* kind = nullptr;
    if (S_ISREG(mode)) return;
    if (S_ISDIR(mode))
        kind = "é uma pasta";
    else if (S_ISFIFO(mode))
        kind = "é um pipe (fila FIFO)";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        kind = "é um dispositivo";
    else if (S_ISSOCK(mode))
        kind = "é um socket";
    else
        kind = "é um tipo de arquivo desconhecido";
    throw EFOpenError(path + " " + kind + ", não um arquivo comum: só um arquivo comum é lido.");
}

bool isAscii(std::string_view s) {
    // Eight bytes at a time: a bank file is ASCII but for a name or two.
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080u) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// A control byte (below 0x20, or DEL) anywhere in `s`; one pass without branches, as a record
// rarely has one.
bool hasControl(std::string_view s) {
    unsigned char any = 0;
    for (char c : s) any |= static_cast<unsigned char>(isControl(static_cast<unsigned char>(c)));
    return any != 0;
}

// The characters of UTF-8 bytes: those that start one.
size_t leadBytes(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string controlName(unsigned char c) {
    switch (c) {
        case 0x00:
            return "NUL";
        case 0x09:
            return "TAB";
        case 0x0D:
            return "CR";
        case 0x1A:
            return "fim de arquivo (0x1A)";
        case 0x7F:
            return "DEL";
        default: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", c);
            return hex;
        }
    }
}

enum class Encoding { Undecided, Utf8, Cp1252 };

}  // namespace

// The one reading of the file through `check`, each proved line appended to the file's buffer.
class ReturnFileReader {
  public:
    // `size`: the bytes the file promises, room made for the ends of its lines at once.
    ReturnFileReader(ReturnFile& file, int maxRecordLength, ReturnLineCheck& check, size_t size)
        : file_(file),
          maxCharacters_(static_cast<size_t>(maxRecordLength) + 2),
          maxBytes_(4 * maxCharacters_),
          check_(check),
          mostRecords_(check.mostRecords()) {
        pending_.reserve(maxBytes_);
        file_.ends_.reserve(size / static_cast<size_t>(maxRecordLength + 1) + 2);
    }

    void run(const Fd& fd) {
        check_.start();
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = fd.read(buffer, sizeof buffer);
            if (n < 0) throw EInOutError("Erro de leitura no arquivo " + file_.path + ".");
            if (n == 0) break;
            feed(buffer, static_cast<size_t>(n));
        }
        // The end-of-file mark is the file's last byte only.
        if (!pending_.empty() && pending_.back() == '\x1a') pending_.pop_back();
        if (!pending_.empty()) complete();
        if (records_ == 0)
            throw EReturnFileError(file_.where(1) + ": arquivo vazio, sem header de arquivo.");
        check_.end(file_, records_);
    }

  private:
    void feed(const char* data, size_t n) {
        for (size_t i = 0; i < n;) {
            const void* nl = std::memchr(data + i, '\n', n - i);
            const size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - data) : n;
            const std::string_view piece(data + i, end - i);
            // Anything after a blank line makes it one in the middle of the file.
            if (blank_ && (!piece.empty() || nl)) refuseBlank();
            pendingCharacters_ += isAscii(piece) ? piece.size() : leadBytes(piece);
            pending_.append(piece);
            // Checked per piece: at most one buffer more than a line can hold is ever kept.
            if (pendingCharacters_ > maxCharacters_ || pending_.size() > maxBytes_)
                throw EReturnFileError(file_.where(records_ + 1) + ": a linha passa de " +
                                       std::to_string(maxCharacters_ - 2) + " caracteres.");
            i = end;
            if (nl) {
                complete();
                ++i;
            }
        }
    }

    [[noreturn]] void refuseBlank() const {
        throw EReturnFileError(file_.where(records_ + 1) +
                               ": linha em branco antes do fim do arquivo.");
    }

    // The line gathered in `pending_`, proved and kept; `pending_` keeps its room for the next.
    void complete() {
        std::string& line = pending_;
        pendingCharacters_ = 0;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const int64_t number = records_ + 1;
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            line.erase(0, 3);
            encoding_ = Encoding::Utf8;
            file_.utf8 = true;
        }
        if (line.empty()) {
            // One blank line may close the file; a first line blank is no header at all.
            if (number == 1)
                throw EReturnFileError(file_.where(1) +
                                       ": linha em branco no lugar do header de arquivo.");
            blank_ = true;
            return;
        }
        size_t characters = line.size();
        if (!isAscii(line)) {
            file_.ascii = false;
            if (encoding_ == Encoding::Undecided) {
                // A Windows-1252 text is almost never valid UTF-8.
                encoding_ = utf8::isValid(line) ? Encoding::Utf8 : Encoding::Cp1252;
                file_.utf8 = encoding_ == Encoding::Utf8;
            }
            if (encoding_ == Encoding::Utf8) {
                if (!utf8::isValid(line))
                    throw EReturnFileError(file_.where(number) +
                                           ": bytes que não formam UTF-8 num arquivo em UTF-8.");
                characters = utf8::length(line);
            } else {
                line = cp1252ToUtf8(line);
            }
        }
        if (hasControl(line)) refuseControl(line, number);
        if (number > mostRecords_)
            throw EReturnFileError(file_.where(number) + ": o arquivo passa de " +
                                   std::to_string(mostRecords_) +
                                   " registros, o mais que o seu leiaute conta.");
        check_.line(file_, line, characters, number);
        records_ = number;
        if (file_.ends_.size() % ReturnFile::kBlockLines == 0) {
            // Room for a block of the longest lines; only what the lines take is written.
            file_.blocks_.emplace_back(ReturnFile::kBlockLines * maxBytes_);
            file_.used_ = 0;
        }
        std::memcpy(file_.blocks_.back().data() + file_.used_, line.data(), line.size());
        file_.used_ += line.size();
        file_.ends_.push_back(static_cast<uint32_t>(file_.used_));
        line.clear();
    }

    // The first control character of `line`, named with its place.
    [[noreturn]] void refuseControl(const std::string& line, int64_t number) const {
        for (size_t b = 0, c = 0; b < line.size(); ++b) {
            const auto u = static_cast<unsigned char>(line[b]);
            if ((u & 0xC0) != 0x80) ++c;
            if (isControl(u)) {
                const int at = static_cast<int>(c);
                throw EReturnFileError(file_.where(number, at, at) + ": caractere de controle " +
                                       controlName(u) + " dentro do registro.");
            }
        }
        throw EReturnFileError(file_.where(number) + ": caractere de controle dentro do registro.");
    }

    ReturnFile& file_;
    const size_t maxCharacters_;
    const size_t maxBytes_;
    ReturnLineCheck& check_;
    const int64_t mostRecords_;
    std::string pending_;
    size_t pendingCharacters_ = 0;
    int64_t records_ = 0;
    bool blank_ = false;
    Encoding encoding_ = Encoding::Undecided;
};

int64_t largestCount(int width) {
    int64_t n = 0;
    for (int i = 0; i < width && n < std::numeric_limits<int64_t>::max() / 10; ++i) n = n * 10 + 9;
    return n;
}

void ReturnFile::releaseBefore(size_t index) {
    for (size_t b = 0; b < index / kBlockLines && b < blocks_.size(); ++b) blocks_[b].reset();
}

void ReturnFile::release() {
    std::vector<MappedBlock>().swap(blocks_);
    std::vector<uint32_t>().swap(ends_);
}

ReturnFile readReturnLines(const std::string& path, int maxRecordLength, ReturnLineCheck& check) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) refuseOpen(path, errno);
    refuseKind(path, st.st_mode);
    // Not blocking: what the path names may have changed since it was looked at.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) refuseOpen(path, errno);
    if (::fstat(fd.get(), &st) != 0) refuseOpen(path, errno);
    refuseKind(path, st.st_mode);

    ReturnFile file;
    file.path = path;
    // Room for the line ends the size promises, within reason: they grow past it if needed.
    constexpr off_t kMostReserved = off_t{1} << 28;
    const auto size = static_cast<size_t>(std::clamp<off_t>(st.st_size, 0, kMostReserved));
    ReturnFileReader(file, maxRecordLength, check, size).run(fd);
    return file;
}

}  // namespace zv
