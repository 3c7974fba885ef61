#include "remittance/bradesco_cnab240.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>

#include "core/rotinas.h"
#include "remittance/field_filling.h"
#include "remittance/febraban_segments.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using namespace fields;
using Ctx = Cnab240Context;
using L = Cnab240Layout;
using Fld = L::Field;
using Maker = L::Maker;

// --- reading the rows ---------------------------------------------------------------------

// Bradesco compares modalities in their two-digit form.
bool modIn(const Ctx& c, std::initializer_list<const char*> set) {
    return fields::modIn(mod2(c.modality), set);
}

bool isPix(const Ctx& c) { return modIn(c, {"45", "47"}); }

bool supplierBank237(const RowView* item) { return numberEquals(item, "CODIGO_BANCO_FORNECEDOR", 237); }


// --- building the tables --------------------------------------------------------------------

// Fields every record starts with.
std::vector<Fld> control(std::string lot, std::string type) {
    std::vector<Fld> f;
    f.push_back(K(1, "237", "banco"));
    if (lot.empty())
        f.push_back(Z(4, 4, "lote", [](const Ctx& c) { return txt(c.lot, "NUMERO_LOTE"); }));
    else
        f.push_back(K(4, lot, "lote"));
    f.push_back(K(8, type, "tipo_registro"));
    return f;
}

std::vector<Fld> detailStart(const char* segment) { return fields::detailStart<Ctx>("237", segment); }

// Company block shared by the file header and the lot header (positions 18-102).
std::vector<Fld> company(bool lotHeader) {
    std::vector<Fld> f;
    f.push_back(Z(18, 1, "tipo_inscricao", [](const Ctx& c) {
        return std::to_string(convert("TIPO_INSCRICAO_EMPRESA", [&] {
            return c.account->value("TIPO_INSCRICAO_EMPRESA").asInteger();
        }));
    }));
    f.push_back(Z(19, 14, "cnpj_empresa", [](const Ctx& c) {
        return firstChars(SomenteNumeros(txt(c.account, "CNPJ_EMPRESA")), 14);
    }));
    if (lotHeader)
        f.push_back(B(33, 20, "convenio", [](const Ctx& c) {
            return firstChars(txt(c.account, "CODIGO_CONVENIO_PAGAMENTO"), 9);
        }));
    else
        f.push_back(B(33, 20, "convenio", [](const Ctx& c) { return txt(c.account, "CODIGO_CONVENIO_PAGAMENTO"); }));
    f.push_back(Z(53, 5, "agencia", [](const Ctx& c) { return firstChars(txt(c.account, "CODIGO_AGENCIA"), 5); }));
    f.push_back(B(58, 1, "digito_agencia", [](const Ctx& c) { return firstChars(txt(c.account, "DIGITO_AGENCIA"), 1); }));
    f.push_back(Z(59, 12, "conta", [](const Ctx& c) { return firstChars(txt(c.account, "NUMERO_CONTA"), 12); }));
    f.push_back(B(71, 1, "digito_conta_1", [](const Ctx& c) { return upperAscii(charsAt(txt(c.account, "DIGITO_CONTA"), 1)); }));
    f.push_back(B(72, 1, "digito_conta_2", [](const Ctx& c) { return upperAscii(charsAt(txt(c.account, "DIGITO_CONTA"), 2)); }));
    f.push_back(B(73, 30, "nome_empresa", [](const Ctx& c) { return name(c.account, "RAZAO_SOCIAL_EMPRESA", 30); }));
    return f;
}

std::string versionFor(const Ctx& c) {
    if (modIn(c, {"01", "02", "03", "41", "43", "44", "45", "47"})) return "045";
    if (modIn(c, {"30", "31"})) return "040";
    if (modIn(c, {"11", "16", "17", "18", "21", "22", "23", "24"})) return "012";
    return {};
}

const L& fileHeaderLayout() {
    static const L l("header_arquivo", 240, cat(cat(control("0000", "0"), {S(9, 9)}), cat(company(false), {
        B(103, 30, "nome_banco", [](const Ctx&) { return std::string("BANCO BRADESCO"); }),
        S(133, 10),
        K(143, "1", "codigo_remessa"),
        Z(144, 8, "data_geracao", [](const Ctx& c) { return dmy(c.today); }),
        Z(152, 6, "hora_geracao", [](const Ctx& c) { return hms(c.secondsOfDay); }),
        Z(158, 6, "numero_remessa", [](const Ctx& c) { return txt(c.batch, "NUMERO_PAGAMENTO"); }),
        K(164, "089", "versao_leiaute"),
        K(167, "01600", "densidade"),
        B(172, 20, "reservado_banco", [](const Ctx& c) {
            return numberEquals(c.batch, "REMESSA_PIX", 1) ? std::string("PIX") : std::string();
        }),
        S(192, 20),
        S(212, 29),
    })));
    return l;
}

const L& lotHeaderLayout() {
    static const L l("header_lote", 240, cat(cat(control({}, "1"), {
        K(9, "C", "operacao"),
        Z(10, 2, "finalidade", [](const Ctx& c) { return txt(c.lot, "FINALIDADE_DOC"); }),
        Z(12, 2, "modalidade", [](const Ctx& c) { return txt(c.lot, "MODALIDADE_PAGAMENTO"); }),
        B(14, 3, "versao_lote", [](const Ctx& c) { return versionFor(c); }),
        S(17, 1),
    }), cat(company(true), {
        S(103, 40),
        B(143, 30, "endereco", [](const Ctx& c) { return name(c.account, "ENDERECO", 30); }),
        S(173, 5),
        S(178, 15),
        B(193, 20, "cidade", [](const Ctx& c) { return name(c.account, "CIDADE", 20); }),
        Z(213, 5, "cep", [](const Ctx& c) { return txt(c.account, "CEP"); }),
        Z(218, 3, "complemento_cep", [](const Ctx& c) { return txt(c.account, "COMPLEMENTO_CEP"); }),
        B(221, 2, "uf", [](const Ctx& c) { return name(c.account, "UF", 2); }),
        K(223, "01", "forma_pagamento"),
        S(225, 16),
    })));
    return l;
}

std::string clearing(const Ctx& c) {
    if (supplierBank237(c.item)) return isPix(c) ? "009" : "000";
    if (modIn(c, {"03"})) return "700";
    if (isPix(c)) return "009";
    if (modIn(c, {"41", "43", "44"})) return "018";
    return "000";
}

// Field present only outside PIX lots; blank in PIX lots.
Maker notPix(Maker m) {
    return [m = std::move(m)](const Ctx& c) { return isPix(c) ? std::string() : m(c); };
}
Fld ZnotPix(int first, int width, std::string n, Maker m) {
    // Blank (not zero) in PIX lots: the field is filled by hand there.
    return {{std::move(n), first, width, Fill::Blanks}, [width, m = std::move(m)](const Ctx& c) {
                return isPix(c) ? std::string() : PreencherZeros(m(c), width);
            }};
}

const L& segmentALayout() {
    static const L l("segmento_A", 240, cat(detailStart("A"), {
        K(15, "0", "tipo_movimento"),
        K(16, "00", "codigo_instrucao"),
        Z(18, 3, "camara", clearing),
        ZnotPix(21, 3, "banco_favorecido", [](const Ctx& c) { return txt(c.item, "CODIGO_BANCO_FORNECEDOR"); }),
        ZnotPix(24, 5, "agencia_favorecido", [](const Ctx& c) { return txt(c.item, "CODIGO_AGENCIA_FORNECEDOR"); }),
        B(29, 1, "digito_agencia_favorecido", notPix([](const Ctx& c) { return firstChars(txt(c.item, "DIGITO_AGENCIA_FORNECEDOR"), 1); })),
        ZnotPix(30, 12, "conta_favorecido", [](const Ctx& c) { return txt(c.item, "CONTA_CORRENTE"); }),
        B(42, 1, "digito_conta_favorecido_1", notPix([](const Ctx& c) { return charsAt(trim(txt(c.item, "DIGITO_CONTA_CORRENTE")), 1); })),
        B(43, 1, "digito_conta_favorecido_2", notPix([](const Ctx& c) { return charsAt(trim(txt(c.item, "DIGITO_CONTA_CORRENTE")), 2); })),
        B(44, 30, "nome_favorecido", [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
        B(74, 20, "seu_numero", [](const Ctx& c) { return seuNumero(c.item, true); }),
        Z(94, 8, "data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
        K(102, "BRL", "moeda"),
        Zeros(105, 15),
        Z(120, 15, "valor_pagamento", [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
        S(135, 20),
        Zeros(155, 8),
        Zeros(163, 15),
        B(178, 40, "informacao_pix", [](const Ctx& c) { return isPix(c) ? txt(c.item, "INFORMACAO_PIX") : std::string(); }),
        B(218, 2, "finalidade_doc", [](const Ctx& c) {
            return modIn(c, {"03"}) ? PreencherZeros(txt(c.item, "FINALIDADE_DOC"), 2) : std::string();
        }),
        B(220, 5, "finalidade_ted", [](const Ctx& c) {
            return modIn(c, {"41", "43", "44"}) ? PreencherZeros(txt(c.item, "FINALIDADE_DOC"), 5) : std::string();
        }),
        B(225, 2, "tipo_conta", [](const Ctx& c) {
            if (!modIn(c, {"03", "41", "43", "44"})) return std::string();
            const std::string t = trim(txt(c.item, "TIPO_CONTA_TITULO_PAGAR"));
            return std::string(t == "02" || t == "12" ? "PP" : "CC");
        }),
        S(227, 3),
        K(230, "0", "aviso"),
        S(231, 10),
    }));
    return l;
}

std::vector<Fld> segmentBStart() {
    return cat(detailStart("B"), {
        B(15, 3, "tipo_chave", [](const Ctx& c) { return isPix(c) ? txt(c.item, "TIPO_CHAVE") : std::string(); }),
        B(18, 1, "tipo_inscricao_favorecido", [](const Ctx& c) { return personDigit(c.item, "TIPO_PESSOA_FAVORECIDO"); }),
        Z(19, 14, "cnpj_favorecido", [](const Ctx& c) { return firstChars(SomenteNumeros(txt(c.item, "CNPJ_FAVORECIDO")), 14); }),
    });
}

std::string supplierAddress(const Ctx& c) { return name(c.item, "ENDERECO_FORNECEDOR", 30); }

const L& segmentBLayout() {
    static const L l("segmento_B", 240, cat(segmentBStart(), {
        B(33, 30, "endereco_favorecido", supplierAddress),
        S(63, 5),
        S(68, 15),
        B(83, 15, "bairro_favorecido", [](const Ctx& c) { return name(c.item, "BAIRRO_FORNECEDOR", 15); }),
        B(98, 20, "cidade_favorecido", [](const Ctx& c) { return name(c.item, "CIDADE_FORNECEDOR", 20); }),
        Z(118, 5, "cep_favorecido", [](const Ctx& c) { return firstChars(Numero8(txt(c.item, "CEP_FORNECEDOR")), 5); }),
        B(123, 3, "complemento_cep_favorecido", [](const Ctx& c) { return charsAt(Numero8(txt(c.item, "CEP_FORNECEDOR")), 6, 3); }),
        B(126, 2, "uf_favorecido", [](const Ctx& c) { return plainUpper(txt(c.item, "UF_FORNECEDOR")); }),
        Z(128, 8, "data_vencimento", [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_SEM_FORMATO"); }),
        Z(136, 15, "valor_documento", [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
        Z(151, 15, "valor_abatimento", [](const Ctx& c) { return centsText(cents(c.item, "ABATIMENTO"), 15); }),
        Z(166, 15, "valor_desconto", [](const Ctx& c) { return centsText(c.amounts.discounts, 15); }),
        Z(181, 15, "valor_mora", [](const Ctx& c) { return centsText(cents(c.item, "VALOR_MORA"), 15); }),
        Zeros(196, 15),
        S(211, 15),
        K(226, "0", "aviso"),
        S(227, 14),
    }));
    return l;
}

const L& segmentBPixLayout() {
    static const L l("segmento_B_pix", 240, cat(segmentBStart(), {
        B(33, 30, "qrcode_ou_endereco", [](const Ctx& c) {
            return modIn(c, {"47"}) ? txt(c.item, "PIX_QRCODE") : supplierAddress(c);
        }),
        B(63, 65, "informacao_pix", [](const Ctx& c) { return txt(c.item, "INFORMACAO_PIX"); }),
        B(128, 99, "chave_pix", [](const Ctx& c) { return txt(c.item, "CHAVE_PIX"); }),
        S(227, 14),
    }));
    return l;
}

std::string barCode(const Ctx& c) {
    const RowView* r = c.item;
    const std::string livre = PreencherEspacos(plainUpper(txt(r, "CAMPO_LIVRE")), 25);
    if (r->value("VALOR_DOCUMENTO").asCents() == 0) {
        auto due = dateOf(r, "DATA_VENCIMENTO_ORIGINAL");
        const std::string factor = due ? FatorVencimento(*due) : std::string();
        std::string code = PreencherZeros(txt(r, "CODIGO_BANCO_FORNECEDOR"), 3) + "9" + "0" +
                           PreencherZeros(factor, 4) +
                           PreencherZeros(std::to_string(c.amounts.payment), 10) + livre;
        if (lengthChars(code) >= 5)
            code = firstChars(code, 4) + std::to_string(DigitoCodigoBarras(code)) +
                   code.substr(firstChars(code, 5).size());
        return code;
    }
    return PreencherZeros(txt(r, "CODIGO_BANCO_FORNECEDOR"), 3) + "9" +
           PreencherZeros(firstChars(txt(r, "DIGITO_CODIGO_BARRA"), 1), 1) +
           PreencherZeros(txt(r, "FATOR_VENCIMENTO"), 4) +
           PreencherZeros(std::to_string(r->value("VALOR_DOCUMENTO").asCents()), 10) + livre;
}

const L& segmentJLayout() {
    static const L l("segmento_J", 240, cat(detailStart("J"), {
        K(15, "0", "tipo_movimento"),
        K(16, "00", "codigo_instrucao"),
        Z(18, 44, "codigo_barras", [](const Ctx& c) { return isPix(c) ? std::string(44, '0') : barCode(c); }),
        B(62, 30, "nome_favorecido", [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 30); }),
        Z(92, 8, "data_vencimento", [](const Ctx& c) { return dmy(c.item, "DATA_VENCIMENTO_ORIGINAL"); }),
        Z(100, 15, "valor_titulo", [](const Ctx& c) {
            return centsText(c.amounts.face(), 15);
        }),
        Z(115, 15, "valor_desconto", [](const Ctx& c) { return centsText(c.amounts.discounts, 15); }),
        Z(130, 15, "valor_acrescimo", [](const Ctx& c) { return centsText(c.amounts.additions, 15); }),
        Z(145, 8, "data_pagamento", [](const Ctx& c) { return dmy(c.paymentDate); }),
        Z(153, 15, "valor_pagamento", [](const Ctx& c) { return centsText(c.amounts.payment, 15); }),
        Zeros(168, 15),
        B(183, 20, "seu_numero", [](const Ctx& c) { return seuNumero(c.item, true); }),
        S(203, 20),
        Z(223, 2, "codigo_moeda", [](const Ctx& c) { return txt(c.item, "CODIGO_INDICE"); }),
        S(225, 6),
        S(231, 10),
    }));
    return l;
}

std::vector<Fld> segmentJ52Start() {
    return cat(detailStart("J"), {
        S(15, 1),
        B(16, 2, "codigo_instrucao", [](const Ctx& c) { return std::string(isPix(c) ? "01" : "00"); }),
        K(18, "52", "registro_opcional"),
        B(20, 1, "tipo_inscricao_pagador", [](const Ctx& c) { return personDigit(c.item, "TIPO_PESSOA_PAGADOR"); }),
        Z(21, 15, "cnpj_pagador", [](const Ctx& c) { return firstChars(SomenteNumeros(txt(c.item, "CNPJ_CPF_PAGADOR")), 15); }),
        B(36, 40, "nome_pagador", [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_PAGADOR", 40); }),
        B(76, 1, "tipo_inscricao_favorecido", [](const Ctx& c) { return personDigit(c.item, "TIPO_PESSOA_FAVORECIDO"); }),
        Z(77, 15, "cnpj_favorecido", [](const Ctx& c) { return firstChars(SomenteNumeros(txt(c.item, "CNPJ_FAVORECIDO")), 15); }),
        B(92, 40, "nome_favorecido", [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_FAVORECIDO", 40); }),
    });
}

const L& segmentJ52TitleLayout() {
    static const L l("segmento_J52", 240, cat(segmentJ52Start(), {
        B(132, 1, "tipo_inscricao_sacador", [](const Ctx& c) { return personDigit(c.item, "TIPO_PESSOA_SACADOR"); }),
        Z(133, 15, "cnpj_sacador", [](const Ctx& c) { return firstChars(SomenteNumeros(txt(c.item, "CNPJ_CPF_SACADOR")), 15); }),
        B(148, 40, "nome_sacador", [](const Ctx& c) { return name(c.item, "RAZAO_SOCIAL_SACADOR", 40); }),
        S(188, 53),
    }));
    return l;
}

const L& segmentJ52Pix45Layout() {
    static const L l("segmento_J52_pix_chave", 240, cat(segmentJ52Start(), {S(132, 109)}));
    return l;
}

const L& segmentJ52Pix47Layout() {
    static const L l("segmento_J52_pix_qrcode", 240, cat(segmentJ52Start(), {
        B(132, 79, "pix_qrcode", [](const Ctx& c) { return txt(c.item, "PIX_QRCODE"); }),
        B(211, 30, "chave_pix", [](const Ctx& c) { return txt(c.item, "CHAVE_PIX"); }),
    }));
    return l;
}

const FebrabanSegments& taxSegments() {
    static const FebrabanSegments s({
        .bank = "237",
        .faceAmount = false,
        .boletoDates = true,
        .revenueCodeFill = Fill::Blanks,
        .darfReferenceFill = Fill::Blanks,
        .gareModalityFill = Fill::Zeros,
        .interestWithOtherEntities = true,
        .gpsAdditions = false,
        .darj = true,
        .vehicles = false,
        .yourNumber = [](const Ctx& c) { return seuNumero(c.item, true); },
    });
    return s;
}

const L& segmentOLayout() { return taxSegments().segmentO(); }
const L& segmentWLayout() { return taxSegments().segmentW(); }
const L& segmentNLayout(const char* modality) { return *taxSegments().segmentN(modality); }

const L& lotTrailerLayout() {
    static const L l("trailer_lote", 240, cat(control({}, "5"), {
        S(9, 9),
        Z(18, 6, "quantidade_registros", [](const Ctx& c) { return std::to_string(c.lotRecordCount); }),
        Z(24, 18, "somatorio_valores", [](const Ctx& c) { return centsText(c.lotAmountCents, 18); }),
        Zeros(42, 18),
        K(60, "000000", "numero_aviso"),
        S(66, 165),
        S(231, 10),
    }));
    return l;
}

const L& fileTrailerLayout() {
    static const L l("trailer_arquivo", 240, cat(control("9999", "9"), {
        S(9, 9),
        Z(18, 6, "quantidade_lotes", [](const Ctx& c) { return std::to_string(c.lotCount); }),
        Z(24, 6, "quantidade_registros", [](const Ctx& c) { return std::to_string(c.fileRecordCount); }),
        K(30, "000000", "quantidade_contas"),
        S(36, 205),
    }));
    return l;
}

const std::vector<const L*>& tables() {
    static const std::vector<const L*> all = {
        &fileHeaderLayout(),     &lotHeaderLayout(),       &segmentALayout(),
        &segmentBLayout(),       &segmentBPixLayout(),     &segmentJLayout(),
        &segmentJ52TitleLayout(), &segmentJ52Pix45Layout(), &segmentJ52Pix47Layout(),
        &segmentOLayout(),       &segmentWLayout(),        &segmentNLayout("16"),
        &segmentNLayout("17"),   &segmentNLayout("18"),    &segmentNLayout("22"),
        &segmentNLayout("21"),   &lotTrailerLayout(),      &fileTrailerLayout(),
    };
    return all;
}


class BradescoFileLayout : public FileLayout {
public:
    const RecordShape* identify(std::string_view line) const override {
        const std::string type = charsAt(line, 8, 1);
        if (type == "0") return &fileHeaderLayout();
        if (type == "1") return &lotHeaderLayout();
        if (type == "5") return &lotTrailerLayout();
        if (type == "9") return &fileTrailerLayout();
        if (type != "3") return nullptr;
        const std::string seg = charsAt(line, 14, 1);
        if (seg == "A") return &segmentALayout();
        if (seg == "B") return &segmentBLayout();
        if (seg == "J") return charsAt(line, 15, 1) == " " && charsAt(line, 18, 2) == "52"
                                   ? &segmentJ52TitleLayout()
                                   : &segmentJLayout();
        if (seg == "O") return &segmentOLayout();
        if (seg == "W") return &segmentWLayout();
        if (seg == "N") return &segmentNLayout("16");
        return nullptr;
    }

    std::string lotModality(const ParsedRecord& r) const override {
        return &r.shape() == &lotHeaderLayout() ? r.text("modalidade") : std::string();
    }

    std::optional<ItemRef> itemOf(const ParsedRecord& r, const std::string& modality) const override {
        const RecordShape* s = &r.shape();
        const char* amount = nullptr;
        if (s == &segmentALayout() || s == &segmentOLayout() || s == &segmentNLayout("16"))
            amount = "valor_pagamento";
        else if (s == &segmentJLayout() && (modality == "30" || modality == "31"))
            amount = "valor_pagamento";
        if (!amount) return std::nullopt;
        return ItemRef{trim(r.text("seu_numero")), r.number(amount)};
    }
};

bool blank(const RowView& r, const char* column) { return trim(r.value(column).asText()).empty(); }

// StrToFloat under the pt-BR settings: optional sign, digits with "," as the decimal mark,
// optional exponent.
bool convertsToFloat(const std::string& raw) {
    const std::string s = trim(raw);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == ',') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t e = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++e;
        if (e == 0) return false;
    }
    return i == s.size();
}

std::string removeFirst(std::string s, char c) {
    if (auto p = s.find(c); p != std::string::npos) s.erase(p, 1);
    return s;
}

}  // namespace

const WriterProfile& BradescoCnab240Writer::profile() const {
    static const WriterProfile* p = writerProfile("bradescocnab240");
    return *p;
}

const FileLayout& BradescoCnab240Writer::fileLayout() const {
    static const BradescoFileLayout l;
    return l;
}

std::string BradescoCnab240Writer::itemKey(const RowView& item) const { return seuNumero(&item, true); }

const Cnab240Layout& BradescoCnab240Writer::layout(std::string_view wanted) {
    for (const L* l : tables())
        if (l->name() == wanted) return *l;
    throw LayoutError("no layout " + std::string(wanted));
}

std::vector<const Cnab240Layout*> BradescoCnab240Writer::allLayouts() { return tables(); }

const Cnab240Layout& BradescoCnab240Writer::fileHeader() const { return fileHeaderLayout(); }
const Cnab240Layout& BradescoCnab240Writer::lotHeader() const { return lotHeaderLayout(); }
const Cnab240Layout& BradescoCnab240Writer::lotTrailer(const Cnab240Context&) const { return lotTrailerLayout(); }
const Cnab240Layout& BradescoCnab240Writer::fileTrailer() const { return fileTrailerLayout(); }

std::vector<const Cnab240Layout*> BradescoCnab240Writer::detailRecords(const Cnab240Context& c) const {
    if (modIn(c, {"01", "02", "03", "41", "43", "44"})) return {&segmentALayout(), &segmentBLayout()};
    if (modIn(c, {"45"}))
        return {&segmentALayout(), &segmentBPixLayout(), &segmentJLayout(), &segmentJ52Pix45Layout()};
    if (modIn(c, {"47"}))
        return {&segmentALayout(), &segmentBPixLayout(), &segmentJLayout(), &segmentJ52Pix47Layout()};
    if (modIn(c, {"30", "31"})) return {&segmentJLayout(), &segmentJ52TitleLayout()};
    return taxSegments().detailRecords(c);
}

ItemAmounts BradescoCnab240Writer::itemAmounts(const Cnab240Context& c) const {
    return rowAmounts(*c.item, RowAmountRule::BradescoBrasil, c.paymentDate, c.today);
}

void BradescoCnab240Writer::validateItem(const RowView& item, const ValidationContext&,
                                         std::vector<std::string>& problems) const {
    const std::string m = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    const std::string mod = m.empty() ? std::string() : mod2(m);
    auto in = [&](std::initializer_list<const char*> set) {
        for (const char* s : set)
            if (mod == s) return true;
        return false;
    };
    const bool bank237 = supplierBank237(&item);
    const bool anyAccountBlank = blank(item, "CODIGO_AGENCIA_FORNECEDOR") ||
                                 blank(item, "DIGITO_AGENCIA_FORNECEDOR") ||
                                 blank(item, "CONTA_CORRENTE") || blank(item, "DIGITO_CONTA_CORRENTE");
    const char* const fullAccount =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";

    if (mod.empty()) problems.push_back("Modalidade de pagamento inválida ou não preenchida!");
    if (in({"03", "41", "43", "44", "31"}) && blank(item, "CODIGO_BANCO_FORNECEDOR"))
        problems.push_back("Código banco fornecedor incorreto!");
    if (mod == "31" && bank237 && anyAccountBlank) problems.push_back(fullAccount);
    if (mod == "02" && (blank(item, "CODIGO_AGENCIA_FORNECEDOR") || blank(item, "DIGITO_AGENCIA_FORNECEDOR")))
        problems.push_back("Verifique a Agencia e dígito da Agência!");
    if (in({"01", "05"}) && anyAccountBlank) problems.push_back(fullAccount);
    if (in({"03", "41", "43", "44"}) &&
        (blank(item, "CODIGO_AGENCIA_FORNECEDOR") || blank(item, "CONTA_CORRENTE") ||
         blank(item, "DIGITO_CONTA_CORRENTE")))
        problems.push_back("Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!");
    if (mod == "31" && bank237 && blank(item, "CARTEIRA"))
        problems.push_back("O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!");
    if (mod == "31" && bank237 && blank(item, "NOSSO_NUMERO"))
        problems.push_back("O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!");
    checkTitleNumber(item, mod, problems);
    if (mod == "31") checkTitleBarCode(item, problems);
}

void checkTitleNumber(const RowView& item, const std::string& mod, std::vector<std::string>& problems) {
    if (trim(item.value("TIPO").asText()) == "D" && mod == "01") {
        const std::string doc = trim(item.value("TIPO_DOCUMENTO").asText());
        if (doc == "01" || doc == "03") {
            const std::string key =
                removeFirst(removeFirst(firstChars(item.value("NUMERO_TITULO").asText(), 10), '-'), '/');
            if (!convertsToFloat(key))
                problems.push_back(
                    "Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!");
        }
    }
}

void checkTitleBarCode(const RowView& item, std::vector<std::string>& problems) {
    const std::string ref = item.value("CODIGO_BANCO_FORNECEDOR").asText() == "237"
                                ? trim(item.value("NOSSO_NUMERO").asText())
                                : trim(item.value("CAMPO_LIVRE").asText());
    if (lengthChars(ref) < 5 || blank(item, "DIGITO_CODIGO_BARRA") || blank(item, "CODIGO_INDICE"))
        problems.push_back("A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!");
    if (blank(item, "FATOR_VENCIMENTO"))
        problems.push_back("O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!");
}

}  // namespace zv::remessa
