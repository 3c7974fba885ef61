// The BR Code reader on any code a PSP or a payer could hand over, and the PIX key's type.

#include "platform/pix/br_code.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view code = zv::fuzz::text(data, size);
    zv::fuzz::refusalsPass([&] { zv::lerBRCode(code); });
    zv::detectarTipoChave(code);
    zv::validarUF(code);
    return 0;
}
