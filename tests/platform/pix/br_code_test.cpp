#include "platform/pix/br_code.h"

#include <gtest/gtest.h>

#include <set>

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
