/*
 * Checks how PIX charge and payment records are read from JSON, written back, copied, cleared and
 * compared, and how their dates, amounts and status texts are converted. Most tests run in a
 * fixture that fixes the process time zone first, because records hold local time while the JSON
 * carries offsets. One long sample charge feeds the reading, round-trip, copy and error tests. The
 * error tests load that sample before the bad text, so that a record changed halfway through a
 * failed load would be noticed.
 */
#include "platform/pix/pix_schema.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace zv {
namespace {

// Holds the process time zone for one test, so local date-times do not depend on the machine.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may no longer be valid once the variable changes.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // tzset makes the C library take up the new TZ value before the test converts its first
        // date.
        tzset();
    }
    ~ScopedTimeZone() {
        // A variable that did not exist has to be removed again, not set to an empty text, which
        // the C library would treat as a zone of its own.
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the variable a second time, possibly after another holder had set it.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    // Empty when TZ was not set at the start, which differs from being set to an empty text.
    std::optional<std::string> previous_;
};

// Returns the message so that a test can compare the whole text in one line. Exceptions not
// derived from Exception pass through and fail the test; a call that raises nothing gives "(no
// error)", which then shows up in the failed comparison.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no error)";
}

// Builds local wall-clock time, with no offset attached; which instant it means depends on the
// zone in force.
TDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return EncodeDateTime(y, mo, d, h, mi, s, ms);
}

// An answered immediate charge as the central bank's API documents it: paid twice, with a field
// this record does not know, a returned payment and a JSON null.
constexpr const char* cobranca = R"({
  "calendario": { "criacao": "2020-09-09T20:15:00.358Z", "expiracao": 3600 },
  "txid": "7978c0c97ea847e78e8849634473c1f1",
  "revisao": 2,
  "loc": {
    "id": 7768,
    "location": "pix.example.com/qr/9d36b84fc70b478fb95c12729b90ca25",
    "tipoCob": "cob",
    "criacao": "2020-09-09T20:15:00.358Z"
  },
  "location": "pix.example.com/qr/9d36b84fc70b478fb95c12729b90ca25",
  "status": "CONCLUIDA",
  "devedor": { "cnpj": "12345678000195", "nome": "Empresa de Serviços SA" },
  "valor": { "original": "1234.56", "modalidadeAlteracao": 1 },
  "chave": "7d9f0335-8dcc-4054-9bf9-0dbd61d36906",
  "solicitacaoPagador": "Serviço realizado.",
  "infoAdicionais": [
    { "nome": "Campo 1", "valor": "Informação Adicional1 do PSP-Recebedor" },
    { "nome": "Campo 2", "valor": "Informação Adicional2 do PSP-Recebedor" }
  ],
  "pixCopiaECola": "00020101021226830014br.gov.bcb.pix2561pix.example.com6304EA3F",
  "pix": [
    {
      "endToEndId": "E12345678202009091221abcdef12345",
      "txid": "7978c0c97ea847e78e8849634473c1f1",
      "valor": "0.10",
      "chave": null,
      "horario": "2020-09-09T20:15:00.358-03:00",
      "infoPagador": "Pagamento da cobrança de março, João"
    },
    {
      "endToEndId": "E12345678202009101303abcdef67890",
      "txid": "7978c0c97ea847e78e8849634473c1f1",
      "valor": "1234.46",
      "chave": "7d9f0335-8dcc-4054-9bf9-0dbd61d36906",
      "horario": "2020-09-10T13:03:33.902Z",
      "infoPagador": "Ação nº 2 — saldo",
      "devolucoes": [ { "id": "D1", "valor": "1.00", "status": "EM_PROCESSAMENTO" } ]
    }
  ],
  "campoNovoDoPSP": { "qualquer": [1, 2, 3] }
})";

// São Paulo's old rule, written out so that no time-zone database is needed: -03:00, and summer
// time at -02:00 from the first Sunday of November to the third Sunday of February.
constexpr const char* saoPauloComVerao = "<-03>3<-02>,M11.1.0/0,M2.3.0/0";

// The member is built before each test body and destroyed after it, so every TEST_F here runs
// under the same rule and the previous zone comes back even when an assertion ends the test early.
class PixSchemaTest : public ::testing::Test {
  protected:
    ScopedTimeZone zone{saoPauloComVerao};
};

TEST_F(PixSchemaTest, ReadsAnAnsweredChargeFieldByField) {
    TZvPIXCobCompleta cob;
    cob.LoadFromJSON(cobranca);

    // September lies outside summer time, so 20:15 UTC is 17:15 at -03:00. The milliseconds
    // survive the conversion.
    EXPECT_EQ(cob.calendario.criacao, at(2020, 9, 9, 17, 15, 0, 358));
    EXPECT_EQ(cob.calendario.expiracao, 3600);
    EXPECT_EQ(cob.txid, "7978c0c97ea847e78e8849634473c1f1");
    EXPECT_EQ(cob.revisao, 2);
    EXPECT_EQ(cob.loc.id, 7768);
    EXPECT_EQ(cob.loc.location, "pix.example.com/qr/9d36b84fc70b478fb95c12729b90ca25");
    EXPECT_EQ(cob.loc.tipoCob, tcoCOB);
    EXPECT_EQ(cob.loc.criacao, at(2020, 9, 9, 17, 15, 0, 358));
    EXPECT_EQ(cob.location, cob.loc.location);
    EXPECT_EQ(cob.status, stcCONCLUIDA);
    EXPECT_EQ(cob.devedor.cnpj, "12345678000195");
    EXPECT_EQ(cob.devedor.cpf, "");
    EXPECT_EQ(cob.devedor.nome, "Empresa de Serviços SA");
    // Currency counts ten-thousandths: 1234.56 is 12345600 raw.
    EXPECT_EQ(cob.valor.original, Currency::fromRaw(12345600));
    // The JSON holds the number 1 here, and the record keeps it as a boolean.
    EXPECT_TRUE(cob.valor.modalidadeAlteracao);
    EXPECT_EQ(cob.chave, "7d9f0335-8dcc-4054-9bf9-0dbd61d36906");
    EXPECT_EQ(cob.solicitacaoPagador, "Serviço realizado.");
    ASSERT_EQ(cob.infoAdicionais.size(), 2u);
    EXPECT_EQ(cob.infoAdicionais[1].nome, "Campo 2");
    EXPECT_EQ(cob.infoAdicionais[1].valor, "Informação Adicional2 do PSP-Recebedor");
    EXPECT_EQ(cob.pixCopiaECola, "00020101021226830014br.gov.bcb.pix2561pix.example.com6304EA3F");

    ASSERT_EQ(cob.pix.size(), 2u);
    EXPECT_EQ(cob.pix[0].endToEndId, "E12345678202009091221abcdef12345");
    EXPECT_EQ(cob.pix[0].txid, cob.txid);
    EXPECT_EQ(cob.pix[0].valor, Currency::fromRaw(1000));
    // A JSON null reads like an absent field and raises nothing.
    EXPECT_EQ(cob.pix[0].chave, "");
    // This time already carries -03:00, so it stays at 20:15; the second payment ends in Z and
    // moves from 13:03 to 10:03.
    EXPECT_EQ(cob.pix[0].horario, at(2020, 9, 9, 20, 15, 0, 358));
    EXPECT_EQ(cob.pix[0].infoPagador, "Pagamento da cobrança de março, João");
    EXPECT_EQ(cob.pix[1].endToEndId, "E12345678202009101303abcdef67890");
    EXPECT_EQ(cob.pix[1].valor, Currency::fromRaw(12344600));
    EXPECT_EQ(cob.pix[1].chave, "7d9f0335-8dcc-4054-9bf9-0dbd61d36906");
    EXPECT_EQ(cob.pix[1].horario, at(2020, 9, 10, 10, 3, 33, 902));
    EXPECT_EQ(cob.pix[1].infoPagador, "Ação nº 2 — saldo");
}

TEST_F(PixSchemaTest, WrittenChargeReadsBackEqual) {
    TZvPIXCobCompleta cob;
    cob.LoadFromJSON(cobranca);
    const std::string escrito = cob.AsJSON();

    TZvPIXCobCompleta lido;
    lido.LoadFromJSON(escrito);
    // Equal records show that reading loses nothing the writer put out, and equal texts show that
    // a second write changes nothing.
    EXPECT_EQ(lido, cob);
    EXPECT_EQ(lido.AsJSON(), escrito);
    // Text stays UTF-8, not escaped.
    EXPECT_NE(escrito.find("\"infoPagador\":\"Ação nº 2 — saldo\""), std::string::npos);
}

TEST_F(PixSchemaTest, WritesApiTextsAndLeavesEmptyFieldsOut) {
    TZvPIXPix pagamento;
    pagamento.endToEndId = "E1";
    pagamento.valor = Currency::fromRaw(1000);
    pagamento.horario = at(2020, 9, 10, 10, 3, 33, 902);
    // The time is written with the local offset and the amount as text with two decimals. The
    // TXID, key and payer text were not set and leave no trace.
    EXPECT_EQ(pagamento.AsJSON(),
              R"({"endToEndId":"E1","valor":"0.10","horario":"2020-09-10T10:03:33.902-03:00"})");

    TZvPIXCobCompleta cob;
    EXPECT_EQ(cob.AsJSON(), "{}");
    cob.status = stcREMOVIDA_PELO_PSP;
    cob.valor.original = Currency::fromRaw(12345600);
    cob.loc.id = 42;
    cob.loc.tipoCob = tcoCOBV;
    cob.calendario.expiracao = 86400;
    // Nested objects appear as soon as one of their fields is set, and carry that field alone:
    // "calendario" has no creation date here. The untouched debtor object is left out as a whole.
    EXPECT_EQ(cob.AsJSON(), R"({"calendario":{"expiracao":86400},"loc":{"id":42,"tipoCob":"cobv"},)"
                            R"("status":"REMOVIDA_PELO_PSP","valor":{"original":"1234.56"}})");
}

TEST_F(PixSchemaTest, AssignCopiesDeep) {
    TZvPIXCobCompleta origem;
    origem.LoadFromJSON(cobranca);
    const TZvPIXCobCompleta antes = origem;

    TZvPIXCobCompleta copia;
    copia.Assign(origem);
    // This has to be an ASSERT: if the copy had failed, the next line could index an empty list.
    ASSERT_EQ(copia, origem);
    // The edits reach a list element, the list's length, nested records and a plain field. Any
    // storage shared between the two objects would show up in `origem`, which is compared with a
    // snapshot taken earlier.
    copia.pix[0].valor = Currency(5);
    copia.pix.pop_back();
    copia.infoAdicionais[0].valor = "outro";
    copia.loc.location = "outro";
    copia.devedor.nome = "outro";
    copia.status = stcATIVA;
    EXPECT_EQ(origem, antes);
}

TEST_F(PixSchemaTest, ClearAndIsEmpty) {
    TZvPIXCobCompleta cob;
    EXPECT_TRUE(cob.IsEmpty());
    cob.LoadFromJSON("{}");
    EXPECT_TRUE(cob.IsEmpty());
    cob.pix.emplace_back();
    EXPECT_FALSE(cob.IsEmpty());  // a payment, even a blank one, is content
    // The record still holds the blank payment from above when the sample is loaded, so this also
    // loads over earlier content.
    cob.LoadFromJSON(cobranca);
    EXPECT_FALSE(cob.IsEmpty());
    cob.Clear();
    EXPECT_TRUE(cob.IsEmpty());
    EXPECT_EQ(cob.status, stcNENHUM);
    EXPECT_TRUE(cob.pix.empty());

    TZvPIXLocationCompleta loc;
    // A date alone is enough to make a record count as filled.
    loc.criacao = at(2020, 1, 1, 0, 0, 0);
    EXPECT_FALSE(loc.IsEmpty());
}

// Pairs a bad text with the complete message expected for it, not a fragment.
struct BadJson {
    const char* json;
    const char* message;
};

TEST_F(PixSchemaTest, BadJsonRaisesNamingTheFieldAndKeepsTheRecord) {
    // Fields are named by their path, with list indexes counted from 0, so "pix[1].valor" is the
    // second payment. Lines and columns of syntax errors count from 1. 4294967296 is 2^32, too
    // large for a 32-bit integer, and 18446744073709551615 is 2^64 - 1, too large for a signed
    // 64-bit one. Amounts must be text with a decimal point and no more than two decimals, and
    // status texts are case-sensitive.
    const BadJson cases[] = {
        {"", "JSON PIX inválido na linha 1, coluna 1"},
        {"{\n  \"txid\": \"a\",\n  x\n}", "JSON PIX inválido na linha 3, coluna 3"},
        {"[]", "JSON PIX inválido: esperado um objeto"},
        {R"({"txid": 5})", R"(Campo "txid" do JSON PIX: esperado texto)"},
        {R"({"revisao": "1"})", R"(Campo "revisao" do JSON PIX: esperado número inteiro)"},
        {R"({"calendario": {"expiracao": 1.5}})",
         R"(Campo "calendario.expiracao" do JSON PIX: esperado número inteiro)"},
        {R"({"calendario": {"expiracao": 4294967296}})",
         R"(Campo "calendario.expiracao" do JSON PIX: valor fora do intervalo 4294967296)"},
        {R"({"calendario": {"criacao": "09/09/2020 20:15"}})",
         R"(Campo "calendario.criacao" do JSON PIX: data e hora inválida "09/09/2020 20:15")"},
        {R"({"calendario": "2020"})", R"(Campo "calendario" do JSON PIX: esperado objeto)"},
        {R"({"loc": {"id": 18446744073709551615}})",
         R"(Campo "loc.id" do JSON PIX: valor fora do intervalo 18446744073709551615)"},
        {R"({"loc": {"tipoCob": "cobx"}})",
         R"(Campo "loc.tipoCob" do JSON PIX: valor inválido "cobx")"},
        {R"({"status": "PENDENTE"})", R"(Campo "status" do JSON PIX: valor inválido "PENDENTE")"},
        {R"({"status": "ativa"})", R"(Campo "status" do JSON PIX: valor inválido "ativa")"},
        {R"({"valor": {"original": 10.5}})",
         R"(Campo "valor.original" do JSON PIX: esperado texto)"},
        {R"({"valor": {"original": "10,50"}})",
         R"(Campo "valor.original" do JSON PIX: valor inválido "10,50")"},
        {R"({"valor": {"original": "4.1325"}})",
         R"(Campo "valor.original" do JSON PIX: valor com mais de duas casas decimais "4.1325")"},
        {R"({"valor": {"modalidadeAlteracao": 2}})",
         R"(Campo "valor.modalidadeAlteracao" do JSON PIX: valor fora do intervalo 2)"},
        {R"({"infoAdicionais": [{"nome": ["a"]}]})",
         R"(Campo "infoAdicionais[0].nome" do JSON PIX: esperado texto)"},
        {R"({"pix": {}})", R"(Campo "pix" do JSON PIX: esperado lista)"},
        {R"({"pix": [{}, 1]})", R"(Campo "pix[1]" do JSON PIX: esperado objeto)"},
        {R"({"pix": [{"valor": "1.00"}, {"valor": "1.2.3"}]})",
         R"(Campo "pix[1].valor" do JSON PIX: valor inválido "1.2.3")"},
        {R"({"pix": [{"horario": "2020-09-10T13:03:33"}, {"horario": "2020-02-30T00:00:00Z"}]})",
         R"(Campo "pix[1].horario" do JSON PIX: data e hora inválida "2020-02-30T00:00:00Z")"},
    };
    for (const BadJson& c : cases) {
        SCOPED_TRACE(c.json);
        TZvPIXCobCompleta cob;
        cob.LoadFromJSON(cobranca);
        const TZvPIXCobCompleta antes = cob;
        EXPECT_EQ(errorOf([&] { cob.LoadFromJSON(c.json); }), c.message);
        // A failed load must leave the record as it was, also when earlier parts were readable: in
        // one case pix[0] holds a valid "1.00" before pix[1] fails.
        EXPECT_EQ(cob, antes);
    }
}

TEST_F(PixSchemaTest, RaisesThePixExceptionType) {
    TZvPIXCobCompleta cob;
    // errorOf catches the base type Exception, so the table above would not notice a change of
    // type; this line pins it.
    EXPECT_THROW(cob.LoadFromJSON(R"({"status": "X"})"), EZvPixException);
}

TEST_F(PixSchemaTest, AmountsAreExact) {
    TZvPIXPix p;
    p.LoadFromJSON(R"({"valor": "0.10"})");
    EXPECT_EQ(p.valor, Currency::fromRaw(1000));
    p.LoadFromJSON(R"({"valor": "1234.56"})");
    EXPECT_EQ(p.valor, Currency::fromRaw(12345600));
    p.LoadFromJSON(R"({"valor": "9999999999.99"})");
    EXPECT_EQ(p.valor, Currency::fromRaw(99999999999900));

    // Raw values have four decimals and are rounded to the nearest cent: 12345 is 1.2345 and gives
    // 1.23, 12355 gives 1.24. The exact half, 50 or 0.005, goes up to 0.01, while 49 falls to
    // 0.00. Negative amounts round by magnitude, so -12355 becomes -1.24.
    const std::pair<std::int64_t, const char*> written[] = {
        {1000, "0.10"},    {12345600, "1234.56"},
        {10000, "1.00"},   {0, "0.00"},
        {12345, "1.23"},   {12355, "1.24"},
        {50, "0.01"},      {49, "0.00"},
        {-12355, "-1.24"}, {99999999999900, "9999999999.99"},
    };
    for (const auto& [raw, text] : written)
        EXPECT_EQ(formatPIXAmount(Currency::fromRaw(raw)), text);
}

TEST_F(PixSchemaTest, StatusTexts) {
    const std::pair<TZvPIXStatusCobranca, const char*> texts[] = {
        {stcNENHUM, ""},
        {stcATIVA, "ATIVA"},
        {stcCONCLUIDA, "CONCLUIDA"},
        {stcREMOVIDA_PELO_USUARIO_RECEBEDOR, "REMOVIDA_PELO_USUARIO_RECEBEDOR"},
        {stcREMOVIDA_PELO_PSP, "REMOVIDA_PELO_PSP"},
    };
    for (const auto& [status, text] : texts) {
        EXPECT_EQ(pixStatusCobrancaToString(status), text);
        // Reset for each pair, so a reader that reported success without writing its result would
        // be caught for all statuses but stcATIVA itself.
        TZvPIXStatusCobranca lido = stcATIVA;
        ASSERT_TRUE(tryStringToPIXStatusCobranca(text, lido)) << text;
        EXPECT_EQ(lido, status);
    }
    TZvPIXStatusCobranca lido = stcATIVA;
    // The beginning of a valid status is not enough; the whole text has to match.
    EXPECT_FALSE(tryStringToPIXStatusCobranca("REMOVIDA", lido));
}

TEST_F(PixSchemaTest, Rfc3339ReadsAnyOffsetIntoLocalTime) {
    // An offset is first taken back to UTC: 18:33:33.5 at +05:30 is 13:03:33.5 UTC and
    // 10:03:33.500 local. Digits beyond milliseconds are cut, not rounded, so .9029999 stays 902.
    // Under summer time 01:00 UTC on 1 January is 23:00 of the day before, in the previous year. A
    // text without an offset is taken as local time.
    const std::pair<const char*, TDateTime> lidos[] = {
        {"2020-09-10T13:03:33.902Z", at(2020, 9, 10, 10, 3, 33, 902)},
        {"2020-09-10t13:03:33z", at(2020, 9, 10, 10, 3, 33)},
        {"2020-09-10T10:03:33-03:00", at(2020, 9, 10, 10, 3, 33)},
        {"2020-09-10T18:33:33.5+05:30", at(2020, 9, 10, 10, 3, 33, 500)},
        {"2020-09-10T13:03:33.9029999Z", at(2020, 9, 10, 10, 3, 33, 902)},
        // The offset is the one in force at that instant: summer time.
        {"2021-01-01T01:00:00Z", at(2020, 12, 31, 23, 0, 0)},
        {"2018-01-15T12:00:00Z", at(2018, 1, 15, 10, 0, 0)},
        {"2020-09-10T10:03:33", at(2020, 9, 10, 10, 3, 33)},
    };
    for (const auto& [text, esperado] : lidos) {
        TDateTime t;
        ASSERT_TRUE(tryParseRFC3339(text, t)) << text;
        EXPECT_EQ(t, esperado) << text;
    }
    // The parser wants the full shape: a T between date and time, two-digit parts, digits after a
    // decimal point, a colon in the offset and nothing after it. It also refuses hour 24, second
    // 60 and an offset of 24 hours.
    for (const char* ruim :
         {"", "2020-09-10", "2020-09-10 13:03:33Z", "2020-9-10T13:03:33Z", "2020-09-10T24:00:00Z",
          "2020-09-10T13:03:33.Z", "2020-09-10T13:03:33+0300", "2020-09-10T13:03:33+03:00x",
          "2020-09-10T13:03:60Z", "2020-09-10T13:03:33+24:00"}) {
        TDateTime t;
        EXPECT_FALSE(tryParseRFC3339(ruim, t)) << ruim;
    }
}

TEST_F(PixSchemaTest, Rfc3339WritesTheLocalOffset) {
    EXPECT_EQ(formatRFC3339(at(2020, 9, 10, 10, 3, 33, 902)), "2020-09-10T10:03:33.902-03:00");
    // The fraction is left out when the milliseconds are zero.
    EXPECT_EQ(formatRFC3339(at(2020, 9, 10, 10, 3, 33)), "2020-09-10T10:03:33-03:00");
    // The offset belongs to the date being written, not to today: January 2018 falls in summer
    // time, hence -02:00.
    EXPECT_EQ(formatRFC3339(at(2018, 1, 15, 10, 0, 0)), "2018-01-15T10:00:00-02:00");

    // Overrides the fixture's zone for the rest of the body. It is destroyed before the fixture
    // member, so the zones are restored in reverse order.
    ScopedTimeZone utc("UTC0");
    // At offset zero the writer puts Z instead of +00:00, and pads 5 ms to three digits.
    EXPECT_EQ(formatRFC3339(at(2020, 9, 10, 13, 3, 33, 5)), "2020-09-10T13:03:33.005Z");
    TDateTime t;
    ASSERT_TRUE(tryParseRFC3339("2020-09-10T10:03:33.005-03:00", t));
    EXPECT_EQ(t, at(2020, 9, 10, 13, 3, 33, 5));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A number no number type holds is refused naming its field, as every other unreadable value.
TEST(PixSchemaNumbers, ANumberTooLargeForAnyTypeNamesItsField) {
    // Runs outside the fixture, as no date is involved; GoogleTest does not allow TEST and TEST_F
    // under one suite name, hence the separate one.
    TZvPIXLocationCompleta loc;
    loc.location = "pix.example.com/qr/1";
    const TZvPIXLocationCompleta antes = loc;
    // A double ends near 1.8e308, so both exponents overflow it. In the second text the number
    // sits inside "loc", yet the message names just the innermost key, "id", unlike the full paths
    // in the table above.
    for (const char* json : {R"({"location":"x","id":1e400})", R"({"loc":{"id":-1e999}})"}) {
        try {
            loc.LoadFromJSON(json);
            ADD_FAILURE() << json;
        } catch (const EZvPixException& e) {
            EXPECT_NE(e.Message().find("Campo \"id\" do JSON PIX"), std::string::npos)
                << e.Message();
        }
        // In the first text "location" comes before the bad number, so storing fields while still
        // reading would have left "x" in the record.
        EXPECT_EQ(loc, antes);
    }
}

}  // namespace
}  // namespace zv
