#include "payables/titulo_pagar_comum.h"

#include <memory>

#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"

namespace zv::pagar {

Currency numero(const Variant& v) {
    return VarIsNull(v) || VarIsEmpty(v) ? Currency() : v.AsCurrency();
}

Variant primeiro(const std::string& sql, const TValoresParametros& p) {
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(AbreConsulta(q, sql, p));
    return q->IsEmpty() ? Null() : q->Fields(0).Value();
}

bool existe(const std::string& sql, const TValoresParametros& p) {
    return !VarIsNull(primeiro(sql, p));
}

void recusa(const std::string& mensagem, TMsgDlgType tipo) {
    MessageDlg(mensagem, tipo, {mbOK});
    Abort();
}

bool mudou(const TField& f) {
    return VarToStr(f.Value()) != VarToStr(f.OldValue()) ||
           VarIsNull(f.Value()) != VarIsNull(f.OldValue());
}

}  // namespace zv::pagar
