#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// Inflates a gzip, zlib ("compress"/"deflate" as servers send them) or raw deflate body. Raises
// Exception when the bytes are none of these, or when they inflate past `maxBytes`.
std::string decompressBody(std::string_view body, std::size_t maxBytes);

}  // namespace zv
