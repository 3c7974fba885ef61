// Safra's 400-position payment return.

#include "returns/fixed_readers.h"
#include "tests/fuzz/return_database.h"

// An input the reader refuses passes; a logic fault or foreign exception aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::fuzz::readReturn(zv::ProcessarRetornoSafra, data, size);
    return 0;
}
