/*
 * Inflates a compressed HTTP body in memory with zlib, first by its header and then as raw
 * deflate. A failed format only returns false and lets the next one try, whereas passing the limit
 * throws TooLarge, which ends both tries and gets its own message.
 */
#include "platform/net/decompress.h"

#include <zlib.h>

#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

struct TooLarge {};

bool inflateWith(std::string_view body, int windowBits, std::size_t maxBytes, std::string& out) {
    z_stream s{};
    if (inflateInit2(&s, windowBits) != Z_OK) return false;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    s.avail_in = static_cast<uInt>(body.size());
    char chunk[16384];
    int rc = Z_OK;
    // Drops what a failed first try had already inflated.
    out.clear();
    while (rc == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(chunk);
        s.avail_out = sizeof chunk;
        rc = inflate(&s, Z_NO_FLUSH);
        const std::size_t n = sizeof chunk - s.avail_out;
        // `out` never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 20000, a
        // first chunk of 16384 leaves room for 3616.
        if (n > maxBytes - out.size()) {
            inflateEnd(&s);
            throw TooLarge{};
        }
        out.append(chunk, n);
        if (rc == Z_BUF_ERROR && s.avail_in == 0) break;
    }
    inflateEnd(&s);
    // A body cut short ends the loop without Z_STREAM_END and counts as invalid.
    return rc == Z_STREAM_END;
}

}  // namespace

std::string decompressBody(std::string_view body, std::size_t maxBytes) {
    std::string out;
    try {
        // 15 + 32: zlib or gzip header detected; -15: raw deflate, which some servers send as
        // "deflate".
        if (inflateWith(body, 15 + 32, maxBytes, out) || inflateWith(body, -15, maxBytes, out))
            return out;
    } catch (const TooLarge&) {
        throw Exception("Resposta HTTP descomprimida maior que o limite de " +
                        std::to_string(maxBytes) + " bytes");
    }
    throw Exception("Conteúdo comprimido inválido na resposta HTTP");
}

}  // namespace zv
