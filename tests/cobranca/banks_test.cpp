#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "cobranca/bank_dispatch.h"
#include "cobranca/titulo.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "tests/support/cedente_padrao.h"

namespace zv {
namespace {

// The payee and account every bank case starts from; a case changes what its bank reads.
void preencher(TcbTitulo& t, const std::string& banco) {
    test::preencherCedente(t, banco);
    t.DataVencimento = EncodeDate(2025, 3, 1);      // factor 1007
    t.ValorDocumento = Currency::fromRaw(2507500);  // 250.75
}

struct CasoBanco {
    const char* banco;
    const char* nossoNumero;
    const char* carteira;
    void (*ajuste)(TcbTitulo&);
    const char* campoLivre;
    const char* digito;
    const char* codigo;
    const char* linha;
};

// Derived by hand from each bank's rule; the title is the one of preencher() plus the case's
// our-number, portfolio and adjustment. The 422 correspondent cases run in 2026.
const CasoBanco casos[] = {
    {"212", "1234567890", "109", nullptr, "1234109765432112345678908", "8",
     "21293100700000250751234109765432112345678908",
     "21291.23416 09765.432118 23456.789082 3 10070000025075"},
    {"224", "1234567890", "109", nullptr, "1234109765432112345678908", "8",
     "22497100700000250751234109765432112345678908",
     "22491.23411 09765.432118 23456.789082 7 10070000025075"},
    {"246", "1234567890", "109", nullptr, "1234109765432112345678908", "8",
     "24698100700000250751234109765432112345678908",
     "24691.23414 09765.432118 23456.789082 8 10070000025075"},
    {"594", "1234567890", "109", nullptr, "1234109765432112345678908", "8",
     "59497100700000250751234109765432112345678908",
     "59491.23417 09765.432118 23456.789082 7 10070000025075"},
    {"604", "1234567890", "109", nullptr, "1234109765432112345678908", "8",
     "60498100700000250751234109765432112345678908",
     "60491.23414 09765.432118 23456.789082 8 10070000025075"},
    {"637", "1234567890", "109", nullptr, "1234109765432112345678908", "8",
     "63794100700000250751234109765432112345678908",
     "63791.23414 09765.432118 23456.789082 4 10070000025075"},
    {"643", "1234567890", "109", nullptr, "1234109765432112345678908", "8",
     "64399100700000250751234109765432112345678908",
     "64391.23412 09765.432118 23456.789082 9 10070000025075"},
    {"707", "1234567890", "109", nullptr, "1234109765432112345678908", "8",
     "70799100700000250751234109765432112345678908",
     "70791.23415 09765.432118 23456.789082 9 10070000025075"},
    {"133", "12345678901", "09", nullptr, "1234091234567890100678900", "0",
     "13399100700000250751234091234567890100678900",
     "13391.23406 91234.567898 01006.789000 9 10070000025075"},
    {"274", "12345678901", "09", nullptr, "1234091234567890100678900", "0",
     "27492100700000250751234091234567890100678900",
     "27491.23408 91234.567898 01006.789000 2 10070000025075"},
    {"329", "12345678901", "09", nullptr, "1234091234567890100678900", "0",
     "32993100700000250751234091234567890100678900",
     "32991.23400 91234.567898 01006.789000 3 10070000025075"},
    {"457", "12345678901", "09", nullptr, "1234091234567890100678900", "0",
     "45795100700000250751234091234567890100678900",
     "45791.23409 91234.567898 01006.789000 5 10070000025075"},
    {"237", "12345678901", "09", nullptr, "1234091234567890100678900", "0",
     "23798100700000250751234091234567890100678900",
     "23791.23405 91234.567898 01006.789000 8 10070000025075"},
    {"208", "12345678901", "09", nullptr, "1234091234567890100678900", "0",
     "20894100700000250751234091234567890100678900",
     "20891.23406 91234.567898 01006.789000 4 10070000025075"},
    {"001", "12345678901", "09", [](TcbTitulo& c) { c.Cedente.CodigoConvenio = "765432"; },
     "1234567890112340000432109", "0", "00191100700000250751234567890112340000432109",
     "00191.23454 67890.112344 00004.321097 1 10070000025075"},
    {"001", "76543210000000123", "09", nullptr, "0000007654321000000012309", "3",
     "00191100700000250750000007654321000000012309",
     "00190.00009 07654.321004 00000.123091 1 10070000025075"},
    {"004", "1234567", "09", nullptr, "1234006789011234567909000", "9",
     "00497100700000250751234006789011234567909000",
     "00491.23409 06789.011233 45679.090006 7 10070000025075"},
    {"021", "12345678", "09", nullptr, "1234567800000678901402181", "90",
     "02194100700000250751234567800000678901402181",
     "02191.23452 67800.000670 89014.021813 4 10070000025075"},
    {"033", "1234567", "101", [](TcbTitulo& c) { c.Carteira = "101"; }, "9000432100000123456790101",
     "9", "03392100700000250759000432100000123456790101",
     "03399.00045 32100.000127 34567.901011 2 10070000025075"},
    {"033", "123456789012", "101", [](TcbTitulo& c) { c.Carteira = "101"; },
     "9000432112345678901230101", "3", "03398100700000250759000432112345678901230101",
     "03399.00045 32112.345676 89012.301019 8 10070000025075"},
    {"094", "1234567890", "09", nullptr, "0000000043211234567890093", "4",
     "09499100700000250750000000043211234567890093",
     "09490.00004 00043.211234 45678.900932 9 10070000025075"},
    {"104", "12345678901234567", "09", nullptr, "0043217345167829012345679", "5",
     "10497100700000250750043217345167829012345679",
     "10490.04326 17345.167823 90123.456791 7 10070000025075"},
    {"104", "12345678901234567", "09", [](TcbTitulo& c) { c.Cedente.Cedente7posicoes = true; },
     "0004321345167829012345677", "5", "10495100700000250750004321345167829012345677",
     "10490.00431 21345.167825 90123.456775 5 10070000025075"},
    {"275", "1234567890123", "09", nullptr, "1234006789011234567890123", "5",
     "27592100700000250751234006789011234567890123",
     "27591.23405 06789.011233 45678.901237 2 10070000025075"},
    {"336", "1234567890", "09", nullptr, "0000000043211234567890093", "4",
     "33691100700000250750000000043211234567890093",
     "33690.00009 00043.211234 45678.900932 1 10070000025075"},
    {"336", "1234567890", "09", [](TcbTitulo& c) { c.TipoImpressaoBoleto = 1; },
     "0000000043211234567890094", "4", "33699100700000250750000000043211234567890094",
     "33690.00009 00043.211234 45678.900940 9 10070000025075"},
    {"341", "12345678", "109", nullptr, "1091234567871234678900000", "7",
     "34198100700000250751091234567871234678900000",
     "34191.09123 34567.871230 46789.000000 8 10070000025075"},
    {"347", "123456", "09", nullptr, "1234000432110000000123456", "5",
     "34792100700000250751234000432110000000123456",
     "34791.23402 00432.110005 00001.234566 2 10070000025075"},
    {"356", "1234567", "09", nullptr, "1234006789090000001234567", "9",
     "35691100700000250751234006789090000001234567",
     "35691.23403 06789.090005 00012.345674 1 10070000025075"},
    {"399", "1234567890", "09", nullptr, "1234567890312346789001001", "3",
     "39991100700000250751234567890312346789001001",
     "39991.23452 67890.312340 67890.010019 1 10070000025075"},
    {"399", "1234567890", "09",
     [](TcbTitulo& c) { c.Cedente.ContaBancaria.BancoCorrespondente = "637"; },
     "1234567890312340678901001", "3", "39996100700000250751234567890312340678901001",
     "39991.23452 67890.312340 06789.010011 6 10070000025075"},
    {"399", "12345678901234", "09",
     [](TcbTitulo& c) {
         c.CobrancaRegistrada = 0;
         c.DataJuliana = "0605";
     },
     "0004321001234567890106052", "0", "39996100700000250750004321001234567890106052",
     "39990.00437 21001.234562 78901.060521 6 10070000025075"},
    {"409", "1234567890", "09", nullptr, "0425030112345123456789007", "0",
     "40996100700000250750425030112345123456789007",
     "40990.42501 30112.345126 34567.890073 6 10070000025075"},
    {"422", "12345678", "09", nullptr, "7012340006789071234567892", "9",
     "42299100700000250757012340006789071234567892",
     "42297.01232 40006.789073 12345.678929 9 10070000025075"},
    {"453", "1234567", "09",
     [](TcbTitulo& c) {
         c.Cedente.ContaBancaria.CodigoAgencia = "234";
         c.Cedente.ContaBancaria.TipoContrato = "01";
         c.Cedente.ContaBancaria.NumeroContrato = "7654321";
         c.Cedente.ContaBancaria.DigitoContrato = "8";
     },
     "0234017654321812345672000", "2", "45398100700000250750234017654321812345672000",
     "45390.23400 17654.321813 23456.720004 8 10070000025075"},
    {"479", "12345678", "09", nullptr, "0000043210000001234567898", "9",
     "47998100700000250750000043210000001234567898",
     "47990.00007 43210.000006 12345.678986 8 10070000025075"},
    {"653", "12345678", "09", [](TcbTitulo& c) { c.Cedente.CodigoEmpresaBanco = "87654321"; },
     "3000012345678876543210000", "2", "65392100700000250753000012345678876543210000",
     "65393.00001 12345.678879 65432.100009 2 10070000025075"},
    {"745", "12345678901", "09", [](TcbTitulo& c) { c.Cedente.CodigoConvenio = " 7654321 "; },
     "3009007654321123456789010", "0", "74593100700000250753009007654321123456789010",
     "74593.00906 07654.321129 34567.890107 3 10070000025075"},
    {"748", "25200123", "1",
     [](TcbTitulo& c) {
         c.Carteira = "1";
         c.Cedente.ContaBancaria.PostoAgencia = "07";
     },
     "1125200123212340704321102", "2", "74896100700000250751125200123212340704321102",
     "74891.12529 00123.212342 07043.211023 6 10070000025075"},
    {"748", "25200123", "1",
     [](TcbTitulo& c) {
         c.Carteira = "1";
         c.Cedente.ContaBancaria.PostoAgencia = "07";
         c.CobrancaRegistrada = 0;
         c.Cedente.CodigoCedente = "";
     },
     "3125200123012340767890100", "0", "74894100700000250753125200123012340767890100",
     "74893.12525 00123.012346 07678.901005 4 10070000025075"},
    {"756", "1234567", "1",
     [](TcbTitulo& c) {
         c.Carteira = "1";
         c.Cedente.CodigoCedente = "004321";
         c.Parcela = "1";
     },
     "1123401004321712345675100", "5", "75699100700000250751123401004321712345675100",
     "75691.12340 01004.321715 23456.751009 9 10070000025075"},
    {"237", "12345678901", "09",
     [](TcbTitulo& c) { c.Cedente.ContaBancaria.BancoCorrespondente = "229"; },
     "1234091234567890100043210", "0", "23798100700000250751234091234567890100043210",
     "23791.23405 91234.567898 01000.432102 8 10070000025075"},
    {"237", "12345678", "09",
     [](TcbTitulo& c) { c.Cedente.ContaBancaria.BancoCorrespondente = "422"; },
     "1234092612345678900678900", "7", "23791100700000250751234092612345678900678900",
     "23791.23405 92612.345675 89006.789005 1 10070000025075"},
    {"208", "12345678", "09",
     [](TcbTitulo& c) { c.Cedente.ContaBancaria.BancoCorrespondente = "422"; },
     "1234092612345678900678900", "7", "20898100700000250751234092612345678900678900",
     "20891.23406 92612.345675 89006.789005 8 10070000025075"},
    {"237", "123456789", "09",
     [](TcbTitulo& c) {
         c.Cedente.ContaBancaria.BancoCorrespondente = "320";
         c.Cedente.ContaBancaria.CodigoAgenciaCorrespondente = "12";
     },
     "1234090012345678900678900", "0", "23795100700000250751234090012345678900678900",
     "23791.23405 90012.345675 89006.789005 5 10070000025075"},
    {"133", "10000000013", "09", nullptr, "1234091000000001300678900", "P",
     "13398100700000250751234091000000001300678900",
     "13391.23406 91000.000009 13006.789005 8 10070000025075"},
};

TEST(BankRules, FreeFieldCheckDigitBarCodeAndLinePerBank) {
    ScopedClock relogio(EncodeDate(2026, 6, 15));
    for (const CasoBanco& c : casos) {
        TcbTitulo t;
        preencher(t, c.banco);
        t.NossoNumero = c.nossoNumero;
        t.Carteira = c.carteira;
        if (c.ajuste) c.ajuste(t);
        SCOPED_TRACE(std::string("bank ") + c.banco + " our-number " + c.nossoNumero);
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), c.digito);
        auto cb = t.CodigoBarra();
        EXPECT_EQ(cb->Codigo.substr(19), c.campoLivre);
        EXPECT_EQ(cb->Codigo, c.codigo);
        EXPECT_EQ(cb->LinhaDigitavel(), c.linha);
    }
}

TEST(BankRules, EveryBankHasACase) {
    const char* bancos[] = {"001", "004", "021", "033", "094", "104", "133", "208", "212",
                            "224", "237", "246", "274", "275", "329", "336", "341", "347",
                            "356", "399", "409", "422", "453", "457", "479", "594", "604",
                            "637", "643", "653", "707", "745", "748", "756"};
    for (const char* b : bancos) {
        bool achou = false;
        for (const CasoBanco& c : casos) achou = achou || std::string(c.banco) == b;
        EXPECT_TRUE(achou) << b;
    }
}

TEST(BankRules, CorrespondentOf422PutsTheCurrentYearInTheFreeField) {
    TcbTitulo t;
    preencher(t, "237");
    t.NossoNumero = "12345678";
    t.Carteira = "09";
    t.Cedente.ContaBancaria.BancoCorrespondente = "422";
    std::string em2026;
    {
        ScopedClock relogio(EncodeDateTime(2026, 12, 31, 23, 59, 59));
        em2026 = t.CodigoBarra()->Codigo.substr(19);
    }
    ScopedClock relogio(EncodeDate(2027, 1, 1));
    std::string em2027 = t.CodigoBarra()->Codigo.substr(19);
    EXPECT_EQ(em2026.substr(6, 2), "26");
    EXPECT_EQ(em2027.substr(6, 2), "27");
}

// Inputs longer than the field they go into are refused, naming the field, instead of being cut.
TEST(BankRules, OverlongInputsAreRefusedNamingTheField) {
    struct Caso {
        const char* banco;
        void (*ajuste)(TcbTitulo&);
        const char* campo;
    };
    const Caso casos[] = {
        {"341", [](TcbTitulo& t) { t.NossoNumero = "123456789"; }, "NossoNumero"},
        {"341", [](TcbTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = "123456"; },
         "NumeroConta"},
        {"212", [](TcbTitulo& t) { t.Cedente.CodigoConvenio = "87654321"; }, "CodigoConvenio"},
        {"004", [](TcbTitulo& t) { t.Cedente.ContaBancaria.CodigoAgencia = "12345"; },
         "CodigoAgencia"},
        {"399",
         [](TcbTitulo& t) {
             t.CobrancaRegistrada = 0;
             t.NossoNumero = "12345678901234567";
         },
         "NossoNumero"},
        {"756", [](TcbTitulo& t) { t.Parcela = "1/12"; }, "Parcela"},
        // Zero-led too: the key takes the account from the left, so nothing may be dropped.
        {"021", [](TcbTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = "01234567890"; },
         "NumeroConta"},
    };
    for (const Caso& c : casos) {
        TcbTitulo t;
        preencher(t, c.banco);
        t.NossoNumero = "1";
        t.Carteira = "1";
        c.ajuste(t);
        try {
            t.CodigoBarra();
            ADD_FAILURE() << c.banco << " " << c.campo;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.campo), std::string::npos) << e.Message();
        }
    }
}

TEST(BankRules, LeadingZerosBeyondTheWidthAreNotACut) {
    TcbTitulo t;
    preencher(t, "341");
    t.NossoNumero = "0000012345678";
    t.Carteira = "109";
    TcbTitulo u;
    preencher(u, "341");
    u.NossoNumero = "12345678";
    u.Carteira = "109";
    EXPECT_EQ(t.CodigoBarra()->Codigo, u.CodigoBarra()->Codigo);
}

TEST(BankRules, NonDigitInputRaisesConversionError) {
    TcbTitulo t;
    preencher(t, "341");
    t.NossoNumero = "12A45";
    t.Carteira = "109";
    EXPECT_THROW(t.CodigoBarra(), EConvertError);
    EXPECT_THROW(t.CalcularDigitoNossoNumero(), EConvertError);
}

TEST(BankRules, Banestes021DoubleDigitMovesOnWhileTheRemainderIsOne) {
    // Our-number 35, account digit 1: the key "00000035" "00000000001" "4021" has the modulo-10
    // digit 9; with 9 the modulo-11 remainder (weights 2 to 7) is 1, so it wraps to 0, whose
    // remainder is 5: the double digit is "06".
    TcbTitulo t;
    preencher(t, "021");
    t.NossoNumero = "35";
    t.Cedente.ContaBancaria.NumeroConta = "0000000000";
    t.Cedente.ContaBancaria.DigitoConta = "1";
    auto cb = t.CodigoBarra();
    EXPECT_EQ(cb->Codigo.substr(19), "0000003500000000001402106");
    EXPECT_EQ(t.ChaveASBACE, "0000003500000000001402106");
}

TEST(BankRules, C6RemaindersZeroAndOneGiveZeroAndP) {
    // Portfolio 009 weighs 9 x 6 = 54; the our-number's last digit weighs 2 (weights 2 to 7).
    const struct {
        const char* nossoNumero;
        const char* digito;
    } casos[] = {{"1", "P"}, {"6", "0"}, {"5", "2"}};  // sums 56, 66 and 64: remainders 1, 0, 9
    for (const auto& c : casos) {
        TcbTitulo t;
        preencher(t, "336");
        t.NossoNumero = c.nossoNumero;
        t.Carteira = "09";
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), c.digito) << c.nossoNumero;
    }
}

// The bank files of the banks that do not produce them: False and nothing written, or a refusal
// naming the bank.
TEST(BankRules, BankFilesEachBankDoesNotProduce) {
    auto chamar = [](const char* banco, std::string_view operacao, bool& resultado) {
        TcbCobranca* cobranca = nullptr;
        TStringList linhas;
        TStringList* lista = &linhas;
        try {
            resultado = cobranca::chamarBanco<bool, TcbCobranca*&, TStringList*&>(
                banco, operacao, banco, "sem classe %s", "sem operação %s", cobranca, lista);
        } catch (const Exception& e) {
            return e.Message();
        }
        EXPECT_EQ(linhas.Count(), 0) << banco;
        return std::string();
    };
    for (const char* banco :
         {"094", "133", "208", "224", "237", "274", "329", "336", "457", "707", "748", "756"}) {
        for (auto op : {cobranca::opGerarRemessa, cobranca::opLerRetorno}) {
            bool r = true;
            EXPECT_EQ(chamar(banco, op, r), "") << banco << " " << op;
            EXPECT_FALSE(r) << banco << " " << op;
        }
    }
    struct Recusa {
        const char* banco;
        const char* exibido;
        bool retornoComoRemessa;
    };
    const Recusa recusas[] = {
        {"001", "001 - Banco do Brasil SA", false},
        {"004", "004 - BANCO DO NORDESTE", false},
        {"021", "021 - BANESTES", false},
        {"033", "033 - Santander", false},
        {"212", "212 -  Banco Original S/A", false},
        {"246", "246 - ABC do Brasil", false},
        {"275", "356 - Banco Real S.A.", false},
        {"347", "347 - SUDAMERIS", true},
        {"356", "356 - Banco Real ABN AMRO", false},
        {"399", "399 - HSBC", false},
        {"409", "409 - UNIBANCO", false},
        {"422", "422 - Banco Safra", false},
        {"453", "453 - BANCO RURAL", false},
        {"479", "479 - Bank Boston", false},
        {"594", "594 - ASA SCD.", false},
        {"604", "604 - BANCO INDUSTRIAL DO BRASIL", true},
        {"637", "637 - Banco Sofisa S.A.", false},
        {"643", "643 - Banco Pine S/A", false},
        {"745", "745 - CITIBANK", false},
    };
    for (const Recusa& c : recusas) {
        bool r = false;
        EXPECT_EQ(chamar(c.banco, cobranca::opGerarRemessa, r),
                  std::string("Geração de arquivo remessa não está disponível para o banco ") +
                      c.exibido);
        EXPECT_EQ(chamar(c.banco, cobranca::opLerRetorno, r),
                  std::string("Processamento de arquivo ") +
                      (c.retornoComoRemessa ? "remessa" : "retorno") +
                      " não está disponível para o banco " + c.exibido);
    }
}

// For every bank and varied titles: the line and the bar code agree and every check digit holds.
TEST(BankRules, LineAndBarCodeAgreeForVariedTitles) {
    const char* bancos[] = {"001", "004", "021", "033", "094", "104", "133", "208", "212",
                            "224", "237", "246", "274", "275", "329", "336", "341", "347",
                            "356", "399", "409", "422", "453", "457", "479", "594", "604",
                            "637", "643", "653", "707", "745", "748", "756"};
    const char* correspondentes[] = {"", "", "229", "320", "422", "637", "707"};
    std::mt19937 gerador(20250222);
    auto numero = [&](int digitos) {
        std::string s;
        std::uniform_int_distribution<int> d(0, 9);
        for (int i = 0; i < digitos; ++i) s += static_cast<char>('0' + d(gerador));
        return s;
    };
    auto m10 = [](const std::string& s) {
        int soma = 0;
        bool dois = true;
        for (auto it = s.rbegin(); it != s.rend(); ++it, dois = !dois) {
            int p = (*it - '0') * (dois ? 2 : 1);
            soma += p / 10 + p % 10;
        }
        return static_cast<char>('0' + (10 - soma % 10) % 10);
    };
    ScopedClock relogio(EncodeDate(2026, 3, 10));
    std::uniform_int_distribution<int> dias(0, 8000);
    std::uniform_int_distribution<std::int64_t> centavos(0, 9'999'999'999LL);
    std::uniform_int_distribution<int> qual(0, 6);
    for (const char* banco : bancos) {
        for (int i = 0; i < 60; ++i) {
            TcbTitulo t;
            preencher(t, banco);
            // Widths every bank accepts: the narrowest field of each input among the rules.
            t.NossoNumero = numero(1 + i % 6);
            t.Carteira = numero(1);
            t.Cedente.ContaBancaria.CodigoAgencia = numero(3);
            t.Cedente.ContaBancaria.NumeroConta = numero(5);
            t.Cedente.ContaBancaria.DigitoConta = numero(1);
            t.Cedente.ContaBancaria.PostoAgencia = numero(2);
            t.Cedente.ContaBancaria.BancoCorrespondente = correspondentes[qual(gerador)];
            t.Cedente.ContaBancaria.CodigoAgenciaCorrespondente = numero(2);
            t.Cedente.CodigoCedente = numero(5);
            t.Cedente.DigitoCodigoCedente = numero(1);
            t.Cedente.CodigoConvenio = numero(6 + i % 2);
            t.Cedente.Cedente7posicoes = i % 3 == 0;
            t.CobrancaRegistrada = i % 4 == 0 ? 0 : 1;
            t.DataJuliana = numero(4);
            t.TipoImpressaoBoleto = i % 2;
            t.DataVencimento = IncDay(EncodeDate(2000, 7, 3), dias(gerador) * 2);
            t.ValorDocumento = Currency::fromRaw(centavos(gerador) * 100);
            SCOPED_TRACE(std::string("bank ") + banco + " title " + std::to_string(i));

            std::string c = t.CodigoBarra()->Codigo;
            ASSERT_EQ(c.size(), 44u);
            ASSERT_EQ(c.find_first_not_of("0123456789"), std::string::npos) << c;
            EXPECT_EQ(c.substr(0, 4), std::string(banco) + "9");
            int soma = 0;
            int peso = 2;
            for (int k = 43; k >= 0; --k) {
                if (k == 4) continue;
                soma += (c[k] - '0') * peso;
                peso = peso == 9 ? 2 : peso + 1;
            }
            int r = soma % 11;
            EXPECT_EQ(c[4] - '0', r <= 1 ? 1 : 11 - r) << c;

            TcbCobCodBar cb;
            cb.Codigo = c;
            std::string l = cb.LinhaDigitavel();
            ASSERT_EQ(l.size(), 54u) << l;
            std::string f1 = l.substr(0, 5) + l.substr(6, 5);
            std::string f2 = l.substr(12, 5) + l.substr(18, 6);
            std::string f3 = l.substr(25, 5) + l.substr(31, 6);
            EXPECT_EQ(f1.back(), m10(f1.substr(0, 9)));
            EXPECT_EQ(f2.back(), m10(f2.substr(0, 10)));
            EXPECT_EQ(f3.back(), m10(f3.substr(0, 10)));
            // The line carries the code whole: bank and currency, free field, digit, factor
            // and amount.
            EXPECT_EQ(f1.substr(0, 4) + l.substr(38, 1) + l.substr(40, 14) + f1.substr(4, 5) +
                          f2.substr(0, 10) + f3.substr(0, 10),
                      c);
        }
    }
}

}  // namespace
}  // namespace zv
