#pragma once
// Small readings, refusals and report parts shared by the payable-title windows.

#include <string>

#include "core/u_zorva_db.h"
#include "platform/db/field.h"
#include "platform/report/quick_report.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/variant.h"
#include "platform/ui/dialogs.h"

namespace zv::pagar {

// The value as an amount; 0 when it is null or unassigned.
Currency numero(const Variant& v);
// The first column of the query's first row; null when it gives no row.
Variant primeiro(const std::string& sql, const TValoresParametros& p);
// Whether the query gives a row whose first column is not null.
bool existe(const std::string& sql, const TValoresParametros& p);
// The message with an OK button, then a silent abort.
[[noreturn]] void recusa(const std::string& mensagem, TMsgDlgType tipo = mtWarning);
// The field's value differs from the one it was read with.
bool mudou(const TField& f);

// The local company's least term from issue to due date, and the title's own term in days
// (both 0 when the company has no parameters).
struct PrazoVencimento {
    Currency minimo;
    Currency dias;
};
PrazoVencimento prazoVencimento(TDataSet& titulo);

// A label of a report band, owned by the band.
TQRLabel* rotulo(TQRBand* b, int left, int top, const std::string& texto, bool negrito = false);
// A band's text of one field of `d`, shown through `mascara`.
TQRDBText* campo(TQRBand* b, TDataSet* d, int left, int top, const std::string& nome,
                 const std::string& mascara = {});

}  // namespace zv::pagar
