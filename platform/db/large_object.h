#pragma once
// Reading one large-object value a piece at a time, so that a file of any size passes from the
// database to its destination without the whole value in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zv {

class TDatabase;

// Receives the value's bytes in order; raising stops the reading.
using LargeObjectSink = std::function<void(std::string_view)>;

// Hands `column` of the row of `table` ("SCHEMA.TABLE" as the server names it, or a table of the
// session) whose integer `keyColumn` is `key` to `sink`, `chunk` bytes at a time (a null value is
// empty: the sink is not called). Returns false when no row has the key. The read is one snapshot
// of the row; a change to it meanwhile, or any other failure, raises EDatabaseError.
bool streamLargeObject(TDatabase& db, const std::string& table, const std::string& column,
                       const std::string& keyColumn, std::int64_t key, const LargeObjectSink& sink,
                       std::size_t chunk = 256 * 1024);

}  // namespace zv
