// Bradesco's 500-position supplier payment return (PAGFOR).

#include "returns/fixed_readers.h"
#include "tests/fuzz/return_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::fuzz::readReturn(zv::ProcessarRetornoBradesco, data, size);
    return 0;
}
