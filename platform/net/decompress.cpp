#include "platform/net/decompress.h"

#include <zlib.h>

#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

bool inflateWith(std::string_view body, int windowBits, std::string& out) {
    z_stream s{};
    if (inflateInit2(&s, windowBits) != Z_OK) return false;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    s.avail_in = static_cast<uInt>(body.size());
    char chunk[16384];
    int rc = Z_OK;
    out.clear();
    while (rc == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(chunk);
        s.avail_out = sizeof chunk;
        rc = inflate(&s, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - s.avail_out);
        if (rc == Z_BUF_ERROR && s.avail_in == 0) break;
    }
    inflateEnd(&s);
    return rc == Z_STREAM_END;
}

}  // namespace

std::string decompressBody(std::string_view body) {
    std::string out;
    // 15 + 32: zlib or gzip header detected; -15: raw deflate, which some servers send as
    // "deflate".
    if (inflateWith(body, 15 + 32, out) || inflateWith(body, -15, out)) return out;
    throw Exception("Conteúdo comprimido inválido na resposta HTTP");
}

}  // namespace zv
