/*
 * Checks payment rows and composes bank 409's remittance from them, leaving the record sequence to
 * the frame and the text of the fields to the unibanco layouts. Validation has to come first,
 * since some field rules write an empty field for a row it would refuse. compose clears the
 * running amounts, itemAmounts and addDetail fill them again, and the nested check layout looks up
 * an item's gross amount there when it reads a written line back. That state belongs to the latest
 * composition, so a file has to be checked before the same writer composes another.
 */
#include "remittance/unibanco320.h"

#include <algorithm>

#include "layouts/unibanco320_shapes.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;

const char* const kRefused = "Modalidade de pagamento inválida ou não preenchida!";

std::string text(const RowView& r, const char* column) {
    return trim(r.value(column).asText());
}
bool blankOrDot(const RowView& r, const char* column) {
    const std::string t = text(r, column);
    // A lone dot counts as not filled in.
    return t.empty() || t == ".";
}
bool bank409(const RowView& r) {
    const auto v = codeNumber(&r, "CODIGO_BANCO_FORNECEDOR");
    return v && *v == 409;
}

// The item a message names: its title number, else its key.
std::string who(const RowView& r) {
    const std::string title =
        r.hasColumn("NUMERO_TITULO") ? text(r, "NUMERO_TITULO") : std::string();
    return title.empty() ? "Item " + text(r, "SEQUENCIAL_ITEM_PAGAMENTO") : "Título " + title;
}

}  // namespace

// The check reads each item's key from its detail and its VALOR_BRUTO from the batch: the
// details carry the amount less charges plus discounts.
class UnibancoWriter::CheckLayout : public FileLayout {
  public:
    explicit CheckLayout(const UnibancoWriter& writer) : writer_(writer) {}

    const RecordShape* identify(std::string_view line) const override {
        const layouts::FieldDef& t = layouts::unibanco320::header().field("tipo_registro");
        const std::string type = charsAt(line, t.first, t.width);
        if (type == "0") return &unibanco::headerLayout();
        if (type == "9") return &unibanco::trailerLayout();
        if (type == "1") return unibanco::detailLayout("30");
        if (type != "2") return nullptr;
        // The tax records keep the item's key at 248, the others at 68.
        const layouts::FieldDef& tax = layouts::unibanco320::detail("05")->field("tipo_tributo");
        // Records 05 and 06 both write "1" in this field, so 06 stands for the two, and 07 writes
        // "2". The other type "2" records, modality 31 included, are read with 01, whose reference
        // field they share.
        const std::string kind = charsAt(line, tax.first, tax.width);
        if (kind == "1") return unibanco::detailLayout("06");
        if (kind == "2") return unibanco::detailLayout("07");
        return unibanco::detailLayout("01");
    }

    // The trailer alone has a file total, the sum that addDetail built from the amounts written;
    // for the other records there is nothing to compare.
    std::optional<int64_t> fileTotal(const ParsedRecord& r) const override {
        if (&r.shape() != &unibanco::trailerLayout()) return std::nullopt;
        return r.number("valor_total");
    }

    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        const RecordShape* s = &r.shape();
        if (s == &unibanco::headerLayout() || s == &unibanco::trailerLayout()) return std::nullopt;
        // The key without the zeros that fill its field.
        std::string key = trim(r.text("seu_numero"));
        // An all-zero key keeps its last zero and an empty key stays empty: "00120" becomes "120"
        // and "000" becomes "0".
        key.erase(0, std::min(key.find_first_not_of('0'), key.size() - (key.empty() ? 0 : 1)));
        ItemRef ref{key, 0};
        // A key that the last composition did not read keeps the amount 0.
        if (auto it = writer_.itemPayments_.find(ref.key); it != writer_.itemPayments_.end())
            ref.cents = it->second;
        return ref;
    }

  private:
    const UnibancoWriter& writer_;
};

UnibancoWriter::UnibancoWriter() : checkLayout_(std::make_unique<CheckLayout>(*this)) {}
// Defined here, where CheckLayout is complete, because unique_ptr needs the full type to delete
// it.
UnibancoWriter::~UnibancoWriter() = default;

const WriterProfile& UnibancoWriter::profile() const {
    static const WriterProfile* p = writerProfile("unibanco");
    return *p;
}

const FileLayout& UnibancoWriter::fileLayout() const {
    return *checkLayout_;
}

std::string UnibancoWriter::itemKey(const RowView& item) const {
    return text(item, "SEQUENCIAL_ITEM_PAGAMENTO");
}

void UnibancoWriter::validateItem(const RowView& item, const ValidationContext& vctx,
                                  std::vector<std::string>& problems) const {
    for (auto& p : chargeCentFractions(item)) problems.push_back(std::move(p));

    // The trailer has six positions for the batch's count: a longer count is not cut. Every row
    // carries the same count, so the first row reports it.
    if (vctx.itemIndex == 0) {
        const std::string count = text(item, "QTD_PAGAMENTOS");
        if (lengthChars(count) > 6)
            problems.push_back("A quantidade de pagamentos do lote (" + count +
                               ") não cabe nas 6 posições do registro Trailler!");
    }

    const std::string m = text(item, "MODALIDADE_PAGAMENTO");
    const std::string m2 = mod2(m);
    const std::string description = item.value("DESCRICAO_MODALIDADE").asText();
    const std::string wrongBank =
        "Para esta modalidade " + description + " o banco do favorecido deve ser 409-Unibanco!";

    // The tests in this block apply to rows of TIPO "D"; other rows go on to the modality and
    // control field tests below.
    if (text(item, "TIPO") == "D") {
        if (m2 == "02") {
            if (!bank409(item)) problems.push_back(wrongBank);
            const std::string clearing = text(item, "CODIGO_COMPENSACAO");
            // A blank code and a number other than 5 or 7 share the DOC or TED message. Text that
            // is no number gets a message of its own, which names the item.
            const auto code = layouts::strictWholeNumber(clearing);
            if (!code && !clearing.empty())
                problems.push_back(who(item) + ": a câmara de compensação \"" + clearing +
                                   "\" não é um número!");
            else if (!code || (*code != 5 && *code != 7))
                problems.push_back(
                    "Para esta modalidade " + description +
                    " deve ser informado no campo \"Câmaras de Compensação\" a opção "
                    "DOC ou TED!");
        }
        if (m2 == "03") {
            if (!bank409(item)) problems.push_back(wrongBank);
            if (blankOrDot(item, "NUMERO_TITULO_BANCO"))
                problems.push_back(
                    "É necessário informar o N° da OC no campo \"N° titulo banco\" no cadastro de "
                    "titulos à pagar!");
        }
        if (m2 == "04" && !bank409(item)) problems.push_back(wrongBank);
        if ((m2 == "30" || m2 == "31") && blankOrDot(item, "NOSSO_NUMERO"))
            problems.push_back(
                "É necessário informar o \"Nosso Número\" na modalidade de pagamento!");
        if (m2 == "30") {
            // The empty test has to come first, because front() on an empty string is undefined.
            if (text(item, "CAMPO_LIVRE").empty())
                problems.push_back(
                    "É necessário informar o \"Campo Livre\"(25 posições) na modalidade de "
                    "pagamento!");
            else if (text(item, "CAMPO_LIVRE").front() == '5')
                problems.push_back(
                    "Este boleto deve ser pago com a modalidade \"OCT / Cobrança Especial\" pois é "
                    "uma cobrança sem registro!");
        }
        if (m2 == "31") {
            const std::pair<const char*, const char*> required[] = {
                {"CODIGO_BANCO_FORNECEDOR", "Código Banco Favorecido"},
                {"DIGITO_CODIGO_BARRA", "Dígito do Código de Barra"},
                {"FATOR_VENCIMENTO", "Fator de Vencimento"},
                {"CAMPO_LIVRE", "Campo Livre"},
                {"VALOR_DOCUMENTO", "Valor Documento"},
            };
            bool missing = false;
            for (const auto& [column, label] : required)
                if (text(item, column).empty()) {
                    missing = true;
                    problems.push_back("É necessário informar o \"" + std::string(label) +
                                       "\" na modalidade de pagamento!");
                }
            // The joined code is judged as a whole only when the five parts are filled, so a blank
            // part is not reported twice.
            if (std::string p = joinedBarCodeProblem(item, BarCodeJoin::Parts);
                !missing && !p.empty())
                problems.push_back(std::move(p));
        }
    }

    // Without a modality no layout can be looked up, so the refusal ends the checks; problems
    // found above stay in the list.
    if (m.empty()) {
        problems.push_back(kRefused);
        return;
    }
    // A modality without layout, or a DARF Simples without the revenue its share needs, has no
    // record to write.
    if (!unibanco::detailLayout(m) ||
        (m2 == "05" && cents(&item, "VALOR_RECEITA_BRUTA_ACUMULADA") <= 0)) {
        problems.push_back(kRefused);
        return;
    }
    if (m2 == "30") return;  // the title record has no control field

    // The item, its modality and its amounts are all that controlProblem reads. The amounts follow
    // the same Plain rule as in itemAmounts, so for the same dates the value tested here is the
    // one the record will carry.
    UnibancoContext c;
    c.item = &item;
    c.modality = m;
    c.amounts = rowAmounts(item, RowAmountRule::Plain, vctx.paymentDate, vctx.today);
    if (std::string p = unibanco::controlProblem(c); !p.empty())
        problems.push_back(who(item) + ": " + p);
}

ItemColumns UnibancoWriter::checkedColumns() const {
    // Names the columns validateItem reads itself and joins those its helpers report. A column
    // newly read there belongs here too.
    return columnUnion(
        {{"SEQUENCIAL_ITEM_PAGAMENTO", "NUMERO_TITULO", "QTD_PAGAMENTOS", "MODALIDADE_PAGAMENTO",
          "DESCRICAO_MODALIDADE", "TIPO", "CODIGO_BANCO_FORNECEDOR", "CODIGO_COMPENSACAO",
          "NUMERO_TITULO_BANCO", "NOSSO_NUMERO", "CAMPO_LIVRE", "DIGITO_CODIGO_BARRA",
          "FATOR_VENCIMENTO", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA"},
         chargeCentFractionColumns(),
         joinedBarCodeColumns(),
         plainRowAmountColumns(),
         unibanco::controlProblemColumns()});
}

void UnibancoWriter::compose(RunEnvironment& env, LineSink& out, ComposeState& state) const {
    // Without this reset the amounts of an earlier run would be added to this one, and its items
    // would still be found by the check.
    itemPayments_.clear();
    toPayCents_ = generatedCents_ = 0;
    RecordFrame::compose(env, out, state);
    // The family's counters: the rows, header and trailer, and the record sequence.
    const int64_t rows = state.QtdeRegistrosRemessa;
    // The row count is taken before its counter is overwritten below: three details give 3 here, 2
    // for header and trailer, and 5 as the remittance's record count.
    state.QtdeRegistrosArquivo = rows;
    state.QtdeRegistrosConferidos = 2;
    state.QtdeRegistrosRemessa = rows + 2;
    state.ValorTotalGeradoCents = generatedCents_;
    state.ValorTotalPagarCents = toPayCents_;
}

const UnibancoWriter::Layout* UnibancoWriter::fileHeader() const {
    return &unibanco::headerLayout();
}

const UnibancoWriter::Layout* UnibancoWriter::detailRecord(const UnibancoContext& c) const {
    // Null for a modality without a layout; validateItem refuses such a row.
    return unibanco::detailLayout(c.modality);
}

const UnibancoWriter::Layout& UnibancoWriter::fileTrailer() const {
    return unibanco::trailerLayout();
}

ItemAmounts UnibancoWriter::itemAmounts(const UnibancoContext& c) const {
    // The gross amount is kept for itemOf, which finds it by the reference read from the file. If
    // a key comes twice, the later row's amount replaces the earlier one.
    itemPayments_[itemKey(*c.item)] = cents(c.item, "VALOR_BRUTO");
    const ItemAmounts a = rowAmounts(*c.item, RowAmountRule::Plain, c.paymentDate, c.today);
    // This total counts a row as soon as its amounts are computed, while the generated total grows
    // in addDetail; compose reports the two side by side.
    toPayCents_ += unibanco::paymentAmount(a);
    return a;
}

void UnibancoWriter::addDetail(UnibancoContext& c) const {
    // The context holds the running sum that the trailer prints. The member copy lets compose read
    // it after the frame has finished.
    c.generatedCents += unibanco::paymentAmount(c.amounts);
    generatedCents_ = c.generatedCents;
    // Each row overwrites the count, so the trailer shows the one from the last row added.
    c.paymentCount = text(*c.item, "QTD_PAGAMENTOS");
}

}  // namespace zv::remessa
