/*
 * Checks the text of PIX QR codes in both directions, along with the helpers for keys, identifiers
 * and state abbreviations. The static and dynamic records turn their fields into one string
 * through AsString, and lerBRCode takes such a string apart into maps of top-level, account and
 * additional fields. The reader tests start from a good code, damage one spot and recompute the
 * checksum with crc16BRCode, so that the refusal comes from the damage and not from the CRC.
 * Refusals are EZvPixException, matched by a fragment of the message. The writer test passes its
 * output back through the reader, so the two have to agree on the rules.
 */
#include "platform/pix/br_code.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/pix/pix_types.h"

namespace zv {
namespace {

// "29B1" is the published check value of CRC-16/CCITT-FALSE for these nine digits. With no input
// the register keeps its starting value, so "FFFF" pins the seed and the absence of a final XOR.
TEST(BRCode, CrcIsCcittFalse) {
    EXPECT_EQ(crc16BRCode("123456789"), "29B1");
    EXPECT_EQ(crc16BRCode(""), "FFFF");
}

// Expected payloads written field by field (id, two-digit length, value) with their CRC.
TEST(BRCode, StaticCarriesKeyAmountAndTxid) {
    // Lengths of nested fields include their own headers. Field 26 is 40 long: 4 + 14 for the
    // domain name plus 4 + 18 for the key. The amount 10.5 is padded to "10.50", hence length 05,
    // and field 62 holds "0503TX1", 7 characters.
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
    // An unset amount drops field 54 altogether, while an unset TXID still yields field 62 with
    // "***". The location has 25 characters, so field 26 is (4 + 14) + (4 + 25) = 47 long.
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
    // The CRC is compared without regard to letter case: "fc3b" is as good as "FC3B".
    EXPECT_NO_THROW(lerBRCode(bom.substr(0, bom.size() - 4) + "fc3b"));
    // `corpo` gets its CRC written here, so only the fault named is in it.
    auto comCrc = [](std::string corpo) { return corpo + crc16BRCode(corpo); };
    // Positions in the messages count from 1 over the whole code, also inside a nested field. In
    // the last case "000201" takes 6 characters, field 26 takes 22 and the header "6204" takes 4,
    // so the broken field 05 starts at 33. Several codes that run past their end carry no valid
    // CRC and still report the structural fault, so structure has to be checked before the
    // checksum. Here comCrc expects the caller to have written "6304" already.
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
            // Reached when the reader accepts a bad code. It records the failure and lets the loop
            // go on to the remaining cases; an exception of another type would leave the test at
            // once.
            ADD_FAILURE() << c.codigo;
        } catch (const EZvPixException& e) {
            EXPECT_NE(e.Message().find(c.diz), std::string::npos)
                << c.codigo << ": " << e.Message();
        }
    }
}

// Each rule of the central bank's BR Code, broken one at a time in the golden above (the CRC
// written right, so only the fault named is in it): every one is refused naming what is wrong.
TEST(BRCode, ReaderRefusesEveryCodeOutsideTheRules) {
    // Writes id, two-digit length and value: campo("00", "br.gov.bcb.pix") gives
    // "0014br.gov.bcb.pix". The length is padded below 10 but not capped, so a value over 99
    // characters would get three digits and break the format.
    auto campo = [](const std::string& id, const std::string& valor) {
        return id + (valor.size() < 10 ? "0" : "") + std::to_string(valor.size()) + valor;
    };
    // The account template nests two fields, the PIX domain under 00 and the location under 25;
    // the outer campo call then measures both together with their headers.
    auto contaCom = [&](const std::string& id, const std::string& location) {
        return campo(id, campo("00", "br.gov.bcb.pix") + campo("25", location));
    };
    const std::string conta = contaCom("26", "pix.example.com/qr/v2/abc");
    // The good code is cut in two after the currency field, the place where an amount would go. It
    // differs from the golden code above in leaving out the postal code, field 61.
    const std::string antes = "000201010212" + conta + "520400005303986";
    const std::string depois = "5802BR5904LOJA6006RECIFE62070503***";
    // Unlike the lambda of the same name in the previous test, this one appends "6304" itself. The
    // checksum covers those four characters, so they have to be added before it is computed.
    auto comCrc = [](std::string corpo) {
        corpo += "6304";
        return corpo + crc16BRCode(corpo);
    };
    // The unedited code has to pass first; otherwise the refusals below could come from the base
    // and prove nothing about the edits.
    EXPECT_NO_THROW(lerBRCode(comCrc(antes + depois)));
    // Erases the first occurrence of the given text. The text has to be present in the base code:
    // find would otherwise return npos and erase would throw std::out_of_range.
    auto sem = [&](const std::string& campo) {
        std::string c = antes + depois;
        c.erase(c.find(campo), campo.size());
        return comCrc(c);
    };
    // Replaces the first occurrence and recomputes nothing but the CRC, so the replacement must
    // bring its own correct lengths, as in "5904LOJA" turned into "5926" plus 26 letters.
    auto troca = [&](const std::string& de, const std::string& para) {
        std::string c = antes + depois;
        c.replace(c.find(de), de.size(), para);
        return comCrc(c);
    };
    // Replacements keep the structure whole so that the rule itself is what fails. "LOJ" followed
    // by the two bytes C3 83 is declared with length 05, its size in bytes, and is refused for its
    // characters. The name and city cases sit one above their limits, 26 against 25 and 16 against
    // 15.
    const struct {
        std::string codigo;
        const char* diz;
    } casos[] = {
        {sem("010212"), "sem o campo 01 (ponto de iniciação) de um código dinâmico"},
        {sem(conta), "BR Code sem conta PIX"},
        {sem("52040000"), "sem o campo 52 (categoria)"},
        {sem("5303986"), "sem o campo 53 (moeda)"},
        {sem("5802BR"), "sem o campo 58 (país)"},
        {sem("5904LOJA"), "sem o campo 59 (nome do recebedor)"},
        {sem("6006RECIFE"), "sem o campo 60 (cidade do recebedor)"},
        {sem("62070503***"), "sem o campo 62 (dados adicionais)"},
        {troca("62070503***", "62070703abc"), "sem o campo 62, 05 (txid)"},
        {troca(conta, campo("26", campo("00", "br.gov.bcb.pix"))),
         "sem o campo 26, 01 (chave PIX) nem 26, 25"},
        {troca("5303986", "5303840"), "moeda (campo 53) 840; o PIX é em reais (986)"},
        {troca("5802BR", "5802US"), "país (campo 58) US, não BR"},
        {troca("010212", "010211"), "dinâmico com o campo 01 = 11, não 12"},
        {troca("52040000", "5204ABCD"), "categoria (campo 52) ABCD"},
        {troca("520400005303986", "5204000053039865404dez0"), "valor (campo 54) dez0"},
        {troca(conta, conta + contaCom("27", "outro.example.net/x/1")),
         "duas contas PIX (campos 26 e 27)"},
        {troca(conta, campo("26", campo("00", "br.gov.bcb.pix") + campo("01", "outro@example.com") +
                                      campo("25", "pix.example.com/qr/v2/abc"))),
         "chave PIX (campo 26, 01) e location (campo 26, 25) na mesma conta"},
        {troca("5904LOJA", "5926" + std::string(26, 'L')),
         "nome do recebedor (campo 59) de 26 caracteres; cabem no máximo 25"},
        {troca("6006RECIFE", "6016" + std::string(16, 'C')),
         "cidade do recebedor (campo 60) de 16 caracteres; cabem no máximo 15"},
        {troca("62070503***", "62300526" + std::string(26, 'T')), "txid (campo 62, 05)"},
        {troca("62070503***", "62080504T-01"), "txid (campo 62, 05) T-01"},
        {troca("5904LOJA", "5905LOJ\xC3\x83"), "fora do conjunto permitido (ASCII imprimível)"},
        {troca(conta, contaCom("26", "javascript:alert(1)")),
         "\"javascript:alert(1)\" não é um host seguido de caminho"},
        {troca(conta, contaCom("26", "pix.example.com/qr/v2 ab")), "tem espaço"},
        {troca(conta, contaCom("26", "//pix.example.com/qr/v2")),
         "não é um host seguido de caminho"},
        {troca(conta, contaCom("26", "https://pix.example.com/qr")),
         "não é um host seguido de caminho"},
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

// Name and city go in as a payer's app reads them: accents removed, cut to 25 and 15 characters,
// so every length counts characters and bytes alike; a location must be a host and path.
TEST(BRCode, WriterKeepsEveryFieldWithinTheRules) {
    TZvPixQRCodeDinamico qr;
    qr.NomeRecebedor = "  Padaria São João d'Água Confeitaria  ";
    qr.CidadeRecebedor = "São José dos Campos";
    qr.URL = "HTTPS://pix.example.com/qr/v2/" + std::string(47, 'u');
    qr.TxId = std::string(32, 'A');  // a charge's TXID does not fit field 05: the location names it
    const std::string codigo = qr.AsString();
    // Reading the result back proves more than comparing text: the scheme is gone from the
    // location whatever its letter case, and the lengths fit the shortened name and city. The
    // apostrophe became a space and counts towards the 25 characters.
    const TZvPixBRCodeLido lido = lerBRCode(codigo);
    EXPECT_EQ(lido.conta.at("25"), "pix.example.com/qr/v2/" + std::string(47, 'u'));
    EXPECT_EQ(lido.campos.at("59"), "Padaria Sao Joao d Agua C");
    EXPECT_EQ(lido.campos.at("60"), "Sao Jose dos Ca");
    EXPECT_EQ(lido.adicionais.at("05"), "***");
    EXPECT_NE(codigo.find("5925Padaria Sao Joao d Agua C6015Sao Jose dos Ca"), std::string::npos)
        << codigo;
    // A tab and the four-byte emoji each turn into one space, while accented letters lose their
    // accent.
    EXPECT_EQ(textoBRCode("Ação\tÇ\xF0\x9F\x98\x80!", 25), "Acao C !");
    // The location limit of 77 follows from field 26: 99 characters at most, less 18 for the
    // domain name and 4 for the header of field 25. "pix.example.com/" has 16 characters, so
    // adding 62 gives 78, one too many. A name made of nothing but spaces and a typographic quote
    // ends up empty after conversion.
    const struct {
        std::function<void(TZvPixQRCodeDinamico&)> muda;
        const char* diz;
    } casos[] = {
        {[](auto& q) { q.NomeRecebedor = " \xE2\x80\x9C "; }, "nome do recebedor (campo 59) vazio"},
        {[](auto& q) { q.CidadeRecebedor = ""; }, "cidade do recebedor (campo 60) vazia"},
        {[](auto& q) { q.URL = "pix.example.com/" + std::string(62, 'u'); },
         "location (campo 25) com 78 caracteres; cabem no máximo 77"},
        {[](auto& q) { q.URL = "http://pix.example.com/qr/1"; }, "usa http://"},
        {[](auto& q) { q.URL = "ftp://pix.example.com/qr/1"; }, "usa ftp://"},
        {[](auto& q) { q.URL = "javascript:alert(1)"; }, "não é um host seguido de caminho"},
        {[](auto& q) { q.URL = "//pix.example.com/qr/1"; }, "não é um host seguido de caminho"},
        {[](auto& q) { q.URL = "pix.example.com/qr/1 2"; }, "tem espaço"},
        {[](auto& q) { q.URL = "pix.example.com"; }, "não é um host seguido de caminho"},
        {[](auto& q) { q.URL = "pix.exa_mple.com/q"; }, "host inválido"},
    };
    for (const auto& c : casos) {
        // Each case edits a fresh copy of the good record, so one broken field does not carry over
        // into the next case.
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
    // With 55 characters the sum is 18 + 22 + 59 = 99, which just fits.
    EXPECT_EQ(lerBRCode(estatico.AsString()).conta.at("02").size(), 55u);
    estatico.TxId = std::string(26, 'T');  // a static code's TXID is the payer's reference
    // The information text still has the 55 characters that passed above, so the long TXID is the
    // cause of this throw. A dynamic code replaces a TXID that does not fit with "***"; a static
    // one refuses it.
    EXPECT_THROW(estatico.AsString(), EZvPixException);
}

TEST(BRCode, KeyTypes) {
    // The CPF check digits are computed modulo 11. For 529982247 the first weighted sum is 295,
    // and 2950 mod 11 is 2; the second is 347, and 3470 mod 11 is 5, so the number must end in 25.
    // A phone key needs its plus sign, and a random key needs its hyphens.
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
    // The set drops duplicates, so a size of 20 means that no TXID came twice.
    EXPECT_EQ(vistos.size(), 20u);
    const std::string g = gerarGUID();
    // 38 characters are 32 digits, 4 hyphens and 2 braces. Index 9 is the first hyphen, after the
    // opening brace and eight digits.
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g.front(), '{');
    EXPECT_EQ(g[9], '-');
    EXPECT_EQ(g.back(), '}');
}

TEST(BRCode, StateAbbreviations) {
    EXPECT_EQ(validarUF("SP"), "");
    EXPECT_EQ(validarUF("XX"), "UF inválida: XX");
    // The comparison is case-sensitive: the caller has to pass the abbreviation in capitals.
    EXPECT_EQ(validarUF("sp"), "UF inválida: sp");
}

}  // namespace
}  // namespace zv
