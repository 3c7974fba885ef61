#pragma once

#include <string>

#include "cobranca/titulo.h"
#include "platform/rtl/string_list.h"
#include "tests/support/cedente_padrao.h"

namespace zv::test {

// A dynamic BR Code with a valid CRC, as the PIX operations leave it in the title.
inline constexpr const char* kBrCodeCobV =
    "00020101021226840014br.gov.bcb.pix2562pix.example.com.br/qr/v2/cobv/"
    "9d36b84fc70b478fb95c12729b90ca255204000053039865802BR5918ZORVA DEMONSTRACAO6009SAO "
    "PAULO62070503***6304D75E";

// The title a boleto case prints: the standard payee of `banco`, issued on 01/12/2026, due on
// 30/12/2026, R$ 1.234,56, with one instruction; names and documents are the case's own.
inline void preencherTituloBoleto(TcbTitulo& t, const std::string& banco,
                                  const std::string& nossoNumero, const std::string& carteira) {
    preencherCedente(t, banco);
    t.NossoNumero = nossoNumero;
    t.Carteira = carteira;
    t.DataDocumento = EncodeDate(2026, 12, 1);
    t.DataVencimento = EncodeDate(2026, 12, 30);
    t.ValorDocumento = Currency::parse("1234.56");
    TStringList instrucoes;
    instrucoes.Add("Não receber após o vencimento.");
    t.SetInstrucoes(instrucoes);
}

}  // namespace zv::test
