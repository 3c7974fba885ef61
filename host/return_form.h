#pragma once
// How the host readies its return window for a reader: the path in Edit2 and the work dataset's
// statement, one placeholder row of typed, empty columns (texts of 26, CAMPO_TOTAL of 51, TIPO of
// 1).

#include <string>

#include "include/zorvafin/processar_retorno.h"
#include "platform/db/query.h"

namespace zv::host {

inline void prepareHostReturnForm(TF_Processar_Retorno& form, const std::string& path) {
    const std::string t26 = "'" + std::string(26, ' ') + "'";
    auto text = [&](const char* name) { return t26 + " " + name + ","; };
    auto& sql = form.Q_Retorno->SQL();
    sql.Clear();
    sql.Add("SELECT 0 ID,");
    for (const char* c : {"SITUACAO", "CGC", "FORNECEDOR"}) sql.Add(text(c));
    sql.Add("0 BANCO,");
    for (const char* c : {"AGENCIA", "DIGITO_AGENCIA"}) sql.Add(text(c));
    sql.Add("0 CONTA_CORRENTE,");
    sql.Add(text("DIGITO_CONTA_CORRENTE"));
    sql.Add("'" + std::string(51, ' ') + "' CAMPO_TOTAL,");
    sql.Add(text("NUMERO_PAGAMENTO"));
    sql.Add("0.0 VALOR_DOCUMENTO, 0.0 VALOR_PAGAMENTO, 0 TIPO_DOCUMENTO, 0 FORMA_PAGAMENTO,");
    sql.Add("TRUNC(SYSDATE) DATA_VENCIMENTO, TRUNC(SYSDATE) DATA_PAGAMENTO,");
    for (const char* c : {"IR1", "IR2", "IR3", "IR4", "IR5", "NUMERO_TITULO"}) sql.Add(text(c));
    sql.Add("' ' TIPO, 0 CODIGO_BANCO, 0 ID_TITULO_PAGAR_MODALIDADE, 0 PROCESSAR, 0 AGENDAMENTO");
    sql.Add("FROM DUAL");
    form.Edit2->SetText(path);
}

}  // namespace zv::host
