#include "remittance/real_cnab240.h"

#include <initializer_list>

#include "core/rotinas.h"
#include "layouts/cnab240_shapes.h"
#include "remittance/brasil_cnab240.h"
#include "remittance/cnab240_tables.h"
#include "remittance/febraban_segments.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using namespace table240;

const char* const kSetting = "validar_cnpj_cpf";

namespace shapes = layouts::cnab240;
using Rule = L::Rule;

// Banco do Brasil's rules of `record` with this bank's code and `changes`.
std::vector<Rule> brasilRules(const char* record, std::vector<Rule> changes,
                              std::initializer_list<std::string_view> dropped = {}) {
    return changedRules(BrasilCnab240Writer::rules(record),
                        cat(std::vector<Rule>{C("banco", "356")}, std::move(changes)), dropped);
}

// Positions 33-52 of the file and lot headers: agency and account, then "PG".
Rule agreement() {
    return F("convenio", [](const Ctx& c) {
        return PreencherZeros(whole(c.account, "CODIGO_AGENCIA"), 4) +
               PreencherZeros(whole(c.account, "NUMERO_CONTA"), 7) + "PG";
    });
}

// The headers are Banco do Brasil's but for the bank, the agreement, the name and versions.
const L& fileHeaderLayout() {
    static const L l("header_arquivo", shapes::realFileHeader(),
                     brasilRules("header_arquivo",
                                 {
                                     agreement(),
                                     C("nome_banco", "ABN AMRO REAL S.A." + std::string(12, ' ')),
                                     C("versao_leiaute", "040"),
                                 },
                                 {"ocorrencias", "uso_febraban_4"}));
    return l;
}

// Bills, taxes and modality 20 take version "010"; the rest "030".
std::string lotVersion(const Ctx& c) {
    return mod2In(c, {"11", "16", "17", "18", "19", "20", "22", "23", "24", "25", "26", "27"})
               ? "010"
               : "030";
}

const L& lotHeaderLayout() {
    static const L l("header_lote", shapes::brasilLotHeader(),
                     brasilRules("header_lote", {F("versao_lote", lotVersion), agreement()}));
    return l;
}

// Banco do Brasil's segment A with this bank's code, the payee's account as the row gives it in
// every lot and the due date where that bank puts the payment date.
const L& segmentALayout() {
    static const L l(
        "segmento_A", shapes::realSegmentA(),
        brasilRules(
            "segmento_A",
            {
                F("camara", [](const Ctx& c) { return first(c.item, "CODIGO_COMPENSACAO", 3); }),
                F("banco_favorecido",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                F("agencia_favorecido",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
                F("digito_agencia_favorecido",
                  [](const Ctx& c) { return whole(c.item, "DIGITO_AGENCIA_FORNECEDOR"); }),
                F("conta_favorecido", [](const Ctx& c) { return txt(c.item, "CONTA_CORRENTE"); }),
                F("digito_conta_favorecido_1",
                  [](const Ctx& c) { return payeeAccountDigit(c.item, 1); }),
                F("digito_conta_favorecido_2",
                  [](const Ctx& c) { return payeeAccountDigit(c.item, 2); }),
                F("data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
            },
            {"data_pagamento"}));
    return l;
}

// Banco do Brasil's segment B with this bank's code, no due date or document amount, the fine at
// 196 and the warning code at 226.
const L& segmentBLayout() {
    static const L l(
        "segmento_B", shapes::segmentB(),
        brasilRules("segmento_B",
                    {
                        Unused("data_vencimento"),
                        Unused("valor_documento"),
                        F("valor_multa",
                          [](const Ctx& c) { return centsText(cents(c.item, "MULTA"), 15); }),
                        C("aviso", "0"),
                    }));
    return l;
}

// Banco do Brasil's segment J with this bank's code and no index code.
const L& segmentJLayout() {
    static const L l("segmento_J", shapes::realSegmentJ(),
                     brasilRules("segmento_J", {Unused("codigo_moeda")}, {"codigo_indice"}));
    return l;
}

const FebrabanSegments& taxSegments() {
    static const FebrabanSegments s({
        .bank = "356",
        .taxShape = layouts::cnab240::realTaxSegmentN,
        .interestWithOtherEntities = false,
        .gpsAdditions = true,
        .darj = false,
        .vehicles = true,
        .yourNumber = upperReference,
    });
    return s;
}

// The trailers are Banco do Brasil's but for the bank and a notice number that is always zero.
const L& lotTrailerLayout() {
    static const L l("trailer_lote", shapes::brasilLotTrailer(),
                     brasilRules("trailer_lote", {C("numero_aviso", "000000")}));
    return l;
}

const L& fileTrailerLayout() {
    static const L l("trailer_arquivo", shapes::fileTrailer(), brasilRules("trailer_arquivo", {}));
    return l;
}

Cnab240Controls<Ctx> controlRecords() {
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

const std::vector<const L*>& tables() {
    static const std::vector<const L*> all =
        taxSegments().around({&fileHeaderLayout(), &lotHeaderLayout(), &segmentALayout(),
                              &segmentBLayout(), &segmentJLayout()},
                             {&lotTrailerLayout(), &fileTrailerLayout()});
    return all;
}

// Credits in A and B: the usual credit modalities and 20.
bool creditLot(const std::string& m) {
    return creditModality(mod2(m)) || mod2(m) == "20";
}

}  // namespace

// The check reads each item's key and the amount the bank is asked to pay from the record that
// opens it.
class RealCnab240Writer::CheckLayout : public Cnab240FileLayout {
  public:
    CheckLayout() : Cnab240FileLayout(controlRecords(), "forma_lancamento") {}

    const RecordShape* identify(std::string_view line) const override {
        // The key stands alike in every N.
        return identifyIn(line, {{"A", &segmentALayout()},
                                 {"B", &segmentBLayout()},
                                 {"J", &segmentJLayout()},
                                 {"O", &taxSegments().segmentO()},
                                 {"W", &taxSegments().segmentW()},
                                 {"N", taxSegments().segmentN("16")}});
    }

    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        const RecordShape* s = &r.shape();
        if (s != &segmentALayout() && s != &segmentJLayout() && s != &taxSegments().segmentO() &&
            !s->name().starts_with("segmento_N"))
            return std::nullopt;
        return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
    }
};

RealCnab240Writer::RealCnab240Writer() : checkLayout_(std::make_unique<CheckLayout>()) {}
RealCnab240Writer::~RealCnab240Writer() = default;

const WriterProfile& RealCnab240Writer::profile() const {
    static const WriterProfile* p = writerProfile("real");
    return *p;
}

const FileLayout& RealCnab240Writer::fileLayout() const {
    return *checkLayout_;
}

std::string RealCnab240Writer::itemKey(const RowView& item) const {
    return seuNumero(&item);
}

const Cnab240Layout& RealCnab240Writer::layout(std::string_view wanted) {
    return layoutNamed(tables(), wanted);
}

std::vector<const Cnab240Layout*> RealCnab240Writer::allLayouts() {
    return tables();
}

bool RealCnab240Writer::checkSettings(RunEnvironment& env) const {
    const std::string value = env.configValue(kSetting);
    if (integerSetting(value)) return true;
    env.showError("A configuração " + std::string(kSetting) +
                  " deve ser um número inteiro (0 ou 1), mas vale '" + trim(value) +
                  "'! Corrija a configuração antes de gerar a remessa.");
    return false;
}

void RealCnab240Writer::validateItem(const RowView& item, const ValidationContext&,
                                     std::vector<std::string>& problems) const {
    for (auto& p : chargeCentFractions(item)) problems.push_back(std::move(p));
    checkBillBarCode(item, problems);
    const std::string m = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    if (m.empty()) {
        problems.push_back("Modalidade/Lançamento de pagamento inválida ou não preenchida!");
        return;
    }
    // A modality the file has no records for (19's segment N has no complement), or a row no lot
    // takes, would leave the lot counting what the file does not hold.
    if (blank(item, "FINALIDADE_DOC") || !modalityHasRecords(m))
        problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
    if (mod2In(m, {"30", "31"}))
        if (std::string p = joinedBarCodeProblem(item, BarCodeJoin::TitleSegmentJ); !p.empty())
            problems.push_back(std::move(p));
}

ItemColumns RealCnab240Writer::checkedColumns() const {
    return columnUnion({{"SEQUENCIAL_ITEM_PAGAMENTO", "MODALIDADE_PAGAMENTO", "FINALIDADE_DOC"},
                        chargeCentFractionColumns(),
                        billBarCodeColumns(),
                        joinedBarCodeColumns()});
}

Cnab240Controls<Cnab240Context> RealCnab240Writer::controls() const {
    return controlRecords();
}

std::vector<const Cnab240Layout*> RealCnab240Writer::detailRecords(const Cnab240Context& c) const {
    if (mod2In(c, {"30", "31"})) return {&segmentJLayout()};
    if (creditLot(c.modality)) return {&segmentALayout(), &segmentBLayout()};
    return taxSegments().detailRecords(c);
}

ItemAmounts RealCnab240Writer::itemAmounts(const Cnab240Context& c) const {
    return rowAmounts(*c.item, RowAmountRule::Plain, c.paymentDate, c.today);
}

void RealCnab240Writer::addToLot(Cnab240Context& c, const Records&) const {
    c.lotAmountCents += c.amounts.payment;
}

}  // namespace zv::remessa
