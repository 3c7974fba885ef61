#pragma once

#include <string>

#include "cobranca/titulo.h"

namespace zv::test {

// The bank, agency, account and payee codes the per-bank title cases start from.
inline void preencherCedente(TcbTitulo& t, const std::string& banco) {
    TcbContaBancaria& k = t.Cedente.ContaBancaria;
    k.Banco.SetCodigo(banco);
    k.CodigoAgencia = "1234";
    k.DigitoAgencia = "5";
    k.NumeroConta = "67890";
    k.DigitoConta = "1";
    t.Cedente.CodigoCedente = "4321";
    t.Cedente.DigitoCodigoCedente = "7";
    t.Cedente.CodigoConvenio = "7654321";
}

}  // namespace zv::test
