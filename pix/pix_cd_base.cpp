/*
 * Brings the receiver's data into the form a BR Code takes before storing it, or throws and keeps
 * the stored value.
 */
#include "pix/pix_cd_base.h"

#include "core/rotinas.h"
#include "platform/pix/br_code.h"
#include "platform/pix/pix_types.h"
#include "platform/rtl/strutils.h"

namespace zv {

void TZvPixRecebedor::SetNome(const std::string& value) {
    if (value == nome_) return;
    nome_ = textoBRCode(value, kMaximoNomeBRCode);
}

void TZvPixRecebedor::SetCidade(const std::string& value) {
    if (value == cidade_) return;
    cidade_ = textoBRCode(value, kMaximoCidadeBRCode);
}

void TZvPixRecebedor::SetUF(const std::string& value) {
    if (value == uf_) return;
    const std::string uf = Trim(value);
    // Blank input skips the check and clears the state.
    if (!uf.empty())
        if (const std::string erro = validarUF(uf); !erro.empty()) throw EZvPixException(erro);
    uf_ = uf;
}

void TZvPixRecebedor::SetCEP(const std::string& value) {
    // 12345-678 is kept as 12345678.
    cep_ = SomenteDigitos(value);
}

void TZvPixRecebedor::SetCodCategoriaComerciante(int value) {
    if (value == mcc_) return;
    // 0 is the initial value and stays settable; 99 and 10000 throw.
    if (value != 0 && (value < 100 || value > 9999))
        throw EZvPixException("MCC fora da Faixa, 0100-9999");
    mcc_ = value;
}

}  // namespace zv
