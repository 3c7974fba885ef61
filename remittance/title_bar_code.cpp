/*
 * Joins a title's bar code in one of two ways: straight from the row's stored parts, or, when the
 * row has no document amount, from the due date and the payment with a freshly computed check
 * digit.
 */
#include "remittance/title_bar_code.h"

#include "core/rotinas.h"
#include "platform/rtl/utf8.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

using namespace fields;

std::string joinedBarCode(const RowView& r) {
    return PreencherZeros(txt(&r, "CODIGO_BANCO_FORNECEDOR"), 3) + "9" +
           PreencherZeros(whole(&r, "DIGITO_CODIGO_BARRA"), 1) +
           PreencherZeros(txt(&r, "FATOR_VENCIMENTO"), 4) +
           centsText(cents(&r, "VALOR_DOCUMENTO"), 10) +
           PreencherEspacos(plainUpper(txt(&r, "CAMPO_LIVRE")), 25);
}

std::string titleBarCode(const RowView& r, int64_t paymentCents, const char* dueColumn) {
    if (cents(&r, "VALOR_DOCUMENTO") != 0) return joinedBarCode(r);
    const std::string bank = PreencherZeros(txt(&r, "CODIGO_BANCO_FORNECEDOR"), 3);
    const std::string livre = PreencherEspacos(plainUpper(txt(&r, "CAMPO_LIVRE")), 25);
    const auto due = dateOf(&r, dueColumn);
    const std::string factor = due ? FatorVencimento(*due) : std::string();
    std::string code =
        bank + "9" + "0" + PreencherZeros(factor, 4) + centsText(paymentCents, 10) + livre;
    // DigitoCodigoBarras gets the code with "0" holding position 5, and its digit then takes that
    // place. The tail is cut at the byte size of five characters, as characters and bytes can
    // differ.
    if (lengthChars(code) >= 5)
        code = firstChars(code, 4) + std::to_string(DigitoCodigoBarras(code)) +
               code.substr(firstChars(code, 5).size());
    return code;
}

}  // namespace zv::remessa
