// Every record layout of every writer is pinned by a hand-written golden line, and the golden lines
// see the bytes: swapping two adjacent fields of any layout changes its golden line, so the named
// golden test of that writer fails. A layout without a golden line, or a pair of adjacent fields
// whose swap the fixture cannot tell apart, fails here.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "demo_batch.h"
#include "fake_environment.h"
#include "itau/demo_batch.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/itau_cnab240.h"

namespace zv::remessa {
namespace {

using namespace testing;

// Lines with the layout each was written for.
class ShapedSink : public LineSink {
  public:
    struct Line {
        const RecordShape* shape;
        std::string text;
    };
    std::vector<Line> lines;
    void recordShape(const RecordShape& s) override { next_ = &s; }
    void writeLine(std::string_view l) override { lines.push_back({next_, std::string(l)}); }

  private:
    const RecordShape* next_ = nullptr;
};

// The line as it would read with fields i and i + 1 of its layout trading places.
std::string swapped(const RecordShape& shape, const std::string& line, size_t i) {
    const FieldDef& a = shape.fields()[i];
    const FieldDef& b = shape.fields()[i + 1];
    const std::string before = LeftStr(line, a.first - 1);
    const std::string fa = Copy(line, a.first, a.width);
    const std::string fb = Copy(line, b.first, b.width);
    return before + fb + fa + Copy(line, b.last() + 1, Length(line));
}

std::string fieldName(const FieldDef& f) {
    return f.name.empty() ? "(" + std::to_string(f.first) + ")" : f.name;
}

// A golden test: the writer's lines for its fixture and the hand-written lines they must equal.
// An empty golden line is one another test pins.
struct Golden {
    const char* test;  // the test that compares the two
    std::function<std::vector<ShapedSink::Line>()> written;
    std::vector<std::string> golden;
};

template <class Writer>
std::vector<ShapedSink::Line> composeShaped(FakeEnvironment env) {
    ShapedSink sink;
    ComposeState state;
    Writer().compose(env, sink, state);
    return sink.lines;
}

FakeEnvironment bradescoDemo() {
    FakeEnvironment env;
    env.batchRow = demoBatch();
    env.accountRow = demoAccount("remessas");
    env.items = demoItems();
    return env;
}

FakeEnvironment itauDemo() {
    FakeEnvironment env;
    env.batchRow = itau::batchRow();
    env.accountRow = demoAccount("remessas");
    env.items = itau::items();
    return env;
}

// What the golden lines of a writer pin: for each layout, the adjacent field pairs whose swap
// changes at least one of its golden lines.
struct Pins {
    std::map<const RecordShape*, std::set<size_t>> detected;
};

void checkGolden(const Golden& g, Pins& pins) {
    const auto lines = g.written();
    EXPECT_EQ(lines.size(), g.golden.size()) << g.test;
    for (size_t n = 0; n < lines.size() && n < g.golden.size(); ++n) {
        const auto& [shape, text] = lines[n];
        if (g.golden[n].empty()) continue;
        EXPECT_EQ(text, g.golden[n]) << g.test << " line " << n + 1;
        if (!shape || text != g.golden[n]) continue;
        auto& detected = pins.detected[shape];
        for (size_t i = 0; i + 1 < shape->fields().size(); ++i)
            if (swapped(*shape, text, i) != g.golden[n]) detected.insert(i);
    }
}

// Adjacent fields a swap of which no golden line can show, each with the reason.
struct Unpinned {
    const char* layout;
    const char* first;   // empty: the layout as a whole has no golden line yet
    const char* second;
    const char* why;
};

const char* const kConstants = "two constants of one repeated character: a swap writes the same bytes";
const char* const kSameValue = "both fields carry the same amount: a swap writes the same bytes";

bool listed(const std::vector<Unpinned>& list, const std::string& layout, const std::string& a,
            const std::string& b) {
    for (const auto& u : list)
        if (layout == u.layout && a == u.first && b == u.second) return true;
    return false;
}

// Every layout has a golden line, and every adjacent pair with a named field is told apart by one,
// except the pairs listed; a listed pair that the golden lines do tell apart must leave the list.
template <class Layouts>
void expectAllPinned(const Layouts& all, const Pins& pins, const char* writer,
                     const std::vector<Unpinned>& unpinned) {
    for (const auto* l : all) {
        auto it = pins.detected.find(l);
        const bool missing = it == pins.detected.end();
        EXPECT_EQ(missing, listed(unpinned, l->name(), "", ""))
            << writer << " layout " << l->name()
            << (missing ? " has no golden line" : " has a golden line: take it off the list");
        if (missing) continue;
        const auto& fields = l->fields();
        for (size_t i = 0; i + 1 < fields.size(); ++i) {
            if (fields[i].name.empty() && fields[i + 1].name.empty()) continue;  // two fillers
            const bool told = it->second.count(i) > 0;
            EXPECT_NE(told, listed(unpinned, l->name(), fieldName(fields[i]), fieldName(fields[i + 1])))
                << writer << " " << l->name() << ": swapping " << fieldName(fields[i]) << " and "
                << fieldName(fields[i + 1])
                << (told ? " is told apart: take it off the list" : " changes none of its golden lines");
        }
    }
}

MapRow bradescoItem(int n, const char* modality) {
    MapRow r = demoItem(blankItem(), "D", 9000 + n, 300 + n, n, modality);
    return r.set("NUMERO_TITULO", T("NF-100" + std::to_string(n)));
}

// The tax forms the demo batch has none of: DARF Simples, DARJ and GARE, one lot each.
FakeEnvironment bradescoTaxes() {
    FakeEnvironment env = bradescoDemo();
    MapRow simples = bradescoItem(8, "18");
    contributor(simples, "Zorva Simples", "6106", "2", "12.345.678/0001-95", "20261130");
    simples.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(100000))
        .set("VALOR_BRUTO", N(600))
        .set("MULTA", N(1.1))
        .set("VALOR_MORA", N(0.9))
        .set("VALOR_OUTRAS_ENTIDADES", N(0.05));
    MapRow darj = bradescoItem(10, "21");
    contributor(darj, "Zorva Rio", "", "1", "98.765.432/0001-10", "202612");
    darj.set("INSCRICAO_ESTADUAL_TRIBUTO", T("87.654.321"))
        .set("VALOR_BRUTO", N(45.67))
        .set("VALOR_MORA", N(0.12))
        .set("MULTA", N(0.34))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 17));
    MapRow gare = bradescoItem(9, "22");
    contributor(gare, "Zorva Paulista", "0462", "1", "12.345.678/0001-95", "2026");
    gare.set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 16))
        .set("INSCRICAO_ESTADUAL_TRIBUTO", T("110.042.490.114"))
        .set("CODIGO_DIVIDA_ATIVA", T("12.345"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("7-1"))
        .set("VALOR_BRUTO", N(321))
        .set("VALOR_MORA", N(1.23))
        .set("MULTA", N(4.56));
    env.items = {simples, darj, gare};
    return env;
}

std::vector<std::string> bradescoTaxLines() {
    const auto start = [](const char* lot, const char* seuNumero, const char* name, const char* amount) {
        return std::string("237") + lot + "3" + "00001" + "N" + "0" + "00" + seuNumero +
               sp(20) + name + "18122026" + amount;
    };
    return {
        "", "",
        // DARF Simples
        start("0001", "D8" "                  ", "ZORVA SIMPLES                 ", "000000000060000") +
            "6106  " + "02" + "12345678000195" + "18" + "20261130" + "000000010000000" + "0000060" +
            "000000000060000" + "000000000000110" + "000000000000095" + sp(21) + sp(10),
        "", "",
        // DARJ: no tax code field at 133
        start("0002", "D10" "                 ", "ZORVA RIO                     ", "000000000004567") +
            "      " + "01" + "98765432000110" + "87654321" + "0000000000010010" +
            "000000000004567" + zeros(15) + "000000000000012" + "000000000000034" + "17122026" +
            "202612" + sp(10),
        "", "",
        // GARE
        start("0003", "D9" "                  ", "ZORVA PAULISTA                ", "000000000032100") +
            "0462  " + "01" + "12345678000195" + "22" + "16122026" + "110042490114" +
            "0000000012345" + "002026" + "0000000000071" + "000000000032100" + "00000000000123" +
            "00000000000456" + sp(1) + sp(10),
        "", "",
    };
}

// A DOC to another bank (03) to a savings account, with a rebate, a dated discount and interest:
// every field of its segments A and B carries its own bytes.
FakeEnvironment bradescoDoc() {
    FakeEnvironment env = bradescoDemo();
    MapRow doc = bradescoItem(11, "03");
    payeeAccount(doc, "001", "4567", "8", "12345", "9");
    payee(doc, "Fornecedor Doc Ltda", "44.555.666/0001-77");
    payeeAddress(doc, "Rua Doze, 12", "Centro", "Recife", "50010-000", "PE");
    doc.set("TIPO_CONTA_TITULO_PAGAR", T("02"))
        .set("VALOR_BRUTO", N(700))
        .set("ABATIMENTO", N(10))
        .set("DESCONTO", N(3))
        .set("TIPO_DESCONTO", T("V"))
        .set("DATA_DESCONTO1", D(2026, 12, 18))
        .set("VALOR_MORA", N(2.5))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    env.items = {doc};
    return env;
}

std::vector<std::string> bradescoDocLines() {
    const auto detail = [](const char* sequence, const char* segment) {
        return std::string("237") + "0001" + "3" + sequence + segment;
    };
    return {
        "",
        "",
        detail("00001", "A") + "0" + "00" + "700" + "001" + "04567" + "8" + "000000012345" + "9" +
            " " + "FORNECEDOR DOC LTDA" + sp(11) + "D11" + sp(17) + "18122026" + "BRL" + zeros(15) +
            "000000000070000" + sp(20) + zeros(8) + zeros(15) + sp(40) + "01" + sp(5) + "PP" +
            sp(3) + "0" + sp(10),
        // discount total 13.00: the 10.00 rebate and the 3.00 discount
        detail("00002", "B") + sp(3) + "2" + "44555666000177" + "RUA DOZE, 12" + sp(18) + sp(5) +
            sp(15) + "CENTRO" + sp(9) + "RECIFE" + sp(14) + "50010" + "000" + "PE" + "18122026" +
            "000000000070000" + "000000000001000" + "000000000001300" + "000000000000250" +
            zeros(15) + sp(15) + "0" + sp(14),
        std::string("237") + "0001" + "5" + sp(9) + "000004" + "000000000000070000" + zeros(18) +
            "000000" + sp(165) + sp(10),
        "",
    };
}

TEST(LayoutMutation, BradescoGoldenLinesPinEveryFieldOfEveryLayout) {
    const Golden goldens[] = {
        {"LayoutMutation.BradescoGoldenLinesPinEveryFieldOfEveryLayout",
         [] { return composeShaped<BradescoCnab240Writer>(bradescoTaxes()); }, bradescoTaxLines()},
        {"LayoutMutation.BradescoGoldenLinesPinEveryFieldOfEveryLayout",
         [] { return composeShaped<BradescoCnab240Writer>(bradescoDoc()); }, bradescoDocLines()},
        {"BradescoCnab240.DemoBatchGivesTheHandWrittenFile",
         [] { return composeShaped<BradescoCnab240Writer>(bradescoDemo()); }, demoGoldenLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    std::vector<Unpinned> unpinned = {
        {"header_arquivo", "lote", "tipo_registro", kConstants},
        {"trailer_arquivo", "lote", "tipo_registro", kConstants},
        {"trailer_lote", "(42)", "numero_aviso", kConstants},
        {"segmento_W", "complemento", "uso_informacoes", kConstants},
    };
    for (const char* segment : {"segmento_A", "segmento_J", "segmento_O", "segmento_N_darf",
                                "segmento_N_gps", "segmento_N_darf_simples", "segmento_N_gare",
                                "segmento_N_darj"})
        unpinned.push_back({segment, "tipo_movimento", "codigo_instrucao", kConstants});
    expectAllPinned(BradescoCnab240Writer::allLayouts(), pins, "Bradesco", unpinned);
}

// The tax forms the Itaú demo batch has none of (DARF N-02, Simples N-03, DPVAT N-08) and a GARE
// and an IPVA whose due dates are not the payment date, one lot each.
FakeEnvironment itauTaxes() {
    FakeEnvironment env = itauDemo();
    const char* const company = "12.345.678/0001-95";
    const auto address = [](MapRow& r) {
        return payeeAddress(r, "Rua Direita, 25", "Sé", "São Paulo", "01002-000", "SP");
    };
    MapRow darf = itau::row(11, "D", "16", 1234.56);
    contributor(darf, "Indústria Zorva", "0220", "2", company, "31102026");
    itau::lateCharges(darf, 2, 10.00, 3.21)
        .set("NUMERO_REFERENCIA_TRIBUTO", T("12345678901234567"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 11, 30));
    MapRow simples = itau::row(12, "D", "18", 600.00);
    contributor(simples, "Indústria Zorva", "6106", "2", company, "20261130");
    itau::lateCharges(simples, 1, 1.10, 0.90)
        .set("VALOR_RECEITA_BRUTA_ACUMULADA", N(100000))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20));
    MapRow gare = itau::row(13, "D", "22", 321.00);
    contributor(gare, "Indústria Zorva", "0462", "1", company, "122026");
    itau::lateCharges(gare, 1, 4.56, 1.23)
        .set("INSCRICAO_ESTADUAL_TRIBUTO", T("110.042.490.114"))
        .set("CODIGO_DIVIDA_ATIVA", T("12.345"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("7-1"))
        .set("FONE_FORNECEDOR", T("(11) 2222-3333"))
        .set("VALOR_HONORARIO", N(7.00))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 16));
    MapRow ipva = itau::row(14, "D", "25", 500.00);
    contributor(ipva, "Indústria Zorva", "", "1", company, "2026");
    ipva.set("RENAVAM", T("987654321"))
        .set("UNIDADE_FEDERATIVA", T("SP"))
        .set("CODIGO_MUNICIPIO", T("3550308"))
        .set("PLACA", T("ABC1D23"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("2"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 17))
        .set("DATA_DESCONTO1", D(2026, 12, 18))
        .set("TIPO_DESCONTO", T("V"))
        .set("DESCONTO", N(20.00));
    // A DPVAT discount is on its N line but not in the lot's IPVA discount total.
    MapRow dpvat = itau::row(15, "D", "27", 88.00);
    contributor(dpvat, "Zorva Frota", "", "2", "98.765.432/0001-10", "2027");
    dpvat.set("RENAVAM", T("12345678901"))
        .set("UNIDADE_FEDERATIVA", T("RJ"))
        .set("CODIGO_MUNICIPIO", T("3304557"))
        .set("PLACA", T("XYZ9A87"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("3"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 10))
        .set("DATA_DESCONTO1", D(2026, 12, 31))
        .set("TIPO_DESCONTO", T("V"))
        .set("DESCONTO", N(5.00));
    env.items = {address(darf), address(simples), address(gare), address(ipva), address(dpvat)};
    return env;
}

// Its file, by hand: lots 16, 18, 22, 25 and 27 of an N and a B each.
std::vector<std::string> itauTaxLines() {
    const auto start = [](const char* lot, const char* seq, const char* segment) {
        return std::string("341") + lot + "3" + seq + segment;
    };
    const auto key = [](int n) { return std::to_string(6000 + n) + sp(16); };
    const std::string zorva = "INDUSTRIA ZORVA" + sp(15);
    const auto segmentB = [&](const char* lot, const std::string& fiscal) {
        return start(lot, "00002", "B") + sp(18) + "RUA DIREITA, 25" + sp(15) + sp(5) + sp(15) +
               "SE" + sp(13) + "SAO PAULO" + sp(11) + "01002000" + "SP" + fiscal + sp(74);
    };
    const auto trailer = [](const char* lot, const char* amount, const char* other,
                            const char* additions) {
        return std::string("341") + lot + "5" + sp(9) + "000004" + amount + other + additions +
               amount + sp(151) + sp(10);
    };
    const std::string none = zeros(14);
    return {
        "",
        // DARF (16, N-02): 1234.56 paid with 13.21 of fine and interest, face 1221.35
        "",
        start("0001", "00001", "N") + "000" + "02" + "0220" + "2" + "12345678000195" + "31102026" +
            "12345678901234567" + "00000000123456" + zeros(14) + "00000000001321" +
            "00000000122135" + "30112026" + "18122026" + sp(30) + zorva + key(11) + sp(15) + sp(10),
        segmentB("0001", sp(39)),
        trailer("0001", "00000000122135", none.c_str(), "00000000001321"),
        // Simples (18, N-03): face 598.00 is 0.0598 of 100,000.00, so 0060
        "",
        start("0002", "00001", "N") + "000" + "03" + "6106" + "2" + "12345678000195" + "20261130" +
            "010000000" + "0060" + sp(4) + "00000000060000" + "00000000000110" + "00000000000090" +
            "00000000059800" + "20122026" + "18122026" + sp(30) + zorva + key(12) + sp(15) + sp(10),
        segmentB("0002", sp(39)),
        trailer("0002", "00000000059800", none.c_str(), "00000000000200"),
        // GARE (22, N-05): due 16/12, fees and phone in its B
        "",
        start("0003", "00001", "N") + "000" + "05" + "0462" + "1" + "12345678000195" +
            "110042490114" + "0000000012345" + "122026" + "0000000000071" + "00000000032100" +
            "00000000000123" + "00000000000456" + "00000000031521" + "16122026" + "18122026" +
            sp(11) + zorva + key(13) + sp(15) + sp(10),
        segmentB("0003", "1122223333" + sp(1) + "00000000000579" + "00000000000700"),
        trailer("0003", "00000000031521", none.c_str(), "00000000000579"),
        // IPVA (25, N-07): due 17/12, a 20.00 discount in the trailer's IPVA total
        "",
        start("0004", "00001", "N") + "000" + "07" + sp(4) + "1" + "12345678000195" + "2026" +
            "987654321" + "SP" + "35503" + "0000123" + "2" + "00000000052000" + "00000000002000" +
            "00000000052000" + "17122026" + "18122026" + sp(41) + zorva + key(14) + sp(15) + sp(10),
        segmentB("0004", sp(39)),
        trailer("0004", "00000000052000", "00000000002000", none.c_str()),
        // DPVAT (27, N-08): its 5.00 discount stays out of the IPVA total
        "",
        start("0005", "00001", "N") + "000" + "08" + sp(4) + "2" + "98765432000110" + "2027" +
            "123456789" + "RJ" + "33045" + "0000987" + "3" + "00000000009300" + "00000000000500" +
            "00000000009300" + "10122026" + "18122026" + sp(41) + "ZORVA FROTA" + sp(19) + key(15) +
            sp(15) + sp(10),
        segmentB("0005", sp(39)),
        trailer("0005", "00000000009300", none.c_str(), none.c_str()),
        // file trailer: 5 lots, 22 records
        std::string("341") + "9999" + "9" + sp(9) + "000005" + "000022" + sp(211),
    };
}

TEST(LayoutMutation, ItauGoldenLinesPinEveryFieldOfEveryLayout) {
    const Golden goldens[] = {
        {"ItauCnab240.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent",
         [] { return composeShaped<ItauCnab240Writer>(itauDemo()); }, itau::goldenLines()},
        {"LayoutMutation.ItauGoldenLinesPinEveryFieldOfEveryLayout",
         [] { return composeShaped<ItauCnab240Writer>(itauTaxes()); }, itauTaxLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    const std::vector<Unpinned> unpinned = {
        {"header_arquivo", "lote", "tipo_registro", kConstants},
        {"trailer_arquivo", "lote", "tipo_registro", kConstants},
        {"segmento_O", "valor_titulo", "valor_pagamento", kSameValue},
    };
    expectAllPinned(ItauCnab240Writer::allLayouts(), pins, "Itaú", unpinned);
}

}  // namespace
}  // namespace zv::remessa
