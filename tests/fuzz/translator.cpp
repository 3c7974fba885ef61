// The translator of the server's SQL dialect on any statement text.

#include "platform/db/oracle_translator.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string sql(zv::fuzz::text(data, size));
    zv::fuzz::refusalsPass([&] { zv::translateOracle(sql); });
    return 0;
}
