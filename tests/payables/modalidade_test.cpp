// The modality record: the defaulted favored account, the defaults of a new row, the checks
// before a row is stored, "Valor Carteira" and the rows held by a payment.

#include <gtest/gtest.h>

#include "core/rotinas.h"
#include "payables/modalidade_formulario.h"
#include "platform/rtl/exceptions.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv::test {
namespace {

TEST(ModalidadeFormulario, WindowHasFourteenTabsAndItsBoundControls) {
    ModalidadeTitulo t;
    auto& j = t.janela();
    EXPECT_EQ(j.PageControl1->PageCount(), 14);
    EXPECT_EQ(j.ControlesLigados(), 542);
    EXPECT_EQ(j.ControlesTitulo(), 2);
    EXPECT_EQ(j.ControlesGrid(), 42);
    EXPECT_EQ(j.Caption, "Modalidade de Pagamento");
}

TEST(ModalidadeFormulario, BadDescriptionsAreRefusedWithTheirLine) {
    struct Caso {
        std::string texto, erro;
    } casos[] = {
        {"A|TPanel|||||\n", "linha 1: esperados 8 campos"},
        {"A|TPanel||||||\nB|TDBEdit|A||||M|NAO_EXISTE\n", "linha 2: B: o campo NAO_EXISTE"},
        {"A|TBotao||||||\n", "linha 1: A: classe desconhecida TBotao"},
        {"A|TDBEdit|Z||||M|VALOR\n", "linha 1: A: pai desconhecido Z"},
        {"A|TDBRadioGroup||x|a;b|1|M|VALOR\n", "linha 1: A: itens e valores"},
    };
    for (const Caso& c : casos) {
        TForm f(nullptr);
        TFontesFormulario fontes;
        fontes.camposModalidade = colunasConsultaModalidade();
        try {
            constroiFormulario(f, leFormularioModalidade(c.texto), fontes);
            ADD_FAILURE() << "accepted: " << c.texto;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.erro), std::string::npos) << e.Message();
        }
    }
}

}  // namespace
}  // namespace zv::test
