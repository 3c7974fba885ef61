#pragma once
// How far long work got, for whoever shows it: the host's terminal prints it, tests and windows
// without a handler see nothing.

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

// `done` of `total` `unit` in `task` ("validação", 5000, 10000, "itens").
using ProgressHandler = std::function<void(const std::string& task, int64_t done, int64_t total,
                                           const std::string& unit)>;

// Installs the handler (an empty one: none); returns the previous one.
ProgressHandler SetProgressHandler(ProgressHandler handler);
void ReportProgress(const std::string& task, int64_t done, int64_t total, const std::string& unit);

}  // namespace zv
