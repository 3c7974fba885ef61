// Every record layout of every writer is pinned by a hand-written golden line, and the golden lines
// see the bytes: swapping two adjacent fields of any layout changes its golden line, so the named
// golden test of that writer fails. A layout without a golden line, a line in a layout the
// writer does not list, or a pair of adjacent fields whose swap the fixture cannot tell apart,
// fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "demo_environments.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/brasil_cnab240.h"
#include "remittance/citibank600.h"
#include "remittance/generic_cnab240.h"
#include "remittance/hsbc_cnab240.h"
#include "remittance/itau_cnab240.h"
#include "remittance/pagfor500.h"
#include "remittance/real_cnab240.h"
#include "remittance/safra400.h"
#include "remittance/santander_cnab240.h"
#include "remittance/unibanco320.h"

namespace zv::remessa {
namespace {

using namespace testing;

// Lines with the layout each was written for.
class ShapedSink : public LineSink {
  public:
    // One written line. The shape points to a layout owned elsewhere, so layouts must outlive the
    // lines collected here; it is null when the line came before any layout was announced.
    struct Line {
        const RecordShape* shape;
        std::string text;
    };
    std::vector<Line> lines;
    // Keeps the address, because the checks below tell layouts apart by identity and not by name.
    // The writer has to announce the layout before the line it belongs to.
    void recordShape(const RecordShape& s) override { next_ = &s; }
    // The view is copied into an owned string, since the lines are read after compose has
    // returned. The announced layout is not cleared, so a further line without a new announcement
    // is filed under the same one.
    void writeLine(std::string_view l) override { lines.push_back({next_, std::string(l)}); }

  private:
    // Null until the first announcement. checkGolden skips the swap test for such a line, and
    // expectAllPinned reports it as written in "no layout".
    const RecordShape* next_ = nullptr;
};

// The line as it would read with fields i and i + 1 of its layout trading places.
std::string swapped(const RecordShape& shape, const std::string& line, size_t i) {
    // Field positions count from 1, so a.first - 1 is the number of bytes before field a. Needs i
    // + 1 to be a valid index, and the two fields to touch: bytes in a gap between them would be
    // dropped. For "AB123" with fields of 2 and 3 bytes the result is "123AB".
    const layouts::FieldDef& a = shape.fields()[i];
    const layouts::FieldDef& b = shape.fields()[i + 1];
    const std::string before = LeftStr(line, a.first - 1);
    const std::string fa = Copy(line, a.first, a.width);
    const std::string fb = Copy(line, b.first, b.width);
    // The two fields keep their own widths, so the bytes after them stay in place and the length
    // does not change. Length(line) is just a count large enough to reach the end of the line;
    // after the last field nothing is left to copy.
    return before + fb + fa + Copy(line, b.last() + 1, Length(line));
}

// A filler has no name, so it is known by its 1-based start position in parentheses. The lists of
// unpinned pairs must spell it the same way, as "(42)" does for the filler that starts at 42.
std::string fieldName(const layouts::FieldDef& f) {
    return f.name.empty() ? "(" + std::to_string(f.first) + ")" : f.name;
}

// A golden test: the writer's lines for its fixture and the hand-written lines they must equal.
// An empty golden line is one another test pins.
struct Golden {
    // A label for failure messages and for whoever looks for the owner of a golden line; nothing
    // here runs the test it names.
    const char* test;  // the test that compares the two
    // Deferred, so a fixture is composed when checkGolden calls it and not while the table is
    // being built.
    std::function<std::vector<ShapedSink::Line>()> written;
    std::vector<std::string> golden;
};

// Runs a default-constructed writer over its own copy of the environment, with a fresh sink and
// state, so nothing carries over from one fixture to the next. Returns the lines in the order they
// were written, each with its layout.
template <class Writer>
std::vector<ShapedSink::Line> composeShaped(FakeEnvironment env) {
    ShapedSink sink;
    ComposeState state;
    Writer().compose(env, sink, state);
    return sink.lines;
}

// What the golden lines of a writer pin: for each layout, the adjacent field pairs whose swap
// changes at least one of its golden lines; and every layout the writer wrote a line in.
struct Pins {
    // Number i stands for the pair of fields i and i + 1. The presence of a key means something by
    // itself: it says that the layout has a matching golden line, even if that line tells no pair
    // apart.
    std::map<const RecordShape*, std::set<size_t>> detected;
    // Also holds layouts whose lines have an empty golden line, and null if a line had no layout,
    // so that expectAllPinned can find them absent from the writer's list.
    std::set<const RecordShape*> written;
};

// Compares one fixture's lines with its golden lines and adds what they prove to pins. Call it for
// all the goldens of a writer before expectAllPinned: pins accumulate, and a pair needs to be told
// apart by one line of one fixture.
void checkGolden(const Golden& g, Pins& pins) {
    const auto lines = g.written();
    EXPECT_EQ(lines.size(), g.golden.size()) << g.test;
    // The count check above does not stop the test, so the loop ends at the shorter list. The
    // lines both lists have are still compared, which helps to find where an extra or a lost line
    // begins.
    for (size_t n = 0; n < lines.size() && n < g.golden.size(); ++n) {
        const auto& [shape, text] = lines[n];
        // Recorded before the empty golden lines are skipped: a layout has to be in the writer's
        // list even when this fixture does not pin its line.
        pins.written.insert(shape);
        if (g.golden[n].empty()) continue;
        EXPECT_EQ(text, g.golden[n]) << g.test << " line " << n + 1;
        // A line that differs from its golden line has failed already and must not count as a pin.
        // Its swapped forms would nearly all differ from the golden line too, and pairs would pass
        // as told apart for the wrong reason.
        if (!shape || text != g.golden[n]) continue;
        // The subscript creates the entry when it is new, and that is what marks the layout as
        // having a golden line.
        auto& detected = pins.detected[shape];
        // Here text equals the golden line, so a swap that gives another string is one the golden
        // line would catch. "0001" and "3" become "30001" and are detected; "0000" and "0" stay
        // "00000" and are not. Writing i + 1 < size() keeps the unsigned arithmetic right for a
        // layout with no fields, where size() - 1 would wrap.
        for (size_t i = 0; i + 1 < shape->fields().size(); ++i)
            if (swapped(*shape, text, i) != g.golden[n]) detected.insert(i);
    }
}

// Adjacent fields a swap of which no golden line can show, each with the reason.
struct Unpinned {
    // Must match the layout's name() exactly, because listed() compares whole strings.
    const char* layout;
    const char* first;  // empty: the layout as a whole has no golden line yet
    // The field right after first in the layout. A pair written the other way round matches
    // nothing. Left empty together with first for a whole layout.
    const char* second;
    // Says why for the reader of the list; the checks compare the three names and do not look at
    // it.
    const char* why;
};

// The widths may differ as long as the character is the same: the file header's lot "0000" and
// record type "0" read "00000" in either order, and the file trailer's "9999" and "9" read
// "99999".
const char* const kConstants =
    "two constants of one repeated character: a swap writes the same bytes";
// Unlike the constants, this depends on the fixture. A golden line with two different amounts
// would tell the fields apart, and expectAllPinned would then ask for the entry to be removed.
const char* const kSameValue = "both fields carry the same amount: a swap writes the same bytes";

// Looks for an exact match of layout, first and second field, in layout order. Two empty field
// names ask whether the layout as a whole is listed as having no golden line.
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
    // A layout missing from the writer's list would escape every check below.
    for (const RecordShape* w : pins.written)
        EXPECT_TRUE(std::find(all.begin(), all.end(), w) != all.end())
            << writer << " wrote a line in " << (w ? w->name() : std::string("no layout"))
            << ", which its layout list lacks";
    // Layouts are looked up by address, so the list has to hold the very objects the writer
    // announces to the sink. Equal copies would show up twice: as layouts without a golden line
    // and as written layouts the list lacks.
    for (const auto* l : all) {
        auto it = pins.detected.find(l);
        const bool missing = it == pins.detected.end();
        // Fails in both directions: a layout without a golden line has to be listed, and a listed
        // one that has gained a golden line has to leave the list. This keeps the list from going
        // stale.
        EXPECT_EQ(missing, listed(unpinned, l->name(), "", ""))
            << writer << " layout " << l->name()
            << (missing ? " has no golden line" : " has a golden line: take it off the list");
        // There is no set of detected pairs to look at, and one failure for the layout is enough.
        if (missing) continue;
        const auto& fields = l->fields();
        for (size_t i = 0; i + 1 < fields.size(); ++i) {
            // Swapping two fillers moves no named value, so such a pair is not required. A filler
            // beside a named field is still checked, because that swap would shift the field.
            if (fields[i].name.empty() && fields[i + 1].name.empty()) continue;  // two fillers
            const bool told = it->second.count(i) > 0;
            // Exactly one of the two must hold. Told apart and not listed passes, listed and not
            // told apart passes; a pair that is neither, or both, fails with the message that
            // fits.
            EXPECT_NE(told,
                      listed(unpinned, l->name(), fieldName(fields[i]), fieldName(fields[i + 1])))
                << writer << " " << l->name() << ": swapping " << fieldName(fields[i]) << " and "
                << fieldName(fields[i + 1])
                << (told ? " is told apart: take it off the list"
                         : " changes none of its golden lines");
        }
    }
}

// Spreads n over the row's numbers so that items stay distinct. With n = 8 the title is NF-1008
// and the golden line carries the key D8; with n = 10 they are NF-10010 and D10. Callers overwrite
// the amounts they want to pin.
MapRow bradescoItem(int n, const char* modality) {
    MapRow r = demoItem(blankItem(), "D", 9000 + n, 300 + n, n, modality);
    return r.set("NUMERO_TITULO", T("NF-100" + std::to_string(n)));
}

// The tax forms the demo batch has none of: DARF Simples, DARJ and GARE, one lot each.
FakeEnvironment bradescoTaxes() {
    // The demo supplies the company, account and batch; its items are replaced at the end.
    FakeEnvironment env = bradescoDemo();
    MapRow simples = bradescoItem(8, "18");
    contributor(simples, "Zorva Simples", "6106", "2", "12.345.678/0001-95", "20261130");
    // The charges come off the amount paid: interest 0.90 and other entities 0.05 are written
    // together as 0.95, the fine is 1.10, and 600.00 - 1.10 - 0.95 leaves a principal of 597.95.
    // Over a revenue of 100,000.00 that is 0.0059795, rounded to 0.0060 and written as 0000060.
    simples.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(100000))
        .set("VALOR_BRUTO", N(600))
        .set("MULTA", N(1.1))
        .set("VALOR_MORA", N(0.9))
        .set("VALOR_OUTRAS_ENTIDADES", N(0.05));
    // The principal is 45.67 - 0.12 - 0.34 = 45.21. Interest and fine differ so that a swap of the
    // two shows. The document number in the golden line, 10010, is made of the digits of the title
    // NF-10010.
    MapRow darj = bradescoItem(10, "21");
    contributor(darj, "Zorva Rio", "", "1", "98.765.432/0001-10", "202612");
    darj.set("INSCRICAO_ESTADUAL_TRIBUTO", T("87.654.321"))
        .set("VALOR_BRUTO", N(45.67))
        .set("VALOR_MORA", N(0.12))
        .set("MULTA", N(0.34))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 17));
    // The principal is 321.00 - 1.23 - 4.56 = 315.21. The punctuated codes are there to be
    // stripped and zero-filled: 12.345 becomes 0000000012345, 7-1 becomes 0000000000071, and the
    // period 2026 becomes 002026.
    MapRow gare = bradescoItem(9, "22");
    contributor(gare, "Zorva Paulista", "0462", "1", "12.345.678/0001-95", "2026");
    gare.set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 16))
        .set("INSCRICAO_ESTADUAL_TRIBUTO", T("110.042.490.114"))
        .set("CODIGO_DIVIDA_ATIVA", T("12.345"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("7-1"))
        .set("VALOR_BRUTO", N(321))
        .set("VALOR_MORA", N(1.23))
        .set("MULTA", N(4.56));
    // The order matches the lots in the golden lines: modality 18 is lot 1, 21 is lot 2 and 22 is
    // lot 3, although the item numbers run 8, 10, 9.
    env.items = {simples, darj, gare};
    return env;
}

// Eleven lines: the file header, then a header, an N and a trailer for each of three lots, then
// the file trailer. Positions in this list have to match the writer's output one for one, so the
// lines left to the demo's golden file stay as empty strings.
std::vector<std::string> bradescoTaxLines() {
    const auto start = [](const char* lot, const char* seuNumero, const char* name,
                          const char* amount) {
        // The part the three forms share, positions 1 to 110. seuNumero has to come padded to 20
        // bytes, name to 30 and amount to 15, or everything after them shifts. The sequence is
        // fixed at 00001 because each lot has a single segment.
        return std::string("237") + lot + "3" + "00001" + "N" + "0" + "00" + seuNumero + sp(20) +
               name + "18122026" + amount;
    };
    return {
        "",
        "",
        // DARF Simples
        start("0001",
              "D8"
              "                  ",
              "ZORVA SIMPLES                 ", "000000000060000") +
            "6106  " + "02" + "12345678000195" + "18" + "20261130" + "000000010000000" + "0000060" +
            "000000000059795" + "000000000000110" + "000000000000095" + sp(21) + sp(10),
        "",
        "",
        // DARJ: no tax code field at 133
        start("0002",
              "D10"
              "                 ",
              "ZORVA RIO                     ", "000000000004567") +
            "      " + "01" + "98765432000110" + "87654321" + "0000000000010010" +
            "000000000004521" + zeros(15) + "000000000000012" + "000000000000034" + "17122026" +
            "202612" + sp(10),
        "",
        "",
        // GARE
        start("0003",
              "D9"
              "                  ",
              "ZORVA PAULISTA                ", "000000000032100") +
            "0462  " + "01" + "12345678000195" + "22" + "16122026" + "110042490114" +
            "0000000012345" + "002026" + "0000000000071" + "000000000031521" + "00000000000123" +
            "00000000000456" + sp(1) + sp(10),
        "",
        "",
    };
}

// A DOC to another bank (03) to a savings account, with a rebate, a dated discount and interest:
// every field of its segments A and B carries its own bytes.
FakeEnvironment bradescoDoc() {
    // A single item, so the file has one lot with segments A and B.
    FakeEnvironment env = bradescoDemo();
    MapRow doc = bradescoItem(11, "03");
    payeeAccount(doc, "001", "4567", "8", "12345", "9");
    payee(doc, "Fornecedor Doc Ltda", "44.555.666/0001-77");
    payeeAddress(doc, "Rua Doze, 12", "Centro", "Recife", "50010-000", "PE");
    // Account kind 02 is what puts PP near the end of segment A. The discount carries a type and a
    // date and counts in full, so segment B shows 10.00 as rebate and 10.00 + 3.00 = 13.00 as
    // discount total; the interest of 2.50 has its own field.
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
    // The first 14 bytes of a detail line: bank, lot, record type, sequence, segment. The lot is
    // fixed because the fixture has one. The sequence runs on through the item's segments, 00001
    // for A and 00002 for B.
    const auto detail = [](const char* sequence, const char* segment) {
        return std::string("237") + "0001" + "3" + sequence + segment;
    };
    // File header, lot header, A, B, lot trailer, file trailer. The lot trailer is pinned here
    // too: its 000004 counts the lot's header, A, B and the trailer itself, and its total is the
    // 700.00 of the single item in 18 digits.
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
    // The three fixtures complement each other: the demo's golden file covers the common layouts,
    // the taxes add the missing N forms, and the DOC gives segments A and B distinct values. Their
    // order does not matter, as the pins are merged.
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
    // Not const, because the loop below adds the entries that differ only in the segment.
    std::vector<Unpinned> unpinned = {
        {"header_arquivo", "lote", "tipo_registro", kConstants},
        {"trailer_arquivo", "lote", "tipo_registro", kConstants},
        {"trailer_lote", "(42)", "numero_aviso", kConstants},
        {"segmento_W", "complemento", "uso_informacoes", kConstants},
    };
    // As the A and N lines above show, movement "0" is followed by instruction "00", which reads
    // 000 in either order. Segment B has three blanks there and needs no entry.
    for (const char* segment :
         {"segmento_A", "segmento_J", "segmento_O", "segmento_N_darf", "segmento_N_gps",
          "segmento_N_darf_simples", "segmento_N_gare", "segmento_N_darj"})
        unpinned.push_back({segment, "tipo_movimento", "codigo_instrucao", kConstants});
    // Has to come after all the goldens are checked; earlier, layouts pinned by a later fixture
    // would be reported as having no golden line.
    expectAllPinned(BradescoCnab240Writer::allLayouts(), pins, "Bradesco", unpinned);
}

// The tax forms the Itaú demo batch has none of (DARF N-02, Simples N-03, DPVAT N-08) and a GARE
// and an IPVA whose due dates are not the payment date, one lot each.
FakeEnvironment itauTaxes() {
    // Each row has a different modality, so each gets a lot of its own, and the values are picked
    // so that neighbouring fields differ.
    FakeEnvironment env = itau::demo();
    const char* const company = "12.345.678/0001-95";
    // All five rows share one address, which lets a single helper build every segment B below. The
    // accents are deliberate input: Sé and São Paulo come out as SE and SAO PAULO.
    const auto address = [](MapRow& r) {
        return payeeAddress(r, "Rua Direita, 25", "Sé", "São Paulo", "01002-000", "SP");
    };
    // Fine 10.00 and interest 3.21 share one field in this form, as 13.21, and 1234.56 - 13.21
    // gives the principal of 1221.35. The reference number has 17 digits and fills its field.
    MapRow darf = itau::row(11, "D", "16", 1234.56);
    contributor(darf, "Indústria Zorva", "0220", "2", company, "31102026");
    itau::lateCharges(darf, 2, 10.00, 3.21)
        .set("NUMERO_REFERENCIA_TRIBUTO", T("12345678901234567"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 11, 30));
    // Fine 1.10 and interest 0.90 differ so that their two fields can be told apart. Together they
    // take 2.00 off the 600.00 paid and add 2.00 to the lot trailer.
    MapRow simples = itau::row(12, "D", "18", 600.00);
    contributor(simples, "Indústria Zorva", "6106", "2", company, "20261130");
    itau::lateCharges(simples, 1, 1.10, 0.90)
        .set("VALOR_RECEITA_BRUTA_ACUMULADA", N(100000))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20));
    // Fine 4.56 and interest 1.23 add up to 5.79, which segment B and the lot trailer carry as one
    // sum, while the N line has them apart. The fee of 7.00 goes into segment B and does not
    // change the principal: 321.00 - 5.79 = 315.21.
    MapRow gare = itau::row(13, "D", "22", 321.00);
    contributor(gare, "Indústria Zorva", "0462", "1", company, "122026");
    itau::lateCharges(gare, 1, 4.56, 1.23)
        .set("INSCRICAO_ESTADUAL_TRIBUTO", T("110.042.490.114"))
        .set("CODIGO_DIVIDA_ATIVA", T("12.345"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("7-1"))
        .set("FONE_FORNECEDOR", T("(11) 2222-3333"))
        .set("VALOR_HONORARIO", N(7.00))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 16));
    // The amount given is what is paid, so the discount is added back to get the revenue: 500.00 +
    // 20.00 = 520.00. The city code is cut to its first five digits, 35503, and the plate ABC1D23
    // keeps its digits alone, as 0000123.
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
    // Its N line shows 88.00 + 5.00 = 93.00, the discount of 5.00 and the 88.00 paid. The
    // eleven-digit RENAVAM is longer than its field, and the golden line keeps the first nine
    // digits, 123456789.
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
    // address() fills each row before it is copied into the list. The rows run in rising order of
    // modality, as do the lots 0001 to 0005 of the golden lines.
    env.items = {address(darf), address(simples), address(gare), address(ipva), address(dpvat)};
    return env;
}

// Its file, by hand: lots 16, 18, 22, 25 and 27 of an N and a B each.
std::vector<std::string> itauTaxLines() {
    const auto start = [](const char* lot, const char* seq, const char* segment) {
        return std::string("341") + lot + "3" + seq + segment;
    };
    // The writer's key for row n, four digits padded to 20 bytes: row 11 gives 6011 and 16 blanks.
    const auto key = [](int n) { return std::to_string(6000 + n) + sp(16); };
    const std::string zorva = "INDUSTRIA ZORVA" + sp(15);
    // fiscal has to be exactly 39 bytes or the line is not 240 long. It is blank except for the
    // GARE, where phone 10, a blank, charges 14 and fees 14 make up the 39. The sequence is 00002
    // because B follows the lot's single N.
    const auto segmentB = [&](const char* lot, const std::string& fiscal) {
        return start(lot, "00002", "B") + sp(18) + "RUA DIREITA, 25" + sp(15) + sp(5) + sp(15) +
               "SE" + sp(13) + "SAO PAULO" + sp(11) + "01002000" + "SP" + fiscal + sp(74);
    };
    // Each amount is 14 digits, and they have to balance: paid = principal - other + additions.
    // For the IPVA lot that is 520.00 - 20.00 + 0 = 500.00, for the Simples lot 598.00 - 0 + 2.00
    // = 600.00. The count is 000004 in each lot: header, N, B, trailer.
    const auto trailer = [](const char* lot, const char* principal, const char* other,
                            const char* additions, const char* paid) {
        return std::string("341") + lot + "5" + sp(9) + "000004" + principal + other + additions +
               paid + sp(151) + sp(10);
    };
    // Fourteen zeros for an amount a lot does not have. Held in a named string because trailer
    // takes character pointers.
    const std::string none = zeros(14);
    // The file header, five lots of four lines and the file trailer: 1 + 5 x 4 + 1 = 22, the
    // record count in the last line. The headers are left empty here, as the demo's golden file
    // pins them.
    return {
        "",
        // DARF (16, N-02): 1234.56 paid with 13.21 of fine and interest: principal 1221.35
        "",
        start("0001", "00001", "N") + "000" + "02" + "0220" + "2" + "12345678000195" + "31102026" +
            "12345678901234567" + "00000000122135" + zeros(14) + "00000000001321" +
            "00000000123456" + "30112026" + "18122026" + sp(30) + zorva + key(11) + sp(15) + sp(10),
        segmentB("0001", sp(39)),
        trailer("0001", "00000000122135", none.c_str(), "00000000001321", "00000000123456"),
        // Simples (18, N-03): 600.00 paid, principal 598.00, 0.0598 of 100,000.00, so 0060
        "",
        start("0002", "00001", "N") + "000" + "03" + "6106" + "2" + "12345678000195" + "20261130" +
            "010000000" + "0060" + sp(4) + "00000000059800" + "00000000000110" + "00000000000090" +
            "00000000060000" + "20122026" + "18122026" + sp(30) + zorva + key(12) + sp(15) + sp(10),
        segmentB("0002", sp(39)),
        trailer("0002", "00000000059800", none.c_str(), "00000000000200", "00000000060000"),
        // GARE (22, N-05): due 16/12, fees and phone in its B; 321.00 paid, revenue 315.21
        "",
        start("0003", "00001", "N") + "000" + "05" + "0462" + "1" + "12345678000195" +
            "110042490114" + "0000000012345" + "122026" + "0000000000071" + "00000000031521" +
            "00000000000123" + "00000000000456" + "00000000032100" + "16122026" + "18122026" +
            sp(11) + zorva + key(13) + sp(15) + sp(10),
        segmentB("0003", "1122223333" + sp(1) + "00000000000579" + "00000000000700"),
        trailer("0003", "00000000031521", none.c_str(), "00000000000579", "00000000032100"),
        // IPVA (25, N-07): due 17/12, a 20.00 discount in the trailer's IPVA total: revenue
        // 520.00, 500.00 paid
        "",
        start("0004", "00001", "N") + "000" + "07" + sp(4) + "1" + "12345678000195" + "2026" +
            "987654321" + "SP" + "35503" + "0000123" + "2" + "00000000052000" + "00000000002000" +
            "00000000050000" + "17122026" + "18122026" + sp(41) + zorva + key(14) + sp(15) + sp(10),
        segmentB("0004", sp(39)),
        trailer("0004", "00000000052000", "00000000002000", none.c_str(), "00000000050000"),
        // DPVAT (27, N-08): its 5.00 discount has no place in the trailer, so the principals are
        // net of it and the trailer adds up: 88.00 + 0 + 0 = 88.00
        "",
        start("0005", "00001", "N") + "000" + "08" + sp(4) + "2" + "98765432000110" + "2027" +
            "123456789" + "RJ" + "33045" + "0000987" + "3" + "00000000009300" + "00000000000500" +
            "00000000008800" + "10122026" + "18122026" + sp(41) + "ZORVA FROTA" + sp(19) + key(15) +
            sp(15) + sp(10),
        segmentB("0005", sp(39)),
        trailer("0005", "00000000008800", none.c_str(), none.c_str(), "00000000008800"),
        // file trailer: 5 lots, 22 records
        std::string("341") + "9999" + "9" + sp(9) + "000005" + "000022" + sp(211),
    };
}

TEST(LayoutMutation, ItauGoldenLinesPinEveryFieldOfEveryLayout) {
    // The demo comes first and the taxes add the forms and amounts it lacks. What either fixture
    // pins counts for the whole writer.
    const Golden goldens[] = {
        {"Cnab240/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/itau",
         [] { return composeShaped<ItauCnab240Writer>(itau::demo()); }, itau::goldenLines()},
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

TEST(LayoutMutation, HsbcGoldenLinesPinEveryFieldOfEveryLayout) {
    // One fixture is enough here: the demo's golden file has to cover each layout of this writer
    // and each pair outside the list below. A new layout needs a demo line or a fixture of its
    // own.
    const Golden goldens[] = {
        {"Cnab240/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/hsbc",
         [] { return composeShaped<HsbcCnab240Writer>(hsbc::demo()); }, hsbc::goldenLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    const std::vector<Unpinned> unpinned = {
        {"header_arquivo", "lote", "tipo_registro", kConstants},
        {"trailer_arquivo", "lote", "tipo_registro", kConstants},
        {"segmento_A", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_J", "tipo_movimento", "codigo_instrucao", kConstants},
    };
    expectAllPinned(HsbcCnab240Writer::allLayouts(), pins, "HSBC", unpinned);
}

// For writers that are built by the caller, such as one that takes a variant. The two-argument
// form deduces Writer, while the form above needs it named, so the calls do not clash. The writer
// is const, so compose cannot keep state in it; a fresh ComposeState does that.
template <class Writer>
std::vector<ShapedSink::Line> composeShaped(const Writer& writer, FakeEnvironment env) {
    ShapedSink sink;
    ComposeState state;
    writer.compose(env, sink, state);
    return sink.lines;
}

// A credit to a payee with an address, with its own abatement, dated discount and interest.
MapRow chargedCredit(MapRow credit, const char* bank, const char* accountDigit) {
    // The row is taken by value, so the caller's row is not changed and the finished copy is
    // returned. The agency and account are made of repeated digits, which makes them easy to find
    // in a golden line.
    payeeAccount(credit, bank, "1111", "2", "33333", accountDigit);
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP");
    // The type and the date make the discount count, so the discount total in segment B is 10.00 +
    // 3.00 = 13.00, next to an abatement of 10.00 and interest of 2.50. Four different values are
    // what lets a swap of neighbouring amounts show.
    credit.set("CODIGO_COMPENSACAO", T("018"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("ABATIMENTO", N(10.00))
        .set("DESCONTO", N(3.00))
        .set("TIPO_DESCONTO", T("V"))
        .set("DATA_DESCONTO1", D(2026, 12, 18))
        .set("VALOR_MORA", N(2.50));
    return credit;
}

// A credit with its own abatement, discount and interest, a bill with its "nosso número" and a
// DARF Simples whose fine and interest differ: every amount of segment B, the tail of segment O
// and the charges of the DARF Simples carry bytes of their own.
FakeEnvironment brasilCharges() {
    const char* const company = "12.345.678/0001-95";
    MapRow credit = chargedCredit(brasil::row(10, "D", "01", 700.00), "001", "4");
    // The due date, 20 December, differs from the payment date, 18 December. With equal dates the
    // two neighbouring date fields of segment O could be swapped unnoticed.
    MapRow bill = brasil::row(11, "D", "11", 123.45);
    bill.set("CODIGO_BARRA_BOLETO", T("85800000001234500001234567890123456789012345"))
        .set("RAZAO_SOCIAL_FAVORECIDO", T("Caixa Econômica Federal"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20))
        .set("NOSSO_NUMERO", T("NN-2026-77"));
    MapRow simples = brasil::row(12, "D", "18", 150.00);
    contributor(simples, "Indústria Zorva", "6106", "2", company, "30112026");
    // The principal is 150.00 - 1.10 - (0.90 + 0.05) = 147.95. Of a revenue of 10,000.00 that is
    // 0.014795, rounded to 0.0148 and written as 0000148.
    simples.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(10000.00))
        .set("MULTA", N(1.10))
        .set("VALOR_MORA", N(0.90))
        .set("VALOR_OUTRAS_ENTIDADES", N(0.05));
    return demoBatchOf(brasil::batchRow(), brasil::account("remessas"), {credit, bill, simples});
}

// Its file: lot 1 the credit (A, B), lot 2 the bill (O), lot 3 the DARF Simples (N).
std::vector<std::string> brasilChargeLines() {
    const auto start = [](const char* lot, const char* seq, const char* segment) {
        return std::string("001") + lot + "3" + seq + segment;
    };
    // Item numbers for this fixture start at 1100: the bill, row 11, is 1111 and the tax, row 12,
    // is 1112.
    const auto key = [](int n) { return std::to_string(1100 + n) + sp(16); };
    // Twelve lines: file header, lot 1 with header, A, B and trailer, lots 2 and 3 with header,
    // one segment and trailer, file trailer. Segment A is left to the demo's golden file. The tax
    // code is zero-filled on the left here, 006106, where other writers pad it with blanks on the
    // right.
    return {
        "",
        "",
        "",
        // abatement 10.00, discount total 13.00 (the abatement and the 3.00 discount), interest
        // 2.50, then the zeros of 196-210
        start("0001", "00002", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" + sp(15) +
            sp(5) + sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010" + "000" + "SP" +
            "18122026" + "000000000070000" + "000000000001000" + "000000000001300" +
            "000000000000250" + zeros(15) + sp(15) + sp(15),
        "",
        "",
        start("0002", "00001", "O") + "0" + "00" + "85800000001234500001234567890123456789012345" +
            "CAIXA ECONOMICA FEDERAL" + sp(7) + "20122026" + "18122026" + "000000000012345" +
            key(11) + "NN-2026-77" + sp(10) + sp(68) + sp(10),
        "",
        "",
        // fine 1.10; interest 0.90 with 0.05 of other entities: principal 147.95, 0.0148 of the
        // revenue
        start("0003", "00001", "N") + "0" + "00" + key(12) + sp(20) + "INDUSTRIA ZORVA" + sp(15) +
            "18122026" + "000000000015000" + "006106" + "02" + "12345678000195" + "18" +
            "30112026" + "000000001000000" + "0000148" + "000000000014795" + "000000000000110" +
            "000000000000095" + sp(21) + sp(10),
        "",
        "",
    };
}

TEST(LayoutMutation, BrasilGoldenLinesPinEveryFieldOfEveryLayout) {
    const Golden goldens[] = {
        {"Cnab240/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/brasil",
         [] { return composeShaped<BrasilCnab240Writer>(brasil::demo()); }, brasil::goldenLines()},
        {"LayoutMutation.BrasilGoldenLinesPinEveryFieldOfEveryLayout",
         [] { return composeShaped<BrasilCnab240Writer>(brasilCharges()); }, brasilChargeLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    // Each entry stands for a pair that no fixture can separate. When a layout gains a field
    // between the two, the entry stops matching and the new pairs have to be pinned.
    const std::vector<Unpinned> unpinned = {
        {"header_arquivo", "lote", "tipo_registro", kConstants},
        {"segmento_A", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_J", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_O", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_W", "complemento", "uso_informacoes", kConstants},
        {"segmento_N_darf", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_gps", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_darf_simples", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_gare", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_darj", "tipo_movimento", "codigo_instrucao", kConstants},
        {"trailer_arquivo", "lote", "tipo_registro", kConstants},
    };
    expectAllPinned(BrasilCnab240Writer::allLayouts(), pins, "Banco do Brasil", unpinned);
}

// A credit with its own abatement, discount, interest and fine, a bill with its "nosso número",
// a DARF Simples whose fine and interest differ and a licensing tax (26), whose N carries its
// indicator: the fields the demo batch leaves alike carry bytes of their own.
FakeEnvironment realCharges() {
    const char* const company = "12.345.678/0001-95";
    // Two account digits are passed where the previous fixture had one.
    MapRow credit = chargedCredit(real::row(9, "D", "01", 700.00), "237", "45");
    // This segment B has a field for the fine, so the credit needs one. 4.00 differs from the
    // interest of 2.50 beside it.
    credit.set("MULTA", N(4.00));
    MapRow bill = real::row(10, "D", "11", 123.45);
    bill.set("CODIGO_BARRA_BOLETO", T("85800000001234500001234567890123456789012345"))
        .set("RAZAO_SOCIAL_FAVORECIDO", T("Caixa Econômica Federal"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20))
        .set("NOSSO_NUMERO", T("NN-2026-77"));
    MapRow simples = real::row(11, "D", "18", 150.00);
    contributor(simples, "Indústria Zorva", "6106", "2", company, "30112026");
    // No other entities here, so the interest field holds 0.90 as given and the principal is
    // 150.00 - 1.10 - 0.90 = 148.00. The two charges have to differ, because their fields are
    // neighbours of equal width.
    simples.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(10000.00))
        .set("MULTA", N(1.10))
        .set("VALOR_MORA", N(0.90));
    MapRow licensing = real::row(12, "D", "26", 500.00);
    contributor(licensing, "Indústria Zorva", "", "1", company, "2026");
    // The plate is seven digits, so it fills its field with no zeros in front. The city code is
    // cut to its first five digits, 35503.
    licensing.set("RENAVAM", T("123456789"))
        .set("UNIDADE_FEDERATIVA", T("SP"))
        .set("CODIGO_MUNICIPIO", T("3550308"))
        .set("PLACA", T("1234567"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("1"));
    return demoBatchOf(real::batchRow(), real::account("remessas"),
                       {credit, bill, simples, licensing});
}

// Its file: lot 1 the credit (A, B), lot 2 the bill (O), lot 3 the DARF Simples and lot 4 the
// licensing tax (N).
std::vector<std::string> realChargeLines() {
    const auto start = [](const char* lot, const char* seq, const char* segment) {
        return std::string("356") + lot + "3" + seq + segment;
    };
    const auto key = [](int n) { return std::to_string(3560 + n) + sp(16); };
    // Positions 1 to 110, common to the tax forms. The name is padded to 30 bytes by hand, and the
    // amount has to be given in full with its 15 digits. Each tax lot has one segment, hence the
    // fixed sequence.
    const auto taxStart = [&](const char* lot, int n, const char* amount15) {
        return start(lot, "00001", "N") + "0" + "00" + key(n) + sp(20) + "INDUSTRIA ZORVA" +
               sp(15) + "18122026" + amount15;
    };
    // Fifteen lines: file header, a first lot of four lines, three lots of three lines, file
    // trailer. The empty ones hold the place of headers, trailers and segment A, so that each
    // golden line meets the line it was written for.
    return {
        "",
        "",
        "",
        // no due date or document amount; abatement 10.00, discount total 13.00 (the abatement
        // and the 3.00 discount), interest 2.50, fine 4.00
        start("0001", "00002", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" + sp(15) +
            sp(5) + sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010" + "000" + "SP" +
            zeros(8) + zeros(15) + "000000000001000" + "000000000001300" + "000000000000250" +
            "000000000000400" + sp(15) + "0" + sp(14),
        "",
        "",
        start("0002", "00001", "O") + "0" + "00" + "85800000001234500001234567890123456789012345" +
            "CAIXA ECONOMICA FEDERAL" + sp(7) + "20122026" + "18122026" + "000000000012345" +
            key(10) + "NN-2026-77" + sp(10) + sp(68) + sp(10),
        "",
        "",
        // fine 1.10, interest 0.90: principal 148.00, 0.0148 of the revenue
        taxStart("0003", 11, "000000000015000") + "6106" + sp(2) + "02" + "12345678000195" + "18" +
            "30112026" + "000000001000000" + "0000148" + "000000000014800" + "000000000000110" +
            "000000000000090" + sp(21) + sp(10),
        "",
        "",
        // licensing: "1" at 163
        taxStart("0004", 12, "000000000050000") + sp(6) + "01" + "12345678000195" + "26" + "2026" +
            "123456789" + "SP" + "35503" + "1234567" + "1" + "1" + sp(67) + sp(10),
        "",
        "",
    };
}

TEST(LayoutMutation, RealGoldenLinesPinEveryFieldOfEveryLayout) {
    const Golden goldens[] = {
        {"Cnab240/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/real",
         [] { return composeShaped<RealCnab240Writer>(real::demo()); }, real::goldenLines()},
        {"LayoutMutation.RealGoldenLinesPinEveryFieldOfEveryLayout",
         [] { return composeShaped<RealCnab240Writer>(realCharges()); }, realChargeLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    // segmento_N_veiculo is among the constants even though the licensing line above pins its
    // other fields: movement and instruction are "0" and "00" there as well.
    const std::vector<Unpinned> unpinned = {
        {"header_arquivo", "lote", "tipo_registro", kConstants},
        {"segmento_A", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_J", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_O", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_W", "complemento", "uso_informacoes", kConstants},
        {"segmento_N_darf", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_gps", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_darf_simples", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_gare", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_veiculo", "tipo_movimento", "codigo_instrucao", kConstants},
        {"trailer_lote", "(42)", "numero_aviso", kConstants},
        {"trailer_arquivo", "lote", "tipo_registro", kConstants},
    };
    expectAllPinned(RealCnab240Writer::allLayouts(), pins, "Real", unpinned);
}

// A credit with its "nosso número" and with an abatement, a discount, interest and a fine of
// their own: segment A's number and segment B's amounts carry bytes of their own. The discount
// has no date, so the abatement alone is the discount total: the face amount is 710.00.
FakeEnvironment santanderCharges() {
    MapRow credit = santander::row(6, "D", "01", 700.00);
    payeeAccount(credit, "237", "1111", "2", "33333", "4");
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP");
    // Without a discount date the 3.00 stays out of the sum: the face amount is the 700.00 paid
    // plus the abatement of 10.00. The discount, interest and fine still have their own fields in
    // segment B, as 300, 250 and 400 cents.
    credit.set("CODIGO_COMPENSACAO", T("018"))
        .set("OBSERVACAO_PAGFOR", T("Pagamento NF 1006"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("NOSSO_NUMERO", T("12345678901"))
        .set("ABATIMENTO", N(10.00))
        .set("DESCONTO", N(3.00))
        .set("VALOR_MORA", N(2.50))
        .set("MULTA", N(4.00));
    return demoBatchOf(santander::batchRow(), santander::account("remessas"), {credit});
}

std::vector<std::string> santanderChargeLines() {
    const auto start = [](const char* seq, const char* segment) {
        return std::string("033") + "0001" + "3" + seq + segment;
    };
    // The agency digit 2 is not written: a blank follows 01111 in segment A. The name is
    // upper-cased and loses its accent, while the note "Pagamento NF 1006" keeps its case. The
    // eleven-digit number is zero-filled to 20.
    return {
        "",
        "",
        start("00001", "A") + "0" + "00" + "018" + "237" + "01111" + " " + "000000033333" + "4" +
            " " + "FORNECEDORA ACME LTDA" + sp(9) + "3306" + sp(16) + "18122026" + "BRL" +
            zeros(15) + "000000000070000" + "00000000012345678901" + zeros(8) + "000000000070000" +
            "Pagamento NF 1006" + sp(23) + sp(12) + "0" + sp(10),
        start("00002", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" + sp(15) + sp(5) +
            sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010000" + "SP" + "18122026" +
            "000000000071000" + "000000000001000" + "000000000000300" + "000000000000250" +
            "000000000000400" + "0830" + sp(11) + "0183" + "0" + sp(1) + sp(1) + sp(8),
        "",
        "",
    };
}

// One Santander tax row of 400.00 (150.00 for the DARF Simples) in a batch of its own.
FakeEnvironment santanderTax(const char* modality) {
    // Compared through std::string, since == between two character pointers would compare
    // addresses and not text.
    MapRow tax = santander::row(1, "D", modality, std::string(modality) == "18" ? 150.00 : 400.00);
    contributor(tax, "Industria Zorva", "0462", "1", "12.345.678/0001-95", "2026");
    // Sets the columns of several tax forms at once, so one row serves them all and the modality
    // decides which are written. The period is the exception: the GARE needs month and year,
    // 122026, and the others take 2026. For the GARE the principal is 400.00 - 2.00 - 8.00 =
    // 390.00.
    tax.set("EXERCICIO", T(std::string(modality) == "22" ? "122026" : "2026"))
        .set("INSCRICAO_ESTADUAL_TRIBUTO", T("110.042.490.114"))
        .set("CODIGO_DIVIDA_ATIVA", T("32-1"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("3/45"))
        .set("VALOR_MORA", N(2.00))
        .set("MULTA", N(8.00))
        .set("RENAVAM", T("123.456.789"))
        .set("NOVO_RENAVAM", T("0001-2345678"))
        .set("UNIDADE_FEDERATIVA", T("SP"))
        .set("CODIGO_MUNICIPIO", T("3550308"))
        .set("PLACA", T("abc-1d23"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    const std::string m = modality;
    if (m == "16") {
        // Two days late: fine 3.00 and interest 1.25 are its additions.
        contributor(tax, "Industria Zorva", "2089", "2", "12.345.678/0001-95", "");
        // These replace the values set above for the shared row. The principal is 400.00 - 3.00 -
        // 1.25 = 395.75 and the additions are 4.25. The due date moves to the 20th so that it
        // differs from the payment date.
        tax.set("NUMERO_REFERENCIA_TRIBUTO", T("98765"))
            .set("DIAS_ATRASO", N(2))
            .set("MULTA", N(3.00))
            .set("VALOR_MORA", N(1.25))
            .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20));
    } else if (m == "18") {
        // Fine 1.10 and interest 0.90 on a face of 148.00 of 2,500.00 revenue: 5.92 %.
        contributor(tax, "Industria Zorva", "6106", "2", "12.345.678/0001-95", "");
        // 148.00 of 2,500.00 is 0.0592, written as 0000592. Fine and interest again have to differ
        // to be told apart.
        tax.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(2500.00))
            .set("DIAS_ATRASO", N(2))
            .set("MULTA", N(1.10))
            .set("VALOR_MORA", N(0.90));
    }
    return demoBatchOf(santander::batchRow(), santander::account("remessas"), {tax});
}

// Its file: header, lot header, N, B, lot trailer, file trailer; only N is pinned here.
std::vector<std::string> santanderTaxLines(const char* kind, const char* amount,
                                           const std::string& positions111to230) {
    // This prefix runs to position 132, the end of the contributor's number, so the last argument
    // supplies positions 133 to 230 and has to be 98 bytes long. The tax code 0462 is the shared
    // row's; tests for other codes overwrite it in the result.
    const std::string n = std::string("033") + "0001" + "3" + "00001" + "N" + "0" + "00" + "3301" +
                          sp(16) + "00000000000000778899" + "Industria Zorva" + sp(15) +
                          "18122026" + amount + "0462" + sp(2) + kind + "12345678000195";
    // The N line is at index 2, and the callers rely on that when they replace its tax code.
    return {"", "", n + positions111to230 + sp(10), "", "", ""};
}

TEST(LayoutMutation, SantanderGoldenLinesPinEveryFieldOfEveryLayout) {
    // The stretch the licensing and the vehicle forms share: year, RENAVAM, state, city and plate
    // digits. They part after it.
    const std::string vehicle = std::string("2026") + "123456789" + "SP" + "35503" + "0000123";
    auto darf =
        santanderTaxLines("02", "000000000040000",
                          std::string("16") + "18122026" + "00000000000098765" + "000000000039575" +
                              zeros(15) + "000000000000425" + "20122026" + sp(18));
    // String offsets count from 0, so 110 is position 111, where the six-byte tax code starts. The
    // replacement has the same length, padded with two blanks, and nothing behind it moves.
    darf[2].replace(110, 6, "2089  ");
    auto simples =
        santanderTaxLines("02", "000000000015000",
                          std::string("18") + "18122026" + "000000000250000" + "0000592" +
                              "000000000014800" + "000000000000110" + "000000000000090" + sp(21));
    simples[2].replace(110, 6, "6106  ");
    // Five fixtures each give one tax form a file of its own, so a failure is confined to that
    // form. The form in parentheses tells them apart in the messages, as the test name is the
    // same.
    const Golden goldens[] = {
        {"Cnab240/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/santander",
         [] { return composeShaped<SantanderCnab240Writer>(santander::demo()); },
         santander::goldenLines()},
        {"LayoutMutation.SantanderGoldenLinesPinEveryFieldOfEveryLayout (charges)",
         [] { return composeShaped<SantanderCnab240Writer>(santanderCharges()); },
         santanderChargeLines()},
        {"LayoutMutation.SantanderGoldenLinesPinEveryFieldOfEveryLayout (DARF)",
         [] { return composeShaped<SantanderCnab240Writer>(santanderTax("16")); }, darf},
        {"LayoutMutation.SantanderGoldenLinesPinEveryFieldOfEveryLayout (DARF Simples)",
         [] { return composeShaped<SantanderCnab240Writer>(santanderTax("18")); }, simples},
        {"LayoutMutation.SantanderGoldenLinesPinEveryFieldOfEveryLayout (GARE)",
         [] { return composeShaped<SantanderCnab240Writer>(santanderTax("22")); },
         santanderTaxLines("01", "000000000040000",
                           std::string("22") + "18122026" + "110042490114" + "0000000000321" +
                               "122026" + "0000000000345" + "000000000039000" + "00000000000200" +
                               "00000000000800" + sp(1))},
        {"LayoutMutation.SantanderGoldenLinesPinEveryFieldOfEveryLayout (licensing)",
         [] { return composeShaped<SantanderCnab240Writer>(santanderTax("26")); },
         santanderTaxLines("01", "000000000040000",
                           std::string("26") + vehicle + "5" + "1" + "000012345678" + sp(55))},
        {"LayoutMutation.SantanderGoldenLinesPinEveryFieldOfEveryLayout (vehicle)",
         [] { return composeShaped<SantanderCnab240Writer>(santanderTax("25")); },
         santanderTaxLines("01", "000000000040000",
                           std::string("25") + vehicle + "3" + "000012345678" + sp(55) + sp(1))},
    };
    // One Pins object takes in all seven fixtures. The headers and trailers are empty in the added
    // ones, so those layouts depend on the demo's golden file.
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    const std::vector<Unpinned> unpinned = {
        {"header_arquivo", "lote", "tipo_registro", kConstants},
        {"segmento_A", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_J", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_I", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_O", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_gps", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_darf", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_darf_simples", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_gare", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_licenciamento", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_veiculo", "tipo_movimento", "codigo_instrucao", kConstants},
        {"trailer_arquivo", "lote", "tipo_registro", kConstants},
    };
    expectAllPinned(SantanderCnab240Writer::allLayouts(), pins, "Santander", unpinned);
}

// A Banrisul batch flagged for PIX, with a TED to a savings account carrying its own abatement,
// discount and interest, and a DARF Simples whose fine and interest differ: the file header's
// PIX mark, segment A's account kind, segment B's amounts and the Simples charges carry bytes of
// their own.
FakeEnvironment genericCharges() {
    using generic::kBanrisul;
    // Row 4 comes before row 5 in the batch, yet the file puts modality 18 in lot 1 and 41 in lot
    // 2. The golden lines follow the file's order.
    MapRow ted = generic::row(kBanrisul, 4, "D", "41", 700.00);
    payeeAccount(ted, "237", "1111", "2", "33333", "45");
    payee(ted, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    payeeAddress(ted, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP");
    // Account kind 02 gives the PP of segment A. The two-digit account check "45" is split over
    // two fields, 4 and 5. Abatement and dated discount add up to 13.00 in segment B.
    ted.set("CODIGO_COMPENSACAO", T("018"))
        .set("COMP_TIPO_SERVICO", T("20"))
        .set("TIPO_CONTA_TITULO_PAGAR", T("02"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("ABATIMENTO", N(10.00))
        .set("DESCONTO", N(3.00))
        .set("TIPO_DESCONTO", T("V"))
        .set("DATA_DESCONTO1", D(2026, 12, 18))
        .set("VALOR_MORA", N(2.50));
    MapRow simples = generic::row(kBanrisul, 5, "D", "18", 150.00);
    contributor(simples, "Indústria Zorva", "6106", "2", "12.345.678/0001-95", "30112026");
    // The interest field takes 0.90 + 0.05 = 0.95, and 150.00 - 1.10 - 0.95 leaves 147.95.
    simples.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(10000.00))
        .set("MULTA", N(1.10))
        .set("VALOR_MORA", N(0.90))
        .set("VALOR_OUTRAS_ENTIDADES", N(0.05));
    // The flag is what puts PIX into the file header, so this fixture pins the header instead of
    // leaving it to the demo.
    return demoBatchOf(generic::batchRow(kBanrisul).set("REMESSA_PIX", N(1)),
                       generic::account(kBanrisul, "remessas"), {ted, simples});
}

// Its file: lot 1 the DARF Simples (N), lot 2 the TED (A, B).
std::vector<std::string> genericChargeLines() {
    const char* k = "041";
    // Nine lines: file header, three for the tax lot, four for the TED lot, file trailer. The bank
    // name is exactly 30 bytes with its last blank included, so no padding follows it.
    return {
        std::string(k) + "0000" + "0" + sp(9) + generic::company(false) +
            "BANCO DO ESTADO DO RIO GRANDE " + sp(10) + "1" + "15122026" + "083005" + "000047" +
            "060" + "06250" + "PIX" + sp(17) + sp(20) + sp(29),
        "",
        // fine 1.10; interest 0.90 with 0.05 of other entities: principal 147.95
        generic::start(k, "0001", "00001", "N") + "0" + "00" + "D4105" + sp(15) + sp(20) +
            "INDUSTRIA ZORVA" + sp(15) + "18122026" + "000000000015000" + "6106" + sp(2) + "02" +
            "12345678000195" + "18" + "30112026" + "000000001000000" + "0000148" +
            "000000000014795" + "000000000000110" + "000000000000095" + sp(21) + sp(10),
        "",
        "",
        // a savings account: "PP" at 225-226
        generic::start(k, "0002", "00001", "A") + "0" + "00" + "018" + "237" + "01111" + "2" +
            "000000033333" + "4" + "5" + "FORNECEDORA ACME LTDA" + sp(9) + "D4104" + sp(15) +
            "18122026" + "BRL" + zeros(15) + "000000000070000" + sp(20) + zeros(8) + zeros(15) +
            sp(40) + "20" + "00001" + "PP" + sp(3) + "0" + sp(10),
        // abatement 10.00, discount total 13.00 (the abatement and the 3.00 discount), interest
        // 2.50
        generic::start(k, "0002", "00002", "B") + sp(3) + "2" + "11222333000181" +
            "AV. BRASIL, 500" + sp(15) + sp(5) + sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) +
            "13010" + "000" + "SP" + "18122026" + "000000000070000" + "000000000001000" +
            "000000000001300" + "000000000000250" + zeros(15) + sp(15) + "0" + zeros(6) + sp(8),
        "",
        "",
    };
}

TEST(LayoutMutation, GenericGoldenLinesPinEveryFieldOfEveryLayout) {
    using generic::kBanrisul;
    using generic::kSicredi;
    // The same writer class serves both banks, and the bank comes from the fixture. Both demos
    // feed one set of pins, so a layout used by one bank alone is still covered.
    const Golden goldens[] = {
        {"Cnab240/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/sicredi",
         [] { return composeShaped<GenericCnab240Writer>(generic::demo(kSicredi)); },
         generic::sicrediGolden()},
        {"Cnab240/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/banrisul",
         [] { return composeShaped<GenericCnab240Writer>(generic::demo(kBanrisul)); },
         generic::banrisulGolden()},
        {"LayoutMutation.GenericGoldenLinesPinEveryFieldOfEveryLayout (GPS)",
         [] {
             // The amount paid includes the other entities: 880.00 - 20.00 = 860.00 of principal,
             // with the 20.00 in the field after it. The contributor's number 123.45678.90-1
             // becomes eleven digits, zero-filled to 14.
             MapRow gps = generic::row(kBanrisul, 4, "D", "17", 880.00);
             contributor(gps, "Zorva Serviços", "2100", "1", "123.45678.90-1", "112026");
             gps.set("VALOR_OUTRAS_ENTIDADES", N(20));
             return composeShaped<GenericCnab240Writer>(demoBatchOf(
                 generic::batchRow(kBanrisul), generic::account(kBanrisul, "remessas"), {gps}));
         },
         {"", "",
          generic::start("041", "0001", "00001", "N") + "0" + "00" + "D4104" + sp(15) + sp(20) +
              "ZORVA SERVICOS" + sp(16) + "18122026" + "000000000088000" + "2100  " + "01" +
              "00012345678901" + "17" + "112026" + "000000000086000" + "000000000002000" +
              zeros(15) + sp(45) + sp(10),
          "", ""}},
        {"LayoutMutation.GenericGoldenLinesPinEveryFieldOfEveryLayout (charges)",
         [] { return composeShaped<GenericCnab240Writer>(genericCharges()); },
         genericChargeLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    // In segment B the notice field at 226 is "0" and the filler from 227 is six zeros, so a swap
    // gives the same seven zeros. This filler has an entry because a pair is exempt only when both
    // of its fields are unnamed.
    const std::vector<Unpinned> unpinned = {
        {"header_arquivo", "lote", "tipo_registro", kConstants},
        {"segmento_A", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_B", "aviso", "(227)", kConstants},
        {"segmento_J", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_O", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_W", "complemento", "uso_informacoes", kConstants},
        {"segmento_N_darf", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_gps", "tipo_movimento", "codigo_instrucao", kConstants},
        {"segmento_N_darf_simples", "tipo_movimento", "codigo_instrucao", kConstants},
        {"trailer_lote", "(42)", "numero_aviso", kConstants},
        {"trailer_arquivo", "lote", "tipo_registro", kConstants},
    };
    expectAllPinned(GenericCnab240Writer::allLayouts(), pins, "genérico", unpinned);
}

TEST(LayoutMutation, PagforGoldenLinesPinEveryFieldOfEveryLayout) {
    using V = Pagfor500Writer::Variant;
    // Builds a new environment for each variant. The table's lambdas hold it by reference, which
    // works because checkGolden runs them while this function is still active.
    auto demo = [] { return record::pagforDemo(); };
    // One fixture under two variants of the same writer, each with golden lines of its own. Both
    // sets of layouts end up in the same pins.
    const Golden goldens[] = {
        {"Records/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/pagfor",
         [&] { return composeShaped(Pagfor500Writer(V::Bradesco), demo()); },
         record::pagforGoldenLines()},
        {"Records/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/pagfor_v2",
         [&] { return composeShaped(Pagfor500Writer(V::BradescoV2), demo()); },
         record::pagforV2GoldenLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    // An empty list is the strictest form: every layout needs a golden line, and every pair with a
    // named field has to be told apart.
    const std::vector<Unpinned> unpinned = {};
    // Collected as const RecordShape*, the type the pins are keyed by. The addresses are kept, so
    // the lookup by identity still works.
    std::vector<const RecordShape*> all;
    for (const RecordShape* s : Pagfor500Writer::allShapes()) all.push_back(s);
    expectAllPinned(all, pins, "PAGFOR", unpinned);
}

TEST(LayoutMutation, SafraGoldenLinesPinEveryFieldOfEveryLayout) {
    const Golden goldens[] = {
        {"Records/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/safra",
         [] { return composeShaped(Safra400Writer(), record::safraDemo()); },
         record::safraGoldenLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    // Depends on the data and not on a constant: the field is blank in these two layouts because
    // of the payment kinds they serve. Blanks beside the filler at 91, blank as well, read the
    // same either way.
    const char* const blankByRule =
        "the payee kind is blank outside the credit group: a swap with the blanks before it writes "
        "the same bytes";
    const std::vector<Unpinned> unpinned = {
        {"detalhe_cheque", "(91)", "tipo_favorecido", blankByRule},
        {"detalhe_cobranca", "(91)", "tipo_favorecido", blankByRule},
    };
    expectAllPinned(Safra400Writer::allLayouts(), pins, "Safra", unpinned);
}

TEST(LayoutMutation, CitibankGoldenLinesPinEveryFieldOfEveryLayout) {
    const Golden goldens[] = {
        {"Records/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/citibank",
         [] { return composeShaped(Citibank600Writer(), record::citibankDemo()); },
         record::citibankGoldenLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    const std::vector<Unpinned> unpinned = {};
    // The list is put together by hand from two layouts. If the writer announces another one,
    // expectAllPinned fails on the written line until it is added here. Taking addresses relies on
    // layout() returning references to the same objects the writer uses.
    const std::vector<const CitibankLayout*> all = {&Citibank600Writer::layout("PAY"),
                                                    &Citibank600Writer::layout("TRL")};
    expectAllPinned(all, pins, "Citibank", unpinned);
}

// A DARF Simples whose fine and interest differ, the bank's own title with interest and another
// bank's title with the payee's agency and account: the fields the demo batch leaves alike carry
// bytes of their own.
FakeEnvironment unibancoCharges() {
    namespace u = testing::unibanco;
    // The principal is 150.00 - 1.10 - 0.90 = 148.00. The ratio to the revenue of 10,000.00 is
    // written in five digits, as 00148.
    MapRow simples = u::row(10, "05", "5", 150.00);
    u::tax(simples, "6106", "2", "30112026")
        .set("VALOR_RECEITA_BRUTA_ACUMULADA", N(10000.00))
        .set("MULTA", N(1.10))
        .set("VALOR_MORA", N(0.90));
    // Bank code 409 with modality 30 leads to the record that starts with "1" in the golden lines;
    // the other two rows give records that start with "2". The interest of 2.50 gets its own
    // field, and the 180.00 stays unchanged in both amount fields.
    MapRow own = u::row(11, "30", "5", 180.00);
    titleBarCode(own, "3", "1666", 180.00, "1111090012345678901333330");
    own.set("CODIGO_BANCO_FORNECEDOR", T("409"))
        .set("NOSSO_NUMERO", T("12345678901"))
        .set("VALOR_MORA", N(2.50));
    // The bar code's parts come back one by one in the golden line: 7, 1045, the amount 0000050000
    // and the 25 digits at the end.
    MapRow other = u::row(12, "31", "5", 500.00);
    titleBarCode(other, "7", "1045", 500.00, "2222090012345678901444440");
    // The agency digit is left empty. The agency is zero-filled to 00500 and the account to 15
    // digits, at the end of the record.
    payeeAccount(other, "237", "0500", "", "98765", "6");
    payee(other, "Gráfica Moderna Ltda", "44.555.666/0001-77");
    other.set("NOSSO_NUMERO", T("98765432101")).set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    return demoBatchOf(u::batchRow(), u::account("remessas"), {simples, own, other});
}

std::vector<std::string> unibancoChargeLines() {
    // Eleven bytes that each detail line repeats: once after the leading "2", and three times in a
    // row after the leading "1".
    const std::string company = std::string("1234") + "123456" + "7";
    const std::string two = "2" + company;
    // Two six-digit dates, day, month and two-digit year: 15 and 18 December 2026. They stand
    // together in both "2" records.
    const std::string dates = std::string("151226") + "181226";
    // Five lines, with the file header and trailer left to the demo. Each record ends in its
    // running number, and the header takes the first, so these run from 000002 to 000004. The last
    // record's control number follows the same rule as the first's with the bank code in front:
    // (237 x 10^14 + 50000) x 5 = 118500000000250000.
    return {
        "",
        // 05: fine 1.10 at 150-162, interest 0.90 at 163-175, so of the 150.00 to pay the
        // principal at 137 is 148.00, 1.48 % of the revenue; (0 + 15000) x 5
        two + sp(20) + "0000001000000" + "00148" + "4" + "0" + "5" + "1" + "0000000015000" + "2" +
            "12345678000195" + dates + "INDUSTRIA ZORVA" + sp(15) + "6106" + "30112026" +
            "0000000014800" + "0000000000110" + "0000000000090" + sp(40) + sp(4) + sp(15) + "14" +
            "1" + sp(10) + "00000004100" + "01" + sp(2) + "000000000000075000" + sp(30) + sp(4) +
            "000002",
        // 30: interest 2.50 at 103-115, then the thirteen zeros of 116-128
        std::string("1") + company + company + company + "01" + sp(7) +
            "0000000000000000000004101" + "14" + "01" + "12345678901" + "181226" + "0000000018000" +
            "0000000000250" + zeros(13) + zeros(13) + "0000000018000" + zeros(13) + sp(147) +
            "000003",
        // 31: the payee's agency 00500 and account 000000000098765 at 281-300
        two + sp(20) + "0237" + sp(14) + "4" + "0" + "5" + "1" + "0000000050000" +
            "000000000004102" + dates + "GRAFICA MODERNA LTDA" + sp(10) + "237" + "9" + "7" +
            "1045" + "0000050000" + "2222090012345678901444440" + sp(3) + sp(5) + sp(20) +
            "98765432101" + sp(9) + sp(3) + "NF-4102" + sp(8) + "14" + sp(5) + "181226" +
            "00000000000" + "01" + sp(2) + "118500000000250000" + "00500" + "000000000098765" +
            sp(14) + "000004",
        "",
    };
}

TEST(LayoutMutation, UnibancoGoldenLinesPinEveryFieldOfEveryLayout) {
    // The demo's golden file and the three charged rows together have to separate all pairs,
    // because the list below is empty.
    const Golden goldens[] = {
        {"Records/DemoRunTest.DemoBatchGivesTheHandWrittenFileAndIsMarkedSent/unibanco",
         [] { return composeShaped(UnibancoWriter(), testing::unibanco::demo()); },
         testing::unibanco::goldenLines()},
        {"LayoutMutation.UnibancoGoldenLinesPinEveryFieldOfEveryLayout",
         [] { return composeShaped(UnibancoWriter(), unibancoCharges()); }, unibancoChargeLines()},
    };
    Pins pins;
    for (const auto& g : goldens) checkGolden(g, pins);
    const std::vector<Unpinned> unpinned = {};
    // Two namespaces are called unibanco, one with the fixtures under testing and one with the
    // layouts under remessa. The qualified name makes clear that the layouts are meant.
    expectAllPinned(remessa::unibanco::allLayouts(), pins, "Unibanco", unpinned);
}

}  // namespace
}  // namespace zv::remessa
