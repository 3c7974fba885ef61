// The PSP's JSON answers, read into each record a PSP answers with; a record read whole must
// write itself out and read back as the same record.

#include <cstdio>
#include <cstdlib>

#include "platform/pix/pix_schema.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

template <class Record>
void readAnswer(std::string_view json) {
    Record record;
    bool read = false;
    zv::fuzz::refusalsPass([&] {
        record.LoadFromJSON(json);
        read = true;
    });
    if (!read) return;
    Record again;
    const std::string written = record.AsJSON();
    zv::fuzz::refusalsPass([&] { again.LoadFromJSON(written); });
    if (!(again == record)) {
        std::fprintf(stderr, "fuzz: a record read back differs from the one written: %s\n",
                     written.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zv;
    const std::string_view json = fuzz::text(data, size);
    readAnswer<TZvPIXCobCompleta>(json);
    readAnswer<TZvPIXCobV>(json);
    readAnswer<TZvPIXLocationCompleta>(json);
    readAnswer<TZvPIXProblema>(json);
    return 0;
}
