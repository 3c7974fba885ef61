#include "returns/return_file.h"

#include <algorithm>
#include <fstream>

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

ReturnFile readReturnLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + path + "\"");

    ReturnFile file;
    file.path = path;
    // Line by line: a large file is never held whole beside its lines.
    std::string bytes;
    while (std::getline(in, bytes)) {
        // The end-of-file mark is the file's last byte only.
        if (in.eof() && !bytes.empty() && bytes.back() == '\x1a') bytes.pop_back();
        if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
        const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        file.lines.push_back(ascii ? bytes : cp1252ToUtf8(bytes));
        if (in.eof()) break;
    }
    if (in.bad()) throw EInOutError("I/O error reading \"" + path + "\"");
    if (!file.lines.empty() && file.lines.back().empty()) file.lines.pop_back();

    if (file.lines.empty())
        throw EReturnFileError(file.where(1) + ": arquivo vazio, sem header de arquivo.");
    return file;
}

void checkReturnLines(const ReturnFile& file, int recordLength, int typePosition,
                      std::string_view bodyTypes) {
    const auto at = static_cast<size_t>(typePosition - 1);
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& l = file.lines[i];
        const auto n = static_cast<int64_t>(i + 1);
        const size_t length = utf8::length(l);
        if (length != static_cast<size_t>(recordLength))
            throw EReturnFileError(file.where(n) + ": tamanho " + std::to_string(length) +
                                   ", esperado " + std::to_string(recordLength) + ".");
        const std::string_view type = utf8::substr(l, at, 1);
        if (i == 0 && type != "0")
            throw EReturnFileError(file.where(1, typePosition, typePosition) +
                                   ": o arquivo não começa com o header de arquivo (tipo 0).");
        if (i > 0 && (type.size() != 1 || bodyTypes.find(type[0]) == std::string_view::npos))
            throw EReturnFileError(file.where(n, typePosition, typePosition) +
                                   ": tipo de registro '" + std::string(type) + "' inválido.");
    }
}

ReturnFile readReturnFile(const std::string& path, int recordLength, std::string_view recordTypes) {
    ReturnFile file = readReturnLines(path);
    checkReturnLines(file, recordLength, 8, recordTypes);
    return file;
}

}  // namespace zv::retorno
