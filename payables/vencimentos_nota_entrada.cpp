/*
 * Runs one query for a purchase invoice and shows its titles in a grid. The constructor sets up
 * the query text, the number formats and the columns, but reads nothing. Opening code puts the
 * invoice key in pb_Sequencial_Nota_Entrada before the form is shown, and FormShow binds that key
 * and opens the query. The grid reads through a data source that points at the query, and the
 * destructor undoes that link first.
 */
#include "payables/vencimentos_nota_entrada.h"

#include "forms/form_parts.h"
#include "platform/db/field.h"

namespace zv {

TF_Titulo_Pagar_Vencimentos_Notas_Entrada* F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;

namespace {

// The two halves find a title by different routes: the first by the invoice key stored on the
// title, the second through its row in VENCIMENTOS_NOTA. UNION ALL removes no duplicates, so NOT
// EXISTS drops from the first half any title that has such a row. A title 10 carrying invoice 5
// with a row for invoice 5 therefore appears once, from the second half; if its only row names
// invoice 6, it is listed under 6 and not under 5. Column names come from the first half, and the
// open and paid values are as of the current database date.
const char* const kSqlVencimentos =
    "SELECT /* PRG #7927 */ * FROM (\n"
    "SELECT CASE T.ORIGEM WHEN 'M' THEN 'Notas de Entradas' WHEN 'T' THEN 'Contatos'\n"
    "                     WHEN 'A' THEN 'Adiantamentos' WHEN 'D' THEN 'Outras Despesas'\n"
    "                     WHEN 'P' THEN 'Previsões' WHEN 'C' THEN 'Acadêmico'\n"
    "                     WHEN 'O' THEN 'Conversão' WHEN 'L' THEN 'Folha de Pagamento'\n"
    "                     ELSE NULL END ORIGEM,\n"
    "       T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, E.DESCRICAO, T.NUMERO_TITULO,\n"
    "       T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR,\n"
    "       ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) "
    "VALOR_ABERTO,\n"
    "       ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, "
    "TRUNC(SYSDATE)) VALOR_LIQUIDADO\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
    "T.SEQUENCIAL_ESPECIE_TITULO\n"
    " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
    "                    WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
    "UNION ALL\n"
    "SELECT CASE T.ORIGEM WHEN 'M' THEN 'Notas de Entradas' WHEN 'T' THEN 'Contatos'\n"
    "                     WHEN 'A' THEN 'Adiantamentos' WHEN 'D' THEN 'Outras Despesas'\n"
    "                     WHEN 'P' THEN 'Previsões' WHEN 'C' THEN 'Acadêmico'\n"
    "                     WHEN 'O' THEN 'Conversão' WHEN 'L' THEN 'Folha de Pagamento'\n"
    "                     ELSE NULL END,\n"
    "       T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, E.DESCRICAO, T.NUMERO_TITULO,\n"
    "       T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR,\n"
    "       ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)),\n"
    "       ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, "
    "TRUNC(SYSDATE))\n"
    "  FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
    "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
    "T.SEQUENCIAL_ESPECIE_TITULO\n"
    " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA) X\n"
    " ORDER BY X.DATA_EMISSAO, X.DATA_VENCIMENTO";

}  // namespace

using form_parts::make;

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(
    TComponent* AOwner)
    : TF_Single_Form5(AOwner), Q_VencimentosNotaEntrada(std::make_unique<TQuery>("Data_Base")) {
    SetName("F_Titulo_Pagar_Vencimentos_Notas_Entrada");
    Caption = "Vencimentos da Nota de Entrada";
    Q_VencimentosNotaEntrada->Name = "Q_VencimentosNotaEntrada";
    Q_VencimentosNotaEntrada->SQL().SetText(kSqlVencimentos);
    // Formatting waits for AfterOpen, when the result fields can be looked up, and runs again on
    // each reopening. A value of 1234.5 is shown with a thousands separator and two decimals.
    Q_VencimentosNotaEntrada->AfterOpen = [](TDataSet& d) {
        for (const char* c : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
            d.FieldByName(c).DisplayFormat = ",0.00";
    };
    // The data source keeps a plain pointer to the query. It is declared after the query in the
    // class, so it is destroyed before it.
    DS_VencimentosNotaEntrada = std::make_unique<TDataSource>(Q_VencimentosNotaEntrada.get());
    DBGrid1 = make<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->ReadOnly = true;
    DBGrid1->SetDataSource(DS_VencimentosNotaEntrada.get());
    // The first name of each pair must match a column name of the first half of the union; the
    // second is the heading.
    for (auto [campo, titulo] : {std::pair{"ORIGEM", "Origem"},
                                 {"SEQUENCIAL_TITULO_PAGAR", "Chave"},
                                 {"CODIGO_ESPECIE", "Espécie"},
                                 {"NUMERO_TITULO", "Número Título"},
                                 {"DATA_EMISSAO", "Emissão"},
                                 {"DATA_VENCIMENTO", "Vencimento"},
                                 {"VALOR", "Valor"},
                                 {"VALOR_ABERTO", "Aberto"},
                                 {"VALOR_LIQUIDADO", "Liquidado"}})
        DBGrid1->AddColumn(campo, titulo);
}

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::~TF_Titulo_Pagar_Vencimentos_Notas_Entrada() {
    // Members are destroyed before the base class part, so the grid is detached here while its
    // data source still exists.
    DBGrid1->SetDataSource(nullptr);
    // Destroying another instance leaves the global pointer alone.
    if (F_Titulo_Pagar_Vencimentos_Notas_Entrada == this)
        F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    // Closing first makes a second showing read again with the current key instead of keeping the
    // earlier invoice's rows.
    Q_VencimentosNotaEntrada->Close();
    Q_VencimentosNotaEntrada->ParamByName("SEQUENCIAL_NOTA_ENTRADA")
        .SetValue(Variant(pb_Sequencial_Nota_Entrada));
    Q_VencimentosNotaEntrada->Open();
}

}  // namespace zv
