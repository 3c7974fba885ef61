#pragma once
// Small readings and refusals shared by the payable-title windows.

#include <string>

#include "core/u_zorva_db.h"
#include "platform/db/field.h"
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

}  // namespace zv::pagar
