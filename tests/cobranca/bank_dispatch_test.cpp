#include "cobranca/bank_dispatch.h"

#include <gtest/gtest.h>

#include "cobranca/parties.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"

namespace zv {
namespace {

struct Banco {
    const char* codigo;
    const char* nome;
};

const Banco bancos[] = {
    {"001", "Banco do Brasil SA"},
    {"004", "BANCO DO NORDESTE"},
    {"021", "BANESTES"},
    {"033", "Santander"},
    {"094", "Banco FINAXIS"},
    {"104", "Caixa Econ. Federal"},
    {"133", "CRESOL"},
    {"208", "BTG Pactual"},
    {"212", " Banco Original S/A"},
    {"224", "BANCO FIBRA"},
    {"237", "BRADESCO S.A."},
    {"246", "ABC do Brasil"},
    {"274", "Banco BMP"},
    {"275", "Banco Real S.A."},
    {"329", "QI SCD"},
    {"336", "C6 BANK"},
    {"341", "Banco Itaú S.A."},
    {"347", "SUDAMERIS"},
    {"356", "Banco Real ABN AMRO"},
    {"399", "HSBC"},
    {"409", "UNIBANCO"},
    {"422", "Banco Safra"},
    {"453", "BANCO RURAL"},
    {"457", "UY3"},
    {"479", "Bank Boston"},
    {"594", "ASA SCD."},
    {"604", "BANCO INDUSTRIAL DO BRASIL"},
    {"637", "Banco Sofisa S.A."},
    {"643", "Banco Pine S/A"},
    {"653", "Banco Indusval S. A. - Voiter"},
    {"707", "DAYCOVAL"},
    {"745", "CITIBANK"},
    {"748", "SICREDI"},
    {"756", "SICOOB"},
};

TEST(BankClasses, EveryBankIsReachedByNameWithItsName) {
    cobranca::registrarClassesBancos();
    for (const Banco& b : bancos) {
        const TRegisteredClass* classe = GetClass(std::string("TcbBanco") + b.codigo);
        ASSERT_NE(classe, nullptr) << b.codigo;
        for (auto op : {cobranca::opGetNomeBanco, cobranca::opGetCampoLivreCodigoBarra,
                        cobranca::opCalcularDigitoNossoNumero, cobranca::opFormatarBoleto})
            EXPECT_TRUE(classe->HasMethod(op)) << b.codigo << " " << op;
        TcbBanco banco;
        banco.SetCodigo(b.codigo);
        EXPECT_EQ(banco.Nome(), b.nome);
    }
    EXPECT_EQ(GetClass("TcbBanco229"), nullptr);
    EXPECT_EQ(GetClass("TcbBanco320"), nullptr);
    EXPECT_EQ(GetClass("TcbBanco000"), nullptr);
}

std::string arquivo(const char* codigo, std::string_view operacao, bool& resultado) {
    TcbCobranca* cobranca = nullptr;
    TStringList linhas;
    TStringList* lista = &linhas;
    try {
        resultado = cobranca::chamarBanco<bool, TcbCobranca*&, TStringList*&>(
            codigo, operacao, codigo, "sem classe %s", "sem operação %s", cobranca, lista);
    } catch (const Exception& e) {
        return e.Message();
    }
    EXPECT_EQ(linhas.Count(), 0);
    return "";
}

TEST(BankClasses, BankFilesTheBanksDoNotOffer) {
    bool r = true;
    EXPECT_EQ(arquivo("237", cobranca::opGerarRemessa, r), "");
    EXPECT_FALSE(r);
    r = true;
    EXPECT_EQ(arquivo("756", cobranca::opLerRetorno, r), "");
    EXPECT_FALSE(r);

    EXPECT_EQ(
        arquivo("001", cobranca::opGerarRemessa, r),
        "Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA");
    EXPECT_EQ(arquivo("001", cobranca::opLerRetorno, r),
              "Processamento de arquivo retorno não está disponível para o banco 001 - Banco do "
              "Brasil SA");
    EXPECT_EQ(arquivo("275", cobranca::opGerarRemessa, r),
              "Geração de arquivo remessa não está disponível para o banco 356 - Banco Real S.A.");
    EXPECT_EQ(arquivo("347", cobranca::opLerRetorno, r),
              "Processamento de arquivo remessa não está disponível para o banco 347 - SUDAMERIS");
    EXPECT_EQ(arquivo("604", cobranca::opLerRetorno, r),
              "Processamento de arquivo remessa não está disponível para o banco 604 - BANCO "
              "INDUSTRIAL DO BRASIL");
    EXPECT_EQ(arquivo("212", cobranca::opGerarRemessa, r),
              "Geração de arquivo remessa não está disponível para o banco 212 -  Banco Original "
              "S/A");
    EXPECT_EQ(arquivo("070", cobranca::opGerarRemessa, r), "sem classe 070");
}

TEST(BankClasses, OperationWithAnotherSignatureIsAProgrammingError) {
    EXPECT_THROW((cobranca::chamarBanco<int>("341", cobranca::opGetNomeBanco, "341", "", "")),
                 ELogicError);
}

TEST(BankClasses, HsbcJulianDate) {
    cobranca::registrarClassesBancos();
    const TRegisteredClass* classe = GetClass("TcbBanco399");
    ASSERT_NE(classe, nullptr);
    auto instancia = classe->Create();
    const auto* op = classe->MethodAddress<int, TDateTime>("DataJuliano");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ((*op)(*instancia, EncodeDate(2022, 2, 14)), 452);
    EXPECT_EQ((*op)(*instancia, EncodeDate(2024, 12, 31)), 3664);
}

}  // namespace
}  // namespace zv
