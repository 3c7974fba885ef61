// A bar code or typed line as the modality window captures it, typed or scanned: the input is
// split at its first newline into the text and the first block of a bill's typed line.

#include "core/codigo_arrecadacao.h"
#include "core/rotinas.h"
#include "payables/captura_codbar.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zv;
    const std::string_view input = fuzz::text(data, size);
    const size_t cut = input.find('\n');
    const std::string_view code = input.substr(0, cut);
    const std::string_view block1 = cut == std::string_view::npos ? "" : input.substr(cut + 1);

    ChecaCodigoBoleto(code, TipoLeiauteCodBar::CodigoBarra);
    ChecaCodigoBoleto(code, TipoLeiauteCodBar::LinhaDigitavel);
    // A bank's layout rows as V_Config_Boleto holds them, one column named twice.
    CortaCodigoBoleto(code,
                      {{1, "BANCO", "banco", 1, 3},
                       {2, "VALOR_DOCUMENTO", "valor", 10, 10},
                       {3, "NOSSO_NUMERO", "nosso número", 20, 11},
                       {4, "NOSSO_NUMERO", "nosso número", 31, 6},
                       {5, "FATOR", "vencimento", 6, 4}},
                      [](const std::string& name) {
                          return name == "FATOR" ? TipoCampoCorte::Numero : TipoCampoCorte::Texto;
                      });
    TCodBarFEBRABAN bill;
    DecompoeCodBarFEBRABAN(code, TDateTime(), bill);
    MensagemFalhaBloco(ChecaBlocoFEBRABAN(code, block1));
    LinhaDigitavelParaCodBarra(code);
    fuzz::refusalsPass([&] { ValidaCodigoBarras(code); });
    fuzz::refusalsPass([&] { ValidaLinhaDigitavel(code); });
    fuzz::refusalsPass([&] { ValidaCodigoBarrasArrecadacao(code); });
    fuzz::refusalsPass([&] { ValidaLinhaDigitavelArrecadacao(code); });
    return 0;
}
