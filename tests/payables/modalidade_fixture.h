#pragma once
// A payable title's modality tab on its own: the payables demo with the banks and modality demos,
// title 1901 (supplier 801, value 1,000.00, open) and 1902 (supplier 804, whose entity has only
// an active account), the title read by a small query of its own, and the tab on a panel.

#include <memory>
#include <string>

#include "payables/modalidade_titulo.h"
#include "payables/titulo_pagar_detalhe_modalidade.h"
#include "platform/db/update_sql.h"
#include "platform/ui/form.h"
#include "tests/payables/payables_fixture.h"

namespace zv::test {

// The demo database as the host's init builds it, as far as the modalities need it.
class ModalidadeDatabase : public PayablesDatabase {
  public:
    ModalidadeDatabase()
        : PayablesDatabase({"demo", "demo_banks", "demo_payables", "demo_payables_modalidade",
                            "demo_payables_captura"}) {
        // Bank 104: in the register, and a paying bank the window has no tab for.
        run("INSERT INTO ZORVA_FIN__BANCO (CODIGO_BANCO) VALUES (104)");
    }
};

class ModalidadeTitulo {
  public:
    explicit ModalidadeTitulo(std::int64_t chave = 1901) {
        db.run(
            "INSERT INTO ZORVA_FIN__TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
            "DATA_VENCIMENTO, VALOR, NUMERO_TITULO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
            "ORIGEM, VALOR_CARTEIRA) VALUES (1901, 801, '2026-12-28 00:00:00', 1000, '1901', "
            "1, 1, 'D', 0)");
        db.run(
            "INSERT INTO ZORVA_FIN__TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
            "DATA_VENCIMENTO, VALOR, NUMERO_TITULO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
            "ORIGEM, VALOR_CARTEIRA) VALUES (1902, 804, '2026-12-28 00:00:00', 500, '1902', "
            "1, 1, 'D', 0)");
        titulo = std::make_unique<TQuery>("Data_Base");
        titulo->SQL().SetText(
            "SELECT T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_FORNECEDOR, T.VALOR, T.VALOR_CARTEIRA, "
            "T.DATA_BAIXA, T.DATA_EMISSAO, T.CODIGO_EMPRESA_LOCAL, T.CODIGO_FAVORECIDO, "
            "T.OBSERVACAO_PAGFOR, "
            "T.VALOR_PAGO, T.VALOR VALOR_LIQUIDO, T.VALOR VALOR_ATUALIZADO, T.VALOR VALOR_ABERTO, "
            "F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.TIPO_PESSOA TIPO_PESSOA_FORNECEDOR, "
            "F.CGC CGC_FORNECEDOR, FV.RAZAO_SOCIAL RAZAO_FAVORECIDO, FV.CGC CGC_FAVORECIDO, "
            "FV.TIPO_PESSOA TIPO_PESSOA_FAVORECIDO_CCE, FV.CODIGO_BANCO "
            "CODIGO_BANCO_FAVORECIDO_CCE, "
            "FV.CODIGO_AGENCIA AGENCIA_FAVORECIDO_CCE, FV.DIGITO_AGENCIA DIGITO_AGENCIA_CCE, "
            "FV.CONTA_CORRENTE_FORNECEDOR CONTA_FAVORECIDO_CCE, "
            "FV.DIGITO_CONTA_CORRENTE DIGITO_CONTA_FAVORECIDO_CCE "
            "FROM ZORVA_FIN.TITULO_PAGAR T LEFT JOIN ZORVA_MAT.FORNECEDOR FV ON "
            "FV.CODIGO_FORNECEDOR = T.CODIGO_FAVORECIDO JOIN ZORVA_MAT.FORNECEDOR F "
            "ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR WHERE T.SEQUENCIAL_TITULO_PAGAR = "
            ":CHAVE");
        titulo->ParamByName("CHAVE").SetAsLargeInt(chave);
        titulo->SetCachedUpdates(true);
        upd.ModifySQL().SetText(
            "UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = :VALOR_CARTEIRA, "
            "OBSERVACAO_PAGFOR = :OBSERVACAO_PAGFOR WHERE SEQUENCIAL_TITULO_PAGAR = "
            ":OLD_SEQUENCIAL_TITULO_PAGAR");
        titulo->SetUpdateObject(&upd);
        titulo->Open();
        dono = new TForm(nullptr);
        dono->SetName("F_Dono");
        auto* folha = new TPanel(dono);
        folha->SetName("TabSheet4");
        folha->SetParent(dono);
        tab = std::make_unique<TModalidadesTitulo>(dono, folha, *titulo);
    }
    ~ModalidadeTitulo() {
        tab.reset();
        freeComponent(dono);
    }

    TQuery& linhas() { return *tab->Q_Titulo_Modalidade; }
    TF_Titulo_Pagar_Detalhe_Modalidade& janela() { return *tab->Janela(); }

    // The tab opened and its first row shown in the window for change.
    TF_Titulo_Pagar_Detalhe_Modalidade& abreParaAlterar() {
        tab->Abre();
        TQuery& m = linhas();
        m.Edit();
        TF_Titulo_Pagar_Detalhe_Modalidade& j = janela();
        j.MainTable = &m;
        j.FormShow(&j);
        return j;
    }

    // A stored row of the title, every other column null.
    void linha(std::int64_t id, const std::string& colunas, const std::string& valores,
               std::int64_t chave = 1901) {
        db.run(
            "INSERT INTO ZORVA_FIN__TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
            "SEQUENCIAL_TITULO_PAGAR, " +
            colunas + ") VALUES (" + std::to_string(id) + ", " + std::to_string(chave) + ", " +
            valores + ")");
    }

    ModalidadeDatabase db;
    HeadlessScreen screen;
    std::unique_ptr<TQuery> titulo;
    TUpdateSQL upd;
    TForm* dono = nullptr;
    std::unique_ptr<TModalidadesTitulo> tab;
};

}  // namespace zv::test
