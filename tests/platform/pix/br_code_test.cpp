#include "platform/pix/br_code.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/pix/pix_types.h"

namespace zv {
namespace {

TEST(BRCode, CrcIsCcittFalse) {
    EXPECT_EQ(crc16BRCode("123456789"), "29B1");
    EXPECT_EQ(crc16BRCode(""), "FFFF");
}

// Expected payloads written field by field (id, two-digit length, value) with their CRC.
TEST(BRCode, StaticCarriesKeyAmountAndTxid) {
    TZvPixQRCodeEstatico qr;
    qr.NomeRecebedor = "FULANO DE TAL";
    qr.CidadeRecebedor = "SAO PAULO";
    qr.ChavePix = "fulano@example.com";
    qr.Valor = Currency::parse("10.5");
    qr.TxId = "TX1";
    EXPECT_EQ(qr.AsString(),
              "000201"
              "26400014br.gov.bcb.pix0118fulano@example.com"
              "52040000"
              "5303986"
              "540510.50"
              "5802BR"
              "5913FULANO DE TAL"
              "6009SAO PAULO"
              "62070503TX1"
              "6304487D");
}

TEST(BRCode, DynamicWithoutAmountOrTxid) {
    TZvPixQRCodeDinamico qr;
    qr.NomeRecebedor = "LOJA";
    qr.CidadeRecebedor = "RECIFE";
    qr.CEPRecebedor = "50000000";
    qr.URL = "pix.example.com/qr/v2/abc";
    EXPECT_EQ(qr.AsString(),
              "000201"
              "010212"
              "26470014br.gov.bcb.pix2525pix.example.com/qr/v2/abc"
              "52040000"
              "5303986"
              "5802BR"
              "5904LOJA"
              "6006RECIFE"
              "610850000000"
              "62070503***"
              "6304FC3B");
}

// The reader takes the dynamic golden above apart and refuses each way a code can be wrong.
TEST(BRCode, ReaderProvesStructureCrcFormatAndDomain) {
    const std::string bom =
        "000201010212"
        "26470014br.gov.bcb.pix2525pix.example.com/qr/v2/abc"
        "520400005303986"
        "5802BR5904LOJA6006RECIFE610850000000"
        "62070503***"
        "6304FC3B";
    const TZvPixBRCodeLido lido = lerBRCode(bom);
    EXPECT_EQ(lido.conta.at("25"), "pix.example.com/qr/v2/abc");
    EXPECT_EQ(lido.campos.at("59"), "LOJA");
    EXPECT_EQ(lido.adicionais.at("05"), "***");
    EXPECT_NO_THROW(lerBRCode(bom.substr(0, bom.size() - 4) + "fc3b"));
    // `corpo` gets its CRC written here, so only the fault named is in it.
    auto comCrc = [](std::string corpo) { return corpo + crc16BRCode(corpo); };
    const struct {
        std::string codigo;
        const char* diz;
    } casos[] = {
        {bom.substr(0, bom.size() - 4) + "FC3C",
         "CRC do BR Code errado: traz FC3C, o certo é FC3B"},
        {"pague-me 10,00", "Não é um BR Code legível"},
        {"", "não começa pelo indicador de formato"},
        {comCrc("0002020102125802BR6304"), "não começa pelo indicador de formato (campo 00 = 01)"},
        {comCrc("000201"
                "5800"
                "6304"),
         "posição 7: campo 58 vazio"},
        {comCrc("0002015802BR5802BR6304"), "posição 13: campo 58 repetido"},
        {"000201"
         "5802BR"
         "6304",
         "posição 13: campo 63 passa do fim do código"},
        {"000201"
         "5899BR",
         "posição 7: campo 58 passa do fim do código"},
        {"000201"
         "5802BR"
         "63",
         "posição 13: campo incompleto"},
        {comCrc("000201"
                "26180014br.gov.xyz.pix"
                "5802BR"
                "6304"),
         "BR Code sem conta PIX"},
        {"000201"
         "5802BR"
         "6204ABCD",
         "sem o CRC (campo 63"},
        {comCrc("000201"
                "26180014br.gov.bcb.pix"
                "62040599"
                "6304"),
         "dados adicionais (campo 62), posição 33: campo 05 passa do fim"},
    };
    for (const auto& c : casos) {
        try {
            lerBRCode(c.codigo);
            ADD_FAILURE() << c.codigo;
        } catch (const EZvPixException& e) {
            EXPECT_NE(e.Message().find(c.diz), std::string::npos)
                << c.codigo << ": " << e.Message();
        }
    }
}

// Two digits announce at most 99 characters: a longer value is refused naming its field, and a
// location loses its https:// (http:// is refused).
TEST(BRCode, WriterRefusesValuesLongerThanTheirField) {
    TZvPixQRCodeDinamico qr;
    qr.NomeRecebedor = std::string(99, 'N');
    qr.CidadeRecebedor = "RECIFE";
    qr.URL = "HTTPS://" + std::string(77, 'u');
    const TZvPixBRCodeLido lido = lerBRCode(qr.AsString());
    EXPECT_EQ(lido.conta.at("25"), std::string(77, 'u'));
    EXPECT_EQ(lido.campos.at("59").size(), 99u);
    const struct {
        std::function<void(TZvPixQRCodeDinamico&)> muda;
        const char* diz;
    } casos[] = {
        {[](auto& q) { q.NomeRecebedor = std::string(100, 'N'); },
         "nome do recebedor (campo 59) com 100 caracteres; cabem no máximo 99"},
        {[](auto& q) { q.CidadeRecebedor = std::string(120, 'C'); },
         "cidade do recebedor (campo 60) com 120 caracteres"},
        {[](auto& q) { q.URL = std::string(78, 'u'); },
         "location (campo 25) com 78 caracteres; cabem no máximo 77"},
        {[](auto& q) { q.URL = "http://pix.example.com/qr/1"; }, "usa http://"},
        {[](auto& q) { q.URL = "ftp://pix.example.com/qr/1"; }, "usa ftp://"},
        {[](auto& q) { q.TxId = std::string(96, 'T'); },
         "txid (campo 05) com 96 caracteres; cabem no máximo 95"},
    };
    for (const auto& c : casos) {
        TZvPixQRCodeDinamico q = qr;
        c.muda(q);
        try {
            q.AsString();
            ADD_FAILURE() << c.diz;
        } catch (const EZvPixException& e) {
            EXPECT_NE(e.Message().find(c.diz), std::string::npos) << e.Message();
        }
    }
    TZvPixQRCodeEstatico estatico;
    estatico.NomeRecebedor = "N";
    estatico.CidadeRecebedor = "C";
    estatico.ChavePix = "fulano@example.com";
    estatico.infoAdicional = std::string(60, 'i');
    EXPECT_THROW(estatico.AsString(), EZvPixException);  // 18 + 22 + 64 > 99 in field 26
    estatico.infoAdicional = std::string(55, 'i');
    EXPECT_EQ(lerBRCode(estatico.AsString()).conta.at("02").size(), 55u);
}

TEST(BRCode, KeyTypes) {
    const struct {
        const char* chave;
        TZvPIXTipoChave tipo;
    } cases[] = {
        {"fulano@example.com", tchEmail},
        {"52998224725", tchCPF},
        {"52998224726", tchNenhuma},  // wrong check digit
        {"11222333000181", tchCNPJ},
        {"+5511987654321", tchCelular},
        {"5511987654321", tchNenhuma},
        {"123e4567-e89b-12d3-a456-426614174000", tchAleatoria},
        {"123e4567e89b12d3a456426614174000", tchNenhuma},
        {"", tchNenhuma},
    };
    for (const auto& c : cases) EXPECT_EQ(detectarTipoChave(c.chave), c.tipo) << c.chave;
}

TEST(BRCode, TxidAndGuidShapes) {
    std::set<std::string> vistos;
    for (int i = 0; i < 20; ++i) {
        const std::string t = gerarTXID();
        ASSERT_EQ(t.size(), 32u);
        EXPECT_EQ(t.find_first_not_of("0123456789ABCDEF"), std::string::npos) << t;
        vistos.insert(t);
    }
    EXPECT_EQ(vistos.size(), 20u);
    const std::string g = gerarGUID();
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g.front(), '{');
    EXPECT_EQ(g[9], '-');
    EXPECT_EQ(g.back(), '}');
}

TEST(BRCode, StateAbbreviations) {
    EXPECT_EQ(validarUF("SP"), "");
    EXPECT_EQ(validarUF("XX"), "UF inválida: XX");
    EXPECT_EQ(validarUF("sp"), "UF inválida: sp");
}

}  // namespace
}  // namespace zv
