#include "remittance/febraban_segments.h"

#include "core/rotinas.h"
#include "layouts/cnab240_shapes.h"
#include "remittance/cnab240_tables.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"
#include "remittance/row_amount.h"

namespace zv::remessa {

namespace {

using namespace fields;
using namespace table240;

bool fgts(const Ctx& c) {
    return c.item && numberEquals(c.item, "PAGAMENTO_FGTS", 1);
}

Fld filled(Fill fill, int first, int width, std::string n, Maker m) {
    return {{std::move(n), first, width, fill}, std::move(m)};
}

std::string money(int64_t v, int digits) {
    return centsText(v, digits);
}

}  // namespace

int64_t revenueShare(int64_t amount, int64_t revenue) {
    if (revenue == 0) return 0;
    const bool negative = (amount < 0) != (revenue < 0);
    const __int128 num = static_cast<__int128>(amount < 0 ? -amount : amount) * 10000;
    const __int128 den = revenue < 0 ? -revenue : revenue;
    __int128 q = num / den;
    const __int128 r = num % den;
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    return static_cast<int64_t>(negative ? -q : q);
}

namespace {

using Rules = FebrabanSegmentRules;

// What the bank is asked to pay for the row: the amount the batch approved.
Maker paymentAmount(int digits) {
    return [digits](const Ctx& c) { return money(c.amounts.payment, digits); };
}

int64_t interestCents(bool withOtherEntities, const Ctx& c) {
    return cents(c.item, "VALOR_MORA") +
           (withOtherEntities ? cents(c.item, "VALOR_OUTRAS_ENTIDADES") : 0);
}
Maker interest(const Rules& r, int digits) {
    return [with = r.interestWithOtherEntities, digits](const Ctx& c) {
        return money(interestCents(with, c), digits);
    };
}

// The principal of a DARF, DARF Simples or GARE: the payment less the fine and the interest the
// record carries beside it.
int64_t fineInterestPrincipal(const Rules& r, const Ctx& c) {
    return principalOf(c.amounts.payment,
                       {{"multa", cents(c.item, "MULTA")},
                        {"juros", interestCents(r.interestWithOtherEntities, c)}});
}
Maker fineInterestPrincipalAmount(const Rules& r, int digits) {
    return [r, digits](const Ctx& c) { return money(fineInterestPrincipal(r, c), digits); };
}

int64_t otherEntitiesCents(bool additions, const Ctx& c) {
    return additions ? c.amounts.additions : cents(c.item, "VALOR_OUTRAS_ENTIDADES");
}

std::unique_ptr<L> segmentOLayout(const Rules& r) {
    return std::make_unique<L>(
        "segmento_O", layouts::cnab240::segmentO(),
        cat(detailRules<Ctx>(r.bank, "O"),
            {
                C("tipo_movimento", "0"),
                C("codigo_instrucao", "00"),
                F("codigo_barras",
                  [](const Ctx& c) { return plainUpper(whole(c.item, "CODIGO_BARRA_BOLETO")); }),
                F("nome_concessionaria",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                F("data_vencimento",
                  [b = r.boletoDates](const Ctx& c) {
                      return dmy(c.item,
                                 b ? "DATA_VENCIMENTO_BOLETO" : "DATA_VENCIMENTO_SEM_FORMATO");
                  }),
                F("data_pagamento",
                  [b = r.boletoDates](const Ctx& c) {
                      return b ? dmy(c.item, "DATA_PAGAMENTO_BOLETO") : dmy(c.paymentDate);
                  }),
                F("valor_pagamento", paymentAmount(15)),
                F("seu_numero", r.yourNumber),
                F("nosso_numero",
                  [](const Ctx& c) { return firstChars(txt(c.item, "NOSSO_NUMERO"), 20); }),
                Unused("uso_febraban"),
                Unused("ocorrencias"),
            }));
}

std::unique_ptr<L> segmentWLayout(const Rules& r) {
    return std::make_unique<L>(
        "segmento_W", 240,
        cat(detailStart<Ctx>(r.bank, "W"),
            {
                K(15, "1", "complemento"),
                K(16, "1", "uso_informacoes"),
                S(17, 80),
                S(97, 80),
                K(177, "01", "identificador_tributo"),
                B(179, 6, "codigo_receita",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_RECEITA_TRIBUTO"); }),
                B(185, 2, "tipo_contribuinte",
                  [](const Ctx& c) { return firstChars(txt(c.item, "TIPO_CONTRIBUINTE"), 2); }),
                B(187, 14, "id_contribuinte",
                  [](const Ctx& c) {
                      return SomenteLetrasNumeros(txt(c.item, "ID_CONTRIBUINTE"));
                  }),
                B(201, 16, "id_fgts", [](const Ctx& c) { return whole(c.item, "ID_FGTS"); }),
                Z(217, 9, "lacre",
                  [](const Ctx& c) {
                      return firstChars(txt(c.item, "NUMERO_LACRE_CONECT_SOCIAL"), 9);
                  }),
                Z(226, 2, "digito_lacre",
                  [](const Ctx& c) {
                      return firstChars(txt(c.item, "DIGITO_LACRE_CONECT_SOCIAL"), 2);
                  }),
                S(228, 1),
                S(229, 2),
                S(231, 10),
            }));
}

// Positions 1-132 of every N, then the tax's own fields.
std::unique_ptr<L> segmentNLayout(const Rules& r, const char* record, std::vector<Fld> own) {
    return std::make_unique<L>(
        record, 240,
        cat(cat(detailStart<Ctx>(r.bank, "N"),
                {
                    K(15, "0", "tipo_movimento"),
                    K(16, "00", "codigo_instrucao"),
                    B(18, 20, "seu_numero", r.yourNumber),
                    S(38, 20),
                    B(58, 30, "nome_contribuinte",
                      [](const Ctx& c) { return name(c.item, "NOME_CONTRIBUINTE", 30); }),
                    Z(88, 8, "data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                    Z(96, 15, "valor_pagamento", paymentAmount(15)),
                    filled(r.revenueCodeFill, 111, 6, "codigo_receita",
                           [](const Ctx& c) { return whole(c.item, "CODIGO_RECEITA_TRIBUTO"); }),
                    Z(117, 2, "tipo_contribuinte",
                      [](const Ctx& c) { return firstChars(txt(c.item, "TIPO_CONTRIBUINTE"), 2); }),
                    Z(119, 14, "id_contribuinte",
                      [](const Ctx& c) { return wholeDigits(c.item, "ID_CONTRIBUINTE"); }),
                }),
            std::move(own)));
}

Fld lotModality(Fill fill) {
    return filled(fill, 133, 2, "modalidade",
                  [](const Ctx& c) { return firstChars(c.modality, 2); });
}

std::unique_ptr<L> darfLayout(const Rules& r) {
    return segmentNLayout(
        r, "segmento_N_darf",
        {
            lotModality(Fill::Blanks),
            Z(135, 8, "exercicio",
              [](const Ctx& c) { return firstChars(txt(c.item, "EXERCICIO"), 8); }),
            filled(r.darfReferenceFill, 143, 17, "numero_referencia",
                   [](const Ctx& c) { return whole(c.item, "NUMERO_REFERENCIA_TRIBUTO"); }),
            Z(160, 15, "valor_principal", fineInterestPrincipalAmount(r, 15)),
            Z(175, 15, "valor_multa",
              [](const Ctx& c) { return money(cents(c.item, "MULTA"), 15); }),
            Z(190, 15, "valor_juros", interest(r, 15)),
            Z(205, 8, "data_vencimento",
              [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
            S(213, 18),
            S(231, 10),
        });
}

std::unique_ptr<L> gpsLayout(const Rules& r) {
    return segmentNLayout(
        r, "segmento_N_gps",
        {
            lotModality(Fill::Blanks),
            Z(135, 6, "competencia",
              [](const Ctx& c) { return firstChars(txt(c.item, "EXERCICIO"), 6); }),
            Z(141, 15, "valor_principal",
              [add = r.gpsAdditions](const Ctx& c) {
                  return money(principalOf(c.amounts.payment,
                                           {{"outras entidades", otherEntitiesCents(add, c)}}),
                               15);
              }),
            Z(156, 15, "valor_outras_entidades",
              [add = r.gpsAdditions](const Ctx& c) {
                  return money(otherEntitiesCents(add, c), 15);
              }),
            Zeros(171, 15),
            S(186, 45),
            S(231, 10),
        });
}

std::unique_ptr<L> simplesLayout(const Rules& r) {
    return segmentNLayout(
        r, "segmento_N_darf_simples",
        {
            lotModality(Fill::Blanks),
            Z(135, 8, "exercicio",
              [](const Ctx& c) { return firstChars(txt(c.item, "EXERCICIO"), 8); }),
            Z(143, 15, "receita_bruta",
              [](const Ctx& c) {
                  return money(cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA"), 15);
              }),
            Z(158, 7, "percentual",
              [r](const Ctx& c) {
                  return money(revenueShare(fineInterestPrincipal(r, c),
                                            cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA")),
                               7);
              }),
            Z(165, 15, "valor_principal", fineInterestPrincipalAmount(r, 15)),
            Z(180, 15, "valor_multa",
              [](const Ctx& c) { return money(cents(c.item, "MULTA"), 15); }),
            Z(195, 15, "valor_juros", interest(r, 15)),
            S(210, 21),
            S(231, 10),
        });
}

std::unique_ptr<L> gareLayout(const Rules& r) {
    return segmentNLayout(
        r, "segmento_N_gare",
        {
            lotModality(r.gareModalityFill),
            Z(135, 8, "data_vencimento",
              [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
            Z(143, 12, "inscricao_estadual",
              [](const Ctx& c) { return digits(c.item, "INSCRICAO_ESTADUAL_TRIBUTO", 12); }),
            Z(155, 13, "divida_ativa",
              [](const Ctx& c) { return digits(c.item, "CODIGO_DIVIDA_ATIVA", 13); }),
            Z(168, 6, "referencia",
              [](const Ctx& c) { return firstChars(txt(c.item, "EXERCICIO"), 6); }),
            Z(174, 13, "parcela_notificacao",
              [](const Ctx& c) { return digits(c.item, "NUMERO_PARCELA_NOTIFICACAO", 13); }),
            Z(187, 15, "valor_receita", fineInterestPrincipalAmount(r, 15)),
            Z(202, 14, "valor_juros", interest(r, 14)),
            Z(216, 14, "valor_multa",
              [](const Ctx& c) { return money(cents(c.item, "MULTA"), 14); }),
            S(230, 1),
            S(231, 10),
        });
}

std::unique_ptr<L> darjLayout(const Rules& r) {
    return segmentNLayout(
        r, "segmento_N_darj",
        {
            Z(133, 8, "inscricao_estadual",
              [](const Ctx& c) { return digits(c.item, "INSCRICAO_ESTADUAL_TRIBUTO", 8); }),
            Z(141, 16, "documento_origem",
              [](const Ctx& c) { return digits(c.item, "NUMERO_TITULO", 16); }),
            Z(157, 15, "valor_principal",
              [](const Ctx& c) {
                  return money(
                      principalOf(c.amounts.payment, {{"juros", cents(c.item, "VALOR_MORA")},
                                                      {"multa", cents(c.item, "MULTA")}}),
                      15);
              }),
            Zeros(172, 15),
            Z(187, 15, "valor_juros",
              [](const Ctx& c) { return money(cents(c.item, "VALOR_MORA"), 15); }),
            Z(202, 15, "valor_multa",
              [](const Ctx& c) { return money(cents(c.item, "MULTA"), 15); }),
            Z(217, 8, "data_vencimento",
              [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
            Z(225, 6, "periodo_parcela",
              [](const Ctx& c) { return firstChars(txt(c.item, "EXERCICIO"), 6); }),
            S(231, 10),
        });
}

std::unique_ptr<L> vehicleLayout(const Rules& r) {
    return segmentNLayout(
        r, "segmento_N_veiculo",
        {
            lotModality(Fill::Blanks),
            Z(135, 4, "exercicio",
              [](const Ctx& c) { return firstChars(txt(c.item, "EXERCICIO"), 4); }),
            Z(139, 9, "renavam", [](const Ctx& c) { return digits(c.item, "RENAVAM", 9); }),
            B(148, 2, "uf",
              [](const Ctx& c) { return firstChars(txt(c.item, "UNIDADE_FEDERATIVA"), 2); }),
            Z(150, 5, "municipio",
              [](const Ctx& c) { return digits(c.item, "CODIGO_MUNICIPIO", 5); }),
            // The plate's field is numeric: its letters are dropped.
            Z(155, 7, "placa", [](const Ctx& c) { return digits(c.item, "PLACA", 7); }),
            B(162, 1, "parcela",
              [](const Ctx& c) {
                  return firstChars(txt(c.item, "NUMERO_PARCELA_NOTIFICACAO"), 1);
              }),
            B(163, 1, "indicador",
              [](const Ctx& c) {
                  return mod2(c.modality) == "26" ? std::string("1") : std::string();
              }),
            S(164, 67),
            S(231, 10),
        });
}

}  // namespace

FebrabanSegments::FebrabanSegments(const FebrabanSegmentRules& rules)
    : o_(segmentOLayout(rules)),
      w_(segmentWLayout(rules)),
      darf_(darfLayout(rules)),
      gps_(gpsLayout(rules)),
      simples_(simplesLayout(rules)),
      darj_(rules.darj ? darjLayout(rules) : nullptr),
      gare_(gareLayout(rules)),
      vehicle_(rules.vehicles ? vehicleLayout(rules) : nullptr) {}

FebrabanSegments::~FebrabanSegments() = default;

const Cnab240Layout* FebrabanSegments::segmentN(const std::string& modality) const {
    const std::string m = PreencherZeros(trim(modality), 2);
    if (m == "16") return darf_.get();
    if (m == "17") return gps_.get();
    if (m == "18") return simples_.get();
    if (m == "21") return darj_.get();
    if (m == "22" || m == "23" || m == "24") return gare_.get();
    if (m == "25" || m == "26" || m == "27") return vehicle_.get();
    return nullptr;
}

std::vector<const Cnab240Layout*> FebrabanSegments::detailRecords(const Cnab240Context& c) const {
    if (mod2(c.modality) == "11") {
        if (fgts(c)) return {o_.get(), w_.get()};
        return {o_.get()};
    }
    if (const L* n = segmentN(c.modality)) return {n};
    return {};
}

std::vector<const Cnab240Layout*> FebrabanSegments::all() const {
    std::vector<const L*> v;
    for (const auto* p : {&o_, &w_, &darf_, &gps_, &simples_, &gare_, &darj_, &vehicle_})
        if (*p) v.push_back(p->get());
    return v;
}

std::vector<const Cnab240Layout*> FebrabanSegments::around(
    std::vector<const Cnab240Layout*> before,
    const std::vector<const Cnab240Layout*>& after) const {
    for (const L* t : all()) before.push_back(t);
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

Cnab240FileLayout::Cnab240FileLayout(const Cnab240ControlRecords& records,
                                     const char* modalityField)
    : records_(records), modalityField_(modalityField) {}

Cnab240FileLayout::~Cnab240FileLayout() = default;

std::string Cnab240FileLayout::lotModality(const ParsedRecord& r) const {
    return &r.shape() == records_.lotHeader ? r.text(modalityField_) : std::string();
}

std::optional<int64_t> Cnab240FileLayout::lotTotal(const ParsedRecord& r, std::string_view,
                                                   const std::string&) const {
    if (!r.shape().name().starts_with("trailer_lote")) return std::nullopt;
    for (const char* name : {"valor_total", "somatorio_valores"})
        for (const auto& f : r.shape().fields())
            if (f.name == name) return r.number(name);
    return std::nullopt;
}

const RecordShape* Cnab240FileLayout::identifyIn(std::string_view line,
                                                 Cnab240Segments segments) const {
    const std::string type = charsAt(line, 8, 1);
    if (type == "0") return records_.fileHeader;
    if (type == "1") return records_.lotHeader;
    if (type == "5") return records_.lotTrailer;
    if (type == "9") return records_.fileTrailer;
    if (type != "3") return nullptr;
    const std::string letter = charsAt(line, 14, 1);
    for (const auto& [segment, shape] : segments)
        if (segment == letter) return shape;
    return nullptr;
}

void checkBillBarCode(const RowView& item, std::vector<std::string>& problems) {
    const std::string m = trim(txt(&item, "MODALIDADE_PAGAMENTO"));
    if (m.empty() || mod2(m) != "11") return;
    if (std::string p = paymentCodeProblem(item, "CODIGO_BARRA_BOLETO", PaymentCode::BarCode);
        !p.empty())
        problems.push_back(std::move(p));
}

bool isJ52(std::string_view line) {
    return charsAt(line, 15, 1) == " " && charsAt(line, 18, 2) == "52";
}

ItemRef paidItem(const ParsedRecord& r, const std::unordered_map<std::string, int64_t>& payments) {
    ItemRef ref{trim(r.text("seu_numero")), 0};
    if (auto it = payments.find(ref.key); it != payments.end()) ref.cents = it->second;
    return ref;
}

std::string upperReference(const Cnab240Context& c) {
    return plain(upperAscii(firstChars(txt(c.item, "SEQUENCIAL_ITEM_PAGAMENTO"), 20)));
}

std::string titleBarCode(const RowView& r, int64_t paymentCents, const char* dueColumn) {
    const std::string bank = PreencherZeros(txt(&r, "CODIGO_BANCO_FORNECEDOR"), 3);
    const std::string livre = PreencherEspacos(plainUpper(txt(&r, "CAMPO_LIVRE")), 25);
    const int64_t document = cents(&r, "VALOR_DOCUMENTO");
    if (document != 0)
        return bank + "9" + PreencherZeros(whole(&r, "DIGITO_CODIGO_BARRA"), 1) +
               PreencherZeros(txt(&r, "FATOR_VENCIMENTO"), 4) + centsText(document, 10) + livre;
    const auto due = dateOf(&r, dueColumn);
    const std::string factor = due ? FatorVencimento(*due) : std::string();
    std::string code =
        bank + "9" + "0" + PreencherZeros(factor, 4) + centsText(paymentCents, 10) + livre;
    if (lengthChars(code) >= 5)
        code = firstChars(code, 4) + std::to_string(DigitoCodigoBarras(code)) +
               code.substr(firstChars(code, 5).size());
    return code;
}

}  // namespace zv::remessa
