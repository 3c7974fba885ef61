/*
 * Reads a bank return file into lines of text and proves their shape before anything interprets
 * them. readReturnLines opens the file, cuts it at line feeds under a length bound, strips end
 * marks and settles the encoding, so that the lines it returns are ASCII or UTF-8.
 * checkReturnLines then relies on the ascii flag set there to choose between counting bytes and
 * counting characters, so it must come second; readReturnFile runs both in that order. Faults
 * leave as exceptions whose text is ready for the user, with ReturnFile::where supplying the
 * place.
 */
#include "returns/return_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/rtl/cp1252.h"
#include "platform/rtl/utf8.h"

namespace zv::retorno {

EReturnFileError::~EReturnFileError() = default;

std::string ReturnFile::where(int64_t lineNumber, int first, int last) const {
    std::string w = "Arquivo " + path + ", linha " + std::to_string(lineNumber);
    if (first > 0) {
        w += first == last || last == 0
                 ? ", posição " + std::to_string(first)
                 : ", posições " + std::to_string(first) + "-" + std::to_string(last);
    }
    return w;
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
        case EISDIR:
            throw EFOpenError(path + " é uma pasta, não um arquivo.");
        default:
            throw EFOpenError("Não foi possível abrir o arquivo " + path + " (erro " +
                              std::to_string(error) + ").");
    }
}

bool isAscii(std::string_view s) {
    // Eight bytes at a time: a bank file is ASCII but for a name or two.
    size_t i = 0;
    // The mask picks the top bit of each of the eight bytes, so byte order does not matter; memcpy
    // lets the text start at any alignment. The loop below takes the tail of up to seven bytes.
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080u) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

// The characters of UTF-8 bytes: those that start one.
size_t leadBytes(std::string_view s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: "ção" is five bytes but counts as
    // 3.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Closes the file on each way out of the reading, the throws included.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

// On success there is at least one line, but record lengths and types are still unproved: only
// lines too long are refused here.
ReturnFile readReturnLines(const std::string& path, int recordLength) {
    std::unique_ptr<FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    // errno is passed on at once, before another library call can change it.
    if (!in) refuseOpen(path, errno);
    struct stat st {};
    // On POSIX systems a folder can be opened for reading and fails only at the first read, so it
    // is told apart here.
    if (fstat(fileno(in.get()), &st) == 0 && S_ISDIR(st.st_mode)) refuseOpen(path, EISDIR);

    ReturnFile file;
    file.path = path;
    // A record, its CR and an end-of-file byte; a character takes up to four bytes in UTF-8.
    const auto maxCharacters = static_cast<size_t>(recordLength) + 2;
    // With records of 240 the bounds are 242 characters and 968 bytes. The byte bound is needed
    // too, because a run of continuation bytes adds nothing to the character count.
    const size_t maxBytes = 4 * maxCharacters;
    std::string line;
    size_t characters = 0;  // bytes that start a character in UTF-8
    bool anyNonAscii = false;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        // A line may span several buffers: without a line feed the piece is added to `line` and
        // the next read goes on from there. A character split between two buffers still counts
        // once, by its first byte.
        for (size_t i = 0; i < n;) {
            const void* nl = std::memchr(buffer + i, '\n', n - i);
            const size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - buffer) : n;
            const std::string_view piece(buffer + i, end - i);
            if (isAscii(piece)) {
                characters += piece.size();
            } else {
                anyNonAscii = true;
                characters += leadBytes(piece);
            }
            line.append(piece);
            // Checked per piece: at most one buffer more than a line can hold is ever kept.
            if (characters > maxCharacters || line.size() > maxBytes)
                throw EReturnFileError(file.where(static_cast<int64_t>(file.lines.size() + 1)) +
                                       ": a linha passa de " + std::to_string(recordLength) +
                                       " caracteres.");
            i = end;
            if (nl) {
                file.lines.push_back(std::move(line));
                // A moved-from string has no promised content, so it is emptied before the next
                // line is gathered.
                line.clear();
                characters = 0;
                ++i;
            }
        }
    }
    // fread returns 0 at the end and on an error alike; without this test a reading cut short
    // would pass for a shorter file.
    if (std::ferror(in.get())) throw EInOutError("Erro de leitura no arquivo " + path + ".");
    // The last line may lack its line feed.
    if (!line.empty()) file.lines.push_back(std::move(line));
    // The end-of-file mark is the file's last byte only.
    if (!file.lines.empty() && !file.lines.back().empty() && file.lines.back().back() == '\x1a')
        file.lines.back().pop_back();
    // This comes after the end-of-file mark is removed, since that mark would hide a CR standing
    // before it.
    for (std::string& l : file.lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    // Drops the line that held only an end-of-file mark. Just one empty line goes, and only at the
    // end: a blank line further up stays and fails the length check.
    if (!file.lines.empty() && file.lines.back().empty()) file.lines.pop_back();
    if (file.lines.empty())
        throw EReturnFileError(file.where(1) + ": arquivo vazio, sem header de arquivo.");

    file.ascii = !anyNonAscii;
    if (anyNonAscii) {
        // UTF-8 when every line is; a Windows-1252 text is almost never valid UTF-8.
        bool utf8 = true;
        // One line that is not valid UTF-8 decides for the whole file, as a file has a single
        // encoding.
        for (const std::string& l : file.lines)
            if (!isAscii(l) && !utf8::isValid(l)) {
                utf8 = false;
                break;
            }
        file.utf8 = utf8;
        if (utf8) {
            std::string& first = file.lines.front();
            // The byte order mark would make the header one character too long and shift its
            // positions.
            if (first.compare(0, 3, "\xEF\xBB\xBF") == 0) first.erase(0, 3);
        } else {
            // ASCII lines read the same in both encodings and are left alone.
            for (std::string& l : file.lines)
                if (!isAscii(l)) l = cp1252ToUtf8(l);
        }
    }
    return file;
}

// Stops at the first fault, testing a line's length before its type. typePosition is 1-based, so
// position 8 becomes offset 7.
void checkReturnLines(const ReturnFile& file, int recordLength, int typePosition,
                      std::string_view bodyTypes) {
    const auto at = static_cast<size_t>(typePosition - 1);
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& l = file.lines[i];
        const auto n = static_cast<int64_t>(i + 1);
        // In ASCII a byte is a character, which spares decoding; otherwise accented letters must
        // count once.
        const size_t length = file.ascii ? l.size() : utf8::length(l);
        if (length != static_cast<size_t>(recordLength))
            throw EReturnFileError(file.where(n) + ": tamanho " + std::to_string(length) +
                                   ", esperado " + std::to_string(recordLength) +
                                   (file.utf8 ? " (arquivo em UTF-8)." : "."));
        // The offset is held to the line's size because substr throws beyond it; the empty type
        // that results is refused below.
        const std::string_view type = file.ascii
                                          ? std::string_view(l).substr(std::min(at, l.size()), 1)
                                          : utf8::substr(l, at, 1);
        if (i == 0 && type != "0")
            throw EReturnFileError(file.where(1, typePosition, typePosition) +
                                   ": o arquivo não começa com o header de arquivo (tipo 0).");
        // The size is tested first so that type[0] is never read from an empty view, and a
        // character of several bytes is refused too.
        if (i > 0 && (type.size() != 1 || bodyTypes.find(type[0]) == std::string_view::npos))
            throw EReturnFileError(file.where(n, typePosition, typePosition) +
                                   ": tipo de registro '" + std::string(type) + "' inválido.");
    }
}

// The record type is taken from position 8 whatever the record length.
ReturnFile readReturnFile(const std::string& path, int recordLength, std::string_view recordTypes) {
    ReturnFile file = readReturnLines(path, recordLength);
    checkReturnLines(file, recordLength, 8, recordTypes);
    return file;
}

}  // namespace zv::retorno
