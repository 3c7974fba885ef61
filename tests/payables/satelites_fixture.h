#pragma once
// The detail demo with the satellites' seed (occurrence types, attachments of 1005, invoice 7001
// with two titles), the shared search dialog, and a list window whose title `chave` is opened
// for a change in the detail window.

#include <functional>
#include <string>

#include "forms/search_dialogs.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_detalhe.h"
#include "tests/payables/payables_fixture.h"

namespace zv::test {

class SatelitesDatabase : public PayablesDatabase {
  public:
    SatelitesDatabase() : PayablesDatabase(true) {
        loadSeed(handle, "demo_payables_satelites");
        Application->CreateForm(F_PesquisaGlobal);
    }
    ~SatelitesDatabase() { FreeAndNil(F_PesquisaGlobal); }
};

// Shows the list, opens `chave` for a change, runs `passos` in the detail window and closes
// everything without saving.
inline void noDetalhe(HeadlessScreen& s, int chave,
                      const std::function<void(HeadlessScreen&)>& passos) {
    showList(s, [&](HeadlessScreen& l) {
        l.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
        l.Do("row", [chave](TCustomForm&) {
            ASSERT_TRUE(
                F_Titulo_Pagar->Q_TituloPagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(chave)));
        });
        l.Click("B_Altera").ExpectWindow("F_Titulo_Pagar_Detalhe");
        passos(l);
    });
}

inline TF_Titulo_Pagar_Detalhe& detalhe() {
    return *F_Titulo_Pagar_Detalhe;
}

}  // namespace zv::test
