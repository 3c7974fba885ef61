// A collection return of the banks whose files are built here (Itaú and Safra's 400 positions,
// Caixa's 240 and 400), read as the collection object reads it. Built twice: ZV_LINE_WIDTH (240 or
// 400) keeps each build to the files whose first line is of that layout's length or more.

#include "cobranca/cobranca.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/quiet_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zv;
    const std::string_view input = fuzz::text(data, size);
    size_t first = input.find('\n');
    first = first == std::string_view::npos ? input.size() : first;
    if (first > 0 && input[first - 1] == '\r') --first;
    if ((first >= 400) != (ZV_LINE_WIDTH == 400)) return -1;  // the other build's: not kept
    fuzz::quietScreen();
    TcbCobranca cobranca;
    cobranca.NomeArquivo = fuzz::asFile(data, size);
    fuzz::refusalsPass([&] { cobranca.LerRetorno(); });
    return 0;
}
