#pragma once

#include <string>
#include <string_view>

namespace zv {

// Inflates a gzip, zlib ("compress"/"deflate" as servers send them) or raw deflate body. Raises
// Exception when the bytes are none of these.
std::string decompressBody(std::string_view body);

}  // namespace zv
