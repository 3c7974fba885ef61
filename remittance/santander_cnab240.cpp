#include "remittance/santander_cnab240.h"

#include "remittance/febraban_segments.h"
#include "remittance/itau_cnab240_fields.h"

namespace zv::remessa {

using namespace fields;

namespace {

using namespace itau;

// --- pieces shared by the records --------------------------------------------------------------

// Positions 1-17 of every detail segment but B and J-52.
std::vector<Fld> opening(const char* segment) {
    return fields::detailOpening<Ctx>("033", segment);
}

// The item's reference as J, I, O and N carry it.
std::string reference(const Ctx& c) {
    return name(c.item, "SEQUENCIAL_ITEM_PAGAMENTO", 20);
}

std::string companyId(const Ctx& c) {
    return txt(c.account, "IDENTIFICACAO_EMPRESA");
}

// Positions 18-102 of the file and lot headers: the paying company and its account.
std::vector<Fld> company() {
    return {
        Z(18, 1, "tipo_inscricao", [](const Ctx& c) { return registrationType(c.account); }),
        Z(19, 14, "cnpj_empresa",
          [](const Ctx& c) { return wholeDigits(c.account, "CNPJ_EMPRESA"); }),
        Z(33, 20, "convenio",
          [](const Ctx& c) { return txt(c.account, "CODIGO_CONVENIO_SANTANDER"); }),
        Z(53, 5, "agencia", [](const Ctx& c) { return whole(c.account, "CODIGO_AGENCIA"); }),
        Z(58, 1, "digito_agencia",
          [](const Ctx& c) { return name(c.account, "DIGITO_AGENCIA", 1); }),
        Z(59, 12, "conta", [](const Ctx& c) { return whole(c.account, "NUMERO_CONTA"); }),
        Z(71, 1, "digito_conta", [](const Ctx& c) { return name(c.account, "DIGITO_CONTA", 1); }),
        S(72, 1),
        B(73, 30, "nome_empresa",
          [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }),
    };
}

bool creditLot(const std::string& m) {
    return modIn(m, {"01", "03", "05", "10", "20"});
}
bool titleLot(const std::string& m) {
    return modIn(m, {"30", "31"});
}
bool taxLot(const std::string& m) {
    return modIn(m, {"16", "17", "18", "22", "23", "24", "25", "26", "27"});
}

std::string lotVersion(const Ctx& c) {
    if (creditLot(c.modality)) return "031";
    if (c.modality == "35" || titleLot(c.modality)) return "030";
    if (taxLot(c.modality) || c.modality == "11") return "010";
    return {};
}

// --- control records ---------------------------------------------------------------------------

const L& fileHeaderLayout() {
    static const L l("header_arquivo", 240,
                     cat(cat(cat(cat(controlFields<Ctx>("033", "0000", "0"), {S(9, 9)}), company()),
                             {
                                 K(103, "Banco Santander" + std::string(15, ' '), "nome_banco"),
                                 S(133, 10),
                             }),
                         cat(generationFields<Ctx>("060"), {
                                                               Zeros(167, 5),
                                                               S(172, 20),
                                                               S(192, 20),
                                                               S(212, 19),
                                                               S(231, 10),
                                                           })));
    return l;
}

const L& lotHeaderLayout() {
    static const L l(
        "header_lote", 240,
        cat(cat(lotHeaderStart<Ctx>("033", B(14, 3, "versao_lote", lotVersion), {},
                                    [](const Ctx& c) {
                                        return c.modality == "35"
                                                   ? std::string("35")
                                                   : txt(c.lot, "MODALIDADE_PAGAMENTO");
                                    }),
                cat(company(), {S(103, 40)})),
            cat(companyAddressFields<Ctx>({Zeros(173, 5), S(178, 15)}), {S(223, 8), S(231, 10)})));
    return l;
}

const L& lotTrailerLayout() {
    static const L l("trailer_lote", 240,
                     lotTrailerFields<Ctx>("033", "valor_total", Zeros(60, 6)));
    return l;
}

// The lots counted are those the file holds: a lot of no listed row is not written.
const L& fileTrailerLayout() {
    static const L l("trailer_arquivo", 240,
                     cat(fileTrailerStart<Ctx>(
                             "033", [](const Ctx& c) { return std::to_string(c.lotsWritten); }),
                         {S(30, 211)}));
    return l;
}

Cnab240Controls<Ctx> controlRecords() {
    return {&fileHeaderLayout(), &lotHeaderLayout(), &lotTrailerLayout(), &fileTrailerLayout()};
}

// --- credits, titles and the identified credit -------------------------------------------------

const L& segmentALayout() {
    static const L l(
        "segmento_A", 240,
        cat(opening("A"),
            {
                Z(18, 3, "camara", [](const Ctx& c) { return txt(c.item, "CODIGO_COMPENSACAO"); }),
                Z(21, 3, "banco_favorecido",
                  [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
                Z(24, 5, "agencia_favorecido",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
                S(29, 1),
                Z(30, 12, "conta_favorecido",
                  [](const Ctx& c) { return whole(c.item, "CONTA_CORRENTE"); }),
                B(42, 1, "digito_conta_1",
                  [](const Ctx& c) { return payeeAccountDigit(c.item, 1); }),
                B(43, 1, "digito_conta_2",
                  [](const Ctx& c) { return payeeAccountDigit(c.item, 2); }),
                B(44, 30, "nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                B(74, 20, "seu_numero", [](const Ctx& c) { return seuNumero(c.item); }),
                Z(94, 8, "data_pagamento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_PAGAMENTO_SEM_FORMATO"); }),
                K(102, "BRL", "moeda"),
                Zeros(105, 15),
                Z(120, 15, "valor_pagamento",
                  [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                Z(135, 20, "nosso_numero",
                  [](const Ctx& c) { return txt(c.item, "NOSSO_NUMERO"); }),
                Zeros(155, 8),
                Z(163, 15, "valor_real",
                  [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                B(178, 40, "observacao",
                  [](const Ctx& c) { return first(c.item, "OBSERVACAO_PAGFOR", 40); }),
                S(218, 12),
                K(230, "0", "aviso"),
                S(231, 10),
            }));
    return l;
}

const L& segmentBLayout() {
    static const L l(
        "segmento_B", 240,
        cat(cat(segmentBStart<Ctx>("033"), payeeAddressFields()),
            {
                Z(128, 8, "data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                Z(136, 15, "valor_documento",
                  [](const Ctx& c) { return amount(c.amounts.face(), 15); }),
                Z(151, 15, "valor_abatimento",
                  [](const Ctx& c) { return amount(cents(c.item, "ABATIMENTO"), 15); }),
                Z(166, 15, "valor_desconto",
                  [](const Ctx& c) { return amount(cents(c.item, "DESCONTO"), 15); }),
                Z(181, 15, "valor_mora",
                  [](const Ctx& c) { return amount(cents(c.item, "VALOR_MORA"), 15); }),
                Z(196, 15, "valor_multa",
                  [](const Ctx& c) { return amount(cents(c.item, "MULTA"), 15); }),
                Z(211, 4, "hora", [](const Ctx& c) { return firstChars(hms(c.secondsOfDay), 4); }),
                S(215, 11),
                K(226, "0183", "codigo_historico"),
                K(230, "0", "aviso"),
                S(231, 1),
                S(232, 1),
                S(233, 8),
            }));
    return l;
}

const L& segmentJLayout() {
    static const L l(
        "segmento_J", 240,
        cat(opening("J"),
            {
                Z(18, 44, "codigo_barras",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_BARRA_BOLETO"); }),
                B(62, 30, "nome_favorecido",
                  [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
                Z(92, 8, "data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                Z(100, 15, "valor_titulo",
                  [](const Ctx& c) { return amount(c.amounts.face(), 15); }),
                Zeros(115, 15),
                Zeros(130, 15),
                Z(145, 8, "data_pagamento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_PAGAMENTO_SEM_FORMATO"); }),
                Z(153, 15, "valor_pagamento",
                  [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                Z(168, 15, "valor_nominal",
                  [](const Ctx& c) { return amount(c.amounts.face(), 15); }),
                B(183, 20, "seu_numero", reference),
                Z(203, 20, "identificacao_empresa", companyId),
                S(223, 2),
                S(225, 6),
                S(231, 10),
            }));
    return l;
}

const L& segmentJ52Layout() {
    static const L l("segmento_J52", 240,
                     j52TitleFields<Ctx>("codigo_instrucao", "registro_opcional"));
    return l;
}

// The convention's last nine characters: the whole convention never fits the nine positions.
std::string conventionTail(const Ctx& c) {
    const std::string conv = txt(c.account, "CODIGO_CONVENIO_SANTANDER");
    const int64_t n = lengthChars(conv);
    return n <= 9 ? conv : charsAt(conv, n - 8, 9);
}

const L& segmentILayout() {
    static const L l(
        "segmento_I", 240,
        cat(opening("I"),
            {
                S(18, 15),
                B(33, 40, "nome_empresa",
                  [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 40); }),
                K(73, "OCT identificada" + std::string(24, ' '), "historico"),
                Z(113, 15, "valor_credito",
                  [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                Z(128, 8, "data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                B(136, 20, "seu_numero", reference),
                Z(156, 20, "identificacao_empresa", companyId),
                Z(176, 9, "convenio", conventionTail),
                S(185, 46),
                S(231, 10),
            }));
    return l;
}

// --- bills and taxes ---------------------------------------------------------------------------

const L& billLayout() {
    static const L l(
        "segmento_O", 240,
        cat(opening("O"),
            {
                Z(18, 44, "codigo_barras",
                  [](const Ctx& c) { return whole(c.item, "CODIGO_BARRA_BOLETO"); }),
                B(62, 30, "nome_concessionaria",
                  [](const Ctx& c) { return first(c.item, "NOME_CONTRIBUINTE", 30); }),
                Z(92, 8, "data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                Z(100, 8, "data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                Z(108, 15, "valor_pagamento",
                  [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                B(123, 20, "seu_numero", reference),
                Z(143, 20, "identificacao_empresa", companyId),
                S(163, 68),
                S(231, 10),
            }));
    return l;
}

// The digits of a tax number after the accents are folded: a "²" counts as a 2.
std::string foldedDigits(const Ctx& c, const char* column, int n) {
    return firstChars(SomenteNumeros(plain(txt(c.item, column))), n);
}

// The principal of a GPS or DARF: the payment less the additions the record carries beside it.
int64_t additionsPrincipal(const Ctx& c) {
    return principalOf(c.amounts.payment, {{"acréscimos", c.amounts.additions}});
}
// The principal of a DARF Simples or GARE: the payment less its fine and interest.
int64_t fineInterestPrincipal(const Ctx& c) {
    return principalOf(c.amounts.payment,
                       {{"multa", cents(c.item, "MULTA")}, {"juros", cents(c.item, "VALOR_MORA")}});
}

// Positions 1-132 of every N.
std::vector<Fld> taxStart() {
    return cat(opening("N"),
               {
                   B(18, 20, "seu_numero", reference),
                   Z(38, 20, "identificacao_empresa", companyId),
                   B(58, 30, "nome_contribuinte",
                     [](const Ctx& c) { return first(c.item, "NOME_CONTRIBUINTE", 30); }),
                   Z(88, 8, "data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
                   Z(96, 15, "valor_pagamento",
                     [](const Ctx& c) { return amount(c.amounts.payment, 15); }),
                   B(111, 6, "codigo_receita",
                     [](const Ctx& c) { return whole(c.item, "CODIGO_RECEITA_TRIBUTO"); }),
                   Z(117, 2, "tipo_contribuinte",
                     [](const Ctx& c) {
                         const std::string t = txt(c.item, "TIPO_CONTRIBUINTE");
                         return firstChars(c.modality == "17" ? SomenteNumeros(t) : t, 2);
                     }),
                   Z(119, 14, "id_contribuinte",
                     [](const Ctx& c) { return wholeDigits(c.item, "ID_CONTRIBUINTE"); }),
               });
}

const L& gpsLayout() {
    static const L l(
        "segmento_N_gps", 240,
        cat(taxStart(), {
                            K(133, "17", "tributo"),
                            Z(135, 6, "competencia",
                              [](const Ctx& c) { return first(c.item, "EXERCICIO", 6); }),
                            Z(141, 15, "valor_tributo",
                              [](const Ctx& c) { return amount(additionsPrincipal(c), 15); }),
                            Z(156, 15, "valor_acrescimos",
                              [](const Ctx& c) { return amount(c.amounts.additions, 15); }),
                            Zeros(171, 15),
                            S(186, 45),
                            S(231, 10),
                        }));
    return l;
}

// The DARF dates are written as the bank's layout gives them: the payment date where the
// FEBRABAN layout puts the assessment period.
const L& darfLayout() {
    static const L l(
        "segmento_N_darf", 240,
        cat(taxStart(),
            {
                K(133, "16", "tributo"),
                Z(135, 8, "periodo", [](const Ctx& c) { return dmy(c.paymentDate); }),
                Z(143, 17, "numero_referencia",
                  [](const Ctx& c) { return whole(c.item, "NUMERO_REFERENCIA_TRIBUTO"); }),
                Z(160, 15, "valor_principal",
                  [](const Ctx& c) { return amount(additionsPrincipal(c), 15); }),
                Zeros(175, 15),
                Z(190, 15, "valor_acrescimos",
                  [](const Ctx& c) { return amount(c.amounts.additions, 15); }),
                Z(205, 8, "data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                S(213, 18),
                S(231, 10),
            }));
    return l;
}

const L& simplesLayout() {
    static const L l(
        "segmento_N_darf_simples", 240,
        cat(taxStart(), {
                            K(133, "18", "tributo"),
                            Z(135, 8, "periodo", [](const Ctx& c) { return dmy(c.paymentDate); }),
                            Z(143, 15, "receita_bruta",
                              [](const Ctx& c) {
                                  return amount(cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA"), 9);
                              }),
                            // No revenue gives 0, not a division by zero.
                            Z(158, 7, "percentual",
                              [](const Ctx& c) {
                                  return amount(
                                      revenueShare(fineInterestPrincipal(c),
                                                   cents(c.item, "VALOR_RECEITA_BRUTA_ACUMULADA")),
                                      7);
                              }),
                            Z(165, 15, "valor_principal",
                              [](const Ctx& c) { return amount(fineInterestPrincipal(c), 15); }),
                            Z(180, 15, "valor_multa",
                              [](const Ctx& c) { return amount(cents(c.item, "MULTA"), 15); }),
                            Z(195, 15, "valor_juros",
                              [](const Ctx& c) { return amount(cents(c.item, "VALOR_MORA"), 15); }),
                            S(210, 21),
                            S(231, 10),
                        }));
    return l;
}

const L& gareLayout() {
    static const L l(
        "segmento_N_gare", 240,
        cat(taxStart(),
            {
                B(133, 2, "tributo", [](const Ctx& c) { return c.modality; }),
                Z(135, 8, "data_vencimento",
                  [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
                Z(143, 12, "inscricao_estadual",
                  [](const Ctx& c) { return foldedDigits(c, "INSCRICAO_ESTADUAL_TRIBUTO", 12); }),
                Z(155, 13, "divida_ativa",
                  [](const Ctx& c) { return foldedDigits(c, "CODIGO_DIVIDA_ATIVA", 13); }),
                Z(168, 6, "referencia", [](const Ctx& c) { return first(c.item, "EXERCICIO", 6); }),
                Z(174, 13, "parcela_notificacao",
                  [](const Ctx& c) { return foldedDigits(c, "NUMERO_PARCELA_NOTIFICACAO", 13); }),
                Z(187, 15, "valor_receita",
                  [](const Ctx& c) { return amount(fineInterestPrincipal(c), 15); }),
                Z(202, 14, "valor_juros",
                  [](const Ctx& c) { return amount(cents(c.item, "VALOR_MORA"), 14); }),
                Z(216, 14, "valor_multa",
                  [](const Ctx& c) { return amount(cents(c.item, "MULTA"), 14); }),
                S(230, 1),
                S(231, 10),
            }));
    return l;
}

// Positions 133-162 of the vehicle taxes. A plate keeps its letters.
std::vector<Fld> vehicleStart() {
    return {
        Z(133, 2, "tributo", [](const Ctx& c) { return SomenteNumeros(c.modality); }),
        Z(135, 4, "exercicio", [](const Ctx& c) { return first(c.item, "EXERCICIO", 4); }),
        Z(139, 9, "renavam", [](const Ctx& c) { return foldedDigits(c, "RENAVAM", 9); }),
        B(148, 2, "uf", [](const Ctx& c) { return first(c.item, "UNIDADE_FEDERATIVA", 2); }),
        Z(150, 5, "municipio", [](const Ctx& c) { return foldedDigits(c, "CODIGO_MUNICIPIO", 5); }),
        // The plate's field is numeric: its letters are dropped.
        Z(155, 7, "placa", [](const Ctx& c) { return foldedDigits(c, "PLACA", 7); }),
        B(162, 1, "parcela",
          [](const Ctx& c) {
              return c.modality == "25" ? first(c.item, "NUMERO_PARCELA_NOTIFICACAO", 1)
                                        : std::string("5");
          }),
    };
}

Fld newRenavam(int at) {
    return Z(at, 12, "novo_renavam",
             [](const Ctx& c) { return foldedDigits(c, "NOVO_RENAVAM", 12); });
}

const L& licensingLayout() {
    static const L l("segmento_N_licenciamento", 240,
                     cat(cat(taxStart(), vehicleStart()), {
                                                              K(163, "1", "indicador"),
                                                              newRenavam(164),
                                                              S(176, 55),
                                                              S(231, 10),
                                                          }));
    return l;
}

// Modalities 25 and 27 carry one position fewer than 26: the record ends in one more blank.
const L& vehicleLayout() {
    static const L l("segmento_N_veiculo", 240,
                     cat(cat(taxStart(), vehicleStart()), {
                                                              newRenavam(163),
                                                              S(175, 55),
                                                              S(230, 1),
                                                              S(231, 10),
                                                          }));
    return l;
}

const L& taxLayout(const std::string& m) {
    if (m == "16") return darfLayout();
    if (m == "17") return gpsLayout();
    if (m == "18") return simplesLayout();
    if (m == "26") return licensingLayout();
    if (m == "25" || m == "27") return vehicleLayout();
    return gareLayout();
}

const std::vector<const L*>& tables() {
    static const std::vector<const L*> all = {
        &fileHeaderLayout(), &lotHeaderLayout(),  &segmentALayout(),   &segmentBLayout(),
        &segmentJLayout(),   &segmentJ52Layout(), &segmentILayout(),   &billLayout(),
        &darfLayout(),       &gpsLayout(),        &simplesLayout(),    &gareLayout(),
        &licensingLayout(),  &vehicleLayout(),    &lotTrailerLayout(), &fileTrailerLayout(),
    };
    return all;
}

}  // namespace

// The check reads each item from the record that opens it: its key and the amount the bank is
// asked to pay.
class SantanderCnab240Writer::CheckLayout : public Cnab240FileLayout {
  public:
    CheckLayout() : Cnab240FileLayout(controlRecords(), "modalidade") {}

    const RecordShape* identify(std::string_view line) const override {
        return identifyIn(line, {{"A", &segmentALayout()},
                                 {"B", &segmentBLayout()},
                                 {"J", isJ52(line) ? &segmentJ52Layout() : &segmentJLayout()},
                                 {"I", &segmentILayout()},
                                 {"O", &billLayout()},
                                 {"N", &taxLayout(charsAt(line, 133, 2))}});
    }

    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string&) const override {
        const RecordShape* s = &r.shape();
        if (s == &segmentILayout())
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_credito")};
        if (s == &segmentALayout() || s == &segmentJLayout() || s == &billLayout() ||
            r.shape().name().starts_with("segmento_N"))
            return ItemRef{trim(r.text("seu_numero")), r.number("valor_pagamento")};
        return std::nullopt;
    }
};

SantanderCnab240Writer::SantanderCnab240Writer() : check_(std::make_unique<CheckLayout>()) {}
SantanderCnab240Writer::~SantanderCnab240Writer() = default;

const WriterProfile& SantanderCnab240Writer::profile() const {
    static const WriterProfile* p = writerProfile("santander");
    return *p;
}

const FileLayout& SantanderCnab240Writer::fileLayout() const {
    return *check_;
}

const ItauLayout& SantanderCnab240Writer::layout(std::string_view wanted) {
    return layoutNamed(tables(), wanted);
}

std::vector<const ItauLayout*> SantanderCnab240Writer::allLayouts() {
    return tables();
}

std::vector<const ItauLayout*> SantanderCnab240Writer::recordsOf(const std::string& m) {
    if (creditLot(m)) return {&segmentALayout(), &segmentBLayout()};
    if (m == "35") return {&segmentILayout()};
    if (titleLot(m)) return {&segmentJLayout(), &segmentJ52Layout()};
    if (taxLot(m)) return {&taxLayout(m), &segmentBLayout()};
    if (m == "11") return {&billLayout()};
    return {};
}

// The Itaú checks, and a bill must bring its bar code: an empty one would pay forty-four zeros.
void SantanderCnab240Writer::validateItem(const RowView& item, const ValidationContext& ctx,
                                          std::vector<std::string>& problems) const {
    ItauCnab240Writer::validateItem(item, ctx, problems);
    const std::string m = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    if (m == "11" && trim(item.value("CODIGO_BARRA_BOLETO").asText()).empty())
        problems.push_back("\"Pagamento\" obriga que seja informado o código de barras do boleto!");
    std::string code;
    if (m == "11")
        code = filledPaymentCodeProblem(item, "CODIGO_BARRA_BOLETO", PaymentCode::BarCode);
    else if (titleLot(m))
        code = paymentCodeProblem(item, "CODIGO_BARRA_BOLETO", PaymentCode::BarCode);
    if (!code.empty()) problems.push_back(std::move(code));
}

Cnab240Controls<ItauContext> SantanderCnab240Writer::controls() const {
    return controlRecords();
}

const ItauLayout& SantanderCnab240Writer::lotTrailer(const ItauContext&) const {
    return lotTrailerLayout();
}

std::vector<const ItauLayout*> SantanderCnab240Writer::detailRecords(const ItauContext& c) const {
    return recordsOf(c.modality);
}

// Every lot sums the payment amounts of its rows.
void SantanderCnab240Writer::addToLot(ItauContext& c, const std::vector<const ItauLayout*>&) const {
    c.lotAmountCents += c.amounts.payment;
}

}  // namespace zv::remessa
