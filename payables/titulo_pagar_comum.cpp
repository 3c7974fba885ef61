/*
 * Runs short parameterised queries for the payable-title windows and gives them small checks, a
 * refusal and report parts. `primeiro` is the base reading and `existe` only tests its result for
 * null, while `prazoVencimento` reads two columns through `numero`, so a null becomes 0. `rotulo`
 * and `campo` create report parts on the band they are given.
 */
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
    // `AbreConsulta` sets `q` and `dono` owns the query, so it is released on return and on an
    // exception alike; the value must be read before then.
    std::unique_ptr<TQuery> dono(AbreConsulta(q, sql, p));
    return q->IsEmpty() ? Null() : q->Fields(0).Value();
}

PrazoVencimento prazoVencimento(TDataSet& t) {
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(
        AbreConsulta(q,
                     "SELECT DIAS_MINIMO_VENCIMENTO, TRUNC(:VENCIMENTO) - TRUNC(:EMISSAO) DIAS\n"
                     "  FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :LOCAL",
                     {{"VENCIMENTO", t.FieldByName("DATA_VENCIMENTO").Value()},
                      {"EMISSAO", t.FieldByName("DATA_EMISSAO").Value()},
                      {"LOCAL", t.FieldByName("CODIGO_EMPRESA_LOCAL").Value()}}));
    if (q->IsEmpty()) return {};
    return {numero(q->Fields(0).Value()), numero(q->Fields(1).Value())};
}

bool existe(const std::string& sql, const TValoresParametros& p) {
    return !VarIsNull(primeiro(sql, p));
}

void recusa(const std::string& mensagem, TMsgDlgType tipo) {
    MessageDlg(mensagem, tipo, {mbOK});
    Abort();
}

bool mudou(const TField& f) {
    // Compared as text, null and an empty string look alike, so the second test catches a change
    // from one to the other.
    return VarToStr(f.Value()) != VarToStr(f.OldValue()) ||
           VarIsNull(f.Value()) != VarIsNull(f.OldValue());
}

TQRLabel* rotulo(TQRBand* b, int left, int top, const std::string& texto, bool negrito) {
    auto* l = new TQRLabel(b);
    l->Left = left;
    l->Top = top;
    l->Caption = texto;
    if (negrito) l->Font.Style.insert(fsBold);
    return l;
}

TQRDBText* campo(TQRBand* b, TDataSet* d, int left, int top, const std::string& nome,
                 const std::string& mascara) {
    auto* t = new TQRDBText(b);
    t->Left = left;
    t->Top = top;
    t->DataSet = d;
    t->DataField = nome;
    t->Mask = mascara;
    return t;
}

}  // namespace zv::pagar
