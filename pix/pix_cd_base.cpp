#include "pix/pix_cd_base.h"

#include "core/rotinas.h"
#include "platform/pix/br_code.h"
#include "platform/pix/pix_types.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

namespace {

std::string cortar(const std::string& s, std::size_t n) {
    return std::string(utf8::substr(s, 0, n));
}

}  // namespace

void TZvPixRecebedor::SetNome(const std::string& value) {
    if (value == nome_) return;
    nome_ = RemoveAcentos(cortar(Trim(value), 25));
}

void TZvPixRecebedor::SetCidade(const std::string& value) {
    if (value == cidade_) return;
    cidade_ = RemoveAcentos(cortar(Trim(value), 15));
}

void TZvPixRecebedor::SetUF(const std::string& value) {
    if (value == uf_) return;
    const std::string uf = Trim(value);
    if (!uf.empty())
        if (const std::string erro = validarUF(uf); !erro.empty()) throw EZvPixException(erro);
    uf_ = uf;
}

void TZvPixRecebedor::SetCEP(const std::string& value) {
    cep_ = SomenteDigitos(value);
}

void TZvPixRecebedor::SetCodCategoriaComerciante(int value) {
    if (value == mcc_) return;
    if (value != 0 && (value < 100 || value > 9999))
        throw EZvPixException("MCC fora da Faixa, 0100-9999");
    mcc_ = value;
}

}  // namespace zv
