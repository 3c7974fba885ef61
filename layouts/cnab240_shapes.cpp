/*
 * Describes the CNAB 240 records as tables of fields, each with its first position (from 1), width
 * and fill. The FEBRABAN records are written whole, from control() or detailStart() plus their own
 * fields, while most bank records restate only the fields that differ from a base. The accessors
 * build their tables once, in function-local statics, and return references, so the addresses
 * allShapes() gathers stay valid. Tax segments are layered: segment N, then the form inside it,
 * then a bank's differences. The small readers at the end and middle cut marks and field parts by
 * character, not by byte.
 */
#include "layouts/cnab240_shapes.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "layouts/cnab240_shape_fields.h"
#include "platform/rtl/utf8.h"

namespace zv::layouts::cnab240 {

using namespace shape_fields;

namespace {

// The company block of the headers (18-102).
Fields company() {
    // The nine fields run from 18 to 102 without a gap, so both headers go on at 103 (73 + 30). A
    // width changed here moves nothing after it: each later first position is written out and has
    // to be changed by hand, in both headers.
    return {
        Z(18, 1, "tipo_inscricao"), Z(19, 14, "inscricao_empresa"),   B(33, 20, "convenio"),
        Z(53, 5, "agencia"),        B(58, 1, "digito_agencia"),       Z(59, 12, "conta"),
        B(71, 1, "digito_conta"),   B(72, 1, "digito_agencia_conta"), B(73, 30, "nome_empresa"),
    };
}

}  // namespace

// The control block takes 1-8 and the first blanks 9-17, so company() can start at 18. The last
// field ends the line: 212 + 29 - 1 = 240.
const RecordShape& fileHeader() {
    static const RecordShape s =
        shape("header_arquivo",
              cat(cat(control(), {B(9, 9, "uso_febraban_1")}),
                  cat(company(), {
                                     B(103, 30, "nome_banco"),
                                     B(133, 10, "uso_febraban_2"),
                                     Z(143, 1, "codigo_remessa"),  // 1 remittance, 2 return
                                     Z(144, 8, "data_geracao"),
                                     Z(152, 6, "hora_geracao"),
                                     Z(158, 6, "numero_sequencial"),
                                     Z(164, 3, "versao_leiaute"),
                                     Z(167, 5, "densidade"),
                                     B(172, 20, "reservado_banco"),
                                     B(192, 20, "reservado_empresa"),
                                     B(212, 29, "uso_febraban_3"),
                                 })));
    return s;
}

// Shares 1-8 and 18-102 with the file header, but 9-17 hold five fields of the lot's own where the
// file header has one of blanks. The postal code is in two fields, 5 digits at 213 and 3 at 218.
const RecordShape& lotHeader() {
    static const RecordShape s =
        shape("header_lote", cat(cat(control(),
                                     {
                                         B(9, 1, "operacao"),
                                         Z(10, 2, "tipo_servico"),
                                         Z(12, 2, "forma_lancamento"),
                                         B(14, 3, "versao_lote"),
                                         B(17, 1, "uso_febraban_1"),
                                     }),
                                 cat(company(), {
                                                    B(103, 40, "mensagem"),
                                                    B(143, 30, "endereco"),
                                                    B(173, 5, "numero"),
                                                    B(178, 15, "complemento"),
                                                    B(193, 20, "cidade"),
                                                    Z(213, 5, "cep"),
                                                    Z(218, 3, "complemento_cep"),
                                                    B(221, 2, "uf"),
                                                    B(223, 2, "forma_pagamento"),
                                                    B(225, 6, "uso_febraban_2"),
                                                    B(231, 10, "ocorrencias"),
                                                })));
    return s;
}

// FileCheck takes the place of `sequencial` from this shape whatever the detail's segment, so that
// field has to stay as detailStart() gives it. The Bradesco and Itaú A shapes are built on this
// one, and a change here carries over to whatever they don't replace.
const RecordShape& segmentA() {
    static const RecordShape s =
        shape("segmento_A", cat(detailStart(), {
                                                   Z(15, 1, "tipo_movimento"),
                                                   Z(16, 2, "codigo_instrucao"),
                                                   Z(18, 3, "camara"),
                                                   Z(21, 3, "banco_favorecido"),
                                                   Z(24, 5, "agencia_favorecido"),
                                                   B(29, 1, "digito_agencia_favorecido"),
                                                   Z(30, 12, "conta_favorecido"),
                                                   B(42, 1, "digito_conta_favorecido"),
                                                   B(43, 1, "digito_agencia_conta_favorecido"),
                                                   B(44, 30, "nome_favorecido"),
                                                   B(74, 20, "seu_numero"),
                                                   Z(94, 8, "data_pagamento"),
                                                   B(102, 3, "moeda"),
                                                   Z(105, 15, "quantidade_moeda"),
                                                   Z(120, 15, "valor_pagamento"),
                                                   B(135, 20, "nosso_numero"),
                                                   Z(155, 8, "data_real_pagamento"),
                                                   Z(163, 15, "valor_real_pagamento"),
                                                   B(178, 40, "informacao_2"),
                                                   B(218, 2, "finalidade_doc"),
                                                   B(220, 5, "finalidade_ted"),
                                                   B(225, 2, "finalidade_complementar"),
                                                   B(227, 3, "uso_febraban"),
                                                   B(230, 1, "aviso"),
                                                   B(231, 10, "ocorrencias"),
                                               }));
    return s;
}

// Base of the Bradesco PIX shape and of both Itaú B shapes, whose replacements together cover
// whole fields of this one. Moving a boundary here, such as the one between uf_favorecido
// (126-127) and data_vencimento (from 128), would leave those replacements cutting through a
// field.
const RecordShape& segmentB() {
    static const RecordShape s =
        shape("segmento_B", cat(detailStart(), {
                                                   B(15, 3, "tipo_chave"),
                                                   B(18, 1, "tipo_inscricao_favorecido"),
                                                   Z(19, 14, "inscricao_favorecido"),
                                                   B(33, 30, "endereco_favorecido"),
                                                   B(63, 5, "numero_favorecido"),
                                                   B(68, 15, "complemento_favorecido"),
                                                   B(83, 15, "bairro_favorecido"),
                                                   B(98, 20, "cidade_favorecido"),
                                                   Z(118, 5, "cep_favorecido"),
                                                   B(123, 3, "complemento_cep_favorecido"),
                                                   B(126, 2, "uf_favorecido"),
                                                   Z(128, 8, "data_vencimento"),
                                                   Z(136, 15, "valor_documento"),
                                                   Z(151, 15, "valor_abatimento"),
                                                   Z(166, 15, "valor_desconto"),
                                                   Z(181, 15, "valor_mora"),
                                                   Z(196, 15, "valor_multa"),
                                                   B(211, 15, "codigo_documento_favorecido"),
                                                   B(226, 1, "aviso"),
                                                   B(227, 4, "uso_febraban"),
                                                   B(231, 10, "ocorrencias"),
                                               }));
    return s;
}

const RecordShape& segmentJ() {
    static const RecordShape s = shape(
        "segmento_J",
        cat(detailStart(), {
                               Z(15, 1, "tipo_movimento"),
                               Z(16, 2, "codigo_instrucao"),
                               Z(18, 44, "codigo_barras"),  // 18/3 is the bank of the bar code
                               B(62, 30, "nome_favorecido"),
                               Z(92, 8, "data_vencimento"),
                               Z(100, 15, "valor_titulo"),
                               Z(115, 15, "valor_desconto"),
                               Z(130, 15, "valor_acrescimo"),
                               Z(145, 8, "data_pagamento"),
                               Z(153, 15, "valor_pagamento"),
                               Z(168, 15, "quantidade_moeda"),
                               B(183, 20, "seu_numero"),
                               B(203, 20, "nosso_numero"),
                               Z(223, 2, "codigo_moeda"),
                               B(225, 6, "uso_febraban"),
                               B(231, 10, "ocorrencias"),
                           }));
    return s;
}

// utf8::substr counts from 0, so 7 is position 8 of the tables, tipo_registro in control().
std::string_view recordType(std::string_view line) {
    return utf8::substr(line, 7, 1);
}

// Offset 13 is position 14, `segmento` in detailStart(). It is a segment letter in detail records
// only: in a lot header the same position begins versao_lote.
std::string_view segmentLetter(std::string_view line) {
    return utf8::substr(line, 13, 1);
}

// "52" at 18-19 is not proof by itself: a plain segment J has its bar code from 18, and one whose
// bank number starts with 52 reads the same there. `mark` names the further sign to ask for, if
// any. The segment letter is not tested here.
bool isJ52(std::string_view line, J52Mark mark) {
    if (utf8::substr(line, 17, 2) != "52") return false;
    switch (mark) {
        // A plain segment J has its zero-filled tipo_movimento at position 15, so a blank there
        // speaks for a J-52.
        case J52Mark::BlankMovement:
            return utf8::substr(line, 14, 1) == " ";
        case J52Mark::None:
            return true;
        // Position 21 is the fourth digit of a segment J's bar code, its currency (moeda_barras in
        // the Itaú shape). A line with 5239 from 18 is thus taken for a bar code and not for a
        // J-52, whose inscricao_pagador starts at 21.
        case J52Mark::NoCurrency:
            return utf8::substr(line, 20, 1) != "9";
    }
    // Reached only with a value outside the cases above, since each of them returns.
    return false;
}

// Three parties follow one another in blocks of 56 characters, a kind of 1, a number of 15 and a
// name of 40: 20-75 the payer, 76-131 the payee, 132-187 the sacador. The PIX variants rely on
// this, as they keep the first two blocks and write over everything from 132.
const RecordShape& segmentJ52() {
    static const RecordShape s =
        shape("segmento_J52", cat(detailStart(), {
                                                     B(15, 1, "tipo_movimento"),
                                                     B(16, 2, "codigo_instrucao"),
                                                     B(18, 2, "registro_opcional"),  // "52"
                                                     B(20, 1, "tipo_inscricao_pagador"),
                                                     Z(21, 15, "inscricao_pagador"),
                                                     B(36, 40, "nome_pagador"),
                                                     B(76, 1, "tipo_inscricao_favorecido"),
                                                     Z(77, 15, "inscricao_favorecido"),
                                                     B(92, 40, "nome_favorecido"),
                                                     B(132, 1, "tipo_inscricao_sacador"),
                                                     Z(133, 15, "inscricao_sacador"),
                                                     B(148, 40, "nome_sacador"),
                                                     B(188, 53, "uso_febraban"),
                                                 }));
    return s;
}

// The bar code fills the same 18-61 as in segment J but is padded with blanks, not zeros. Past it
// the two part ways: data_pagamento is at 100 here and at 145 there, so neither shape can read the
// other's record.
const RecordShape& segmentO() {
    static const RecordShape s =
        shape("segmento_O", cat(detailStart(), {
                                                   Z(15, 1, "tipo_movimento"),
                                                   Z(16, 2, "codigo_instrucao"),
                                                   B(18, 44, "codigo_barras"),
                                                   B(62, 30, "nome_concessionaria"),
                                                   Z(92, 8, "data_vencimento"),
                                                   Z(100, 8, "data_pagamento"),
                                                   Z(108, 15, "valor_pagamento"),
                                                   B(123, 20, "seu_numero"),
                                                   B(143, 20, "nosso_numero"),
                                                   B(163, 68, "uso_febraban"),
                                                   B(231, 10, "ocorrencias"),
                                               }));
    return s;
}

// 111-230 stay one block, informacoes_tributo, which the tax form shapes split up. What lies
// outside it is the same in each FEBRABAN form, so data_pagamento at 88 and valor_pagamento at 96
// can be read before the form is known.
const RecordShape& segmentN() {
    static const RecordShape s =
        shape("segmento_N", cat(detailStart(), {
                                                   Z(15, 1, "tipo_movimento"),
                                                   Z(16, 2, "codigo_instrucao"),
                                                   B(18, 20, "seu_numero"),
                                                   B(38, 20, "nosso_numero"),
                                                   B(58, 30, "nome_contribuinte"),
                                                   Z(88, 8, "data_pagamento"),
                                                   Z(96, 15, "valor_pagamento"),
                                                   B(111, 120, "informacoes_tributo"),
                                                   B(231, 10, "ocorrencias"),
                                               }));
    return s;
}

// FileCheck reads quantidade_registros through this shape whatever the bank, so a bank's variant
// may rename or split what comes after it but has to leave 18-23 as they are.
const RecordShape& lotTrailer() {
    static const RecordShape s =
        shape("trailer_lote", cat(control(), {
                                                 B(9, 9, "uso_febraban_1"),
                                                 Z(18, 6, "quantidade_registros"),
                                                 Z(24, 18, "somatorio_valores"),
                                                 Z(42, 18, "quantidade_moeda"),
                                                 Z(60, 6, "numero_aviso"),
                                                 B(66, 165, "uso_febraban_2"),
                                                 B(231, 10, "ocorrencias"),
                                             }));
    return s;
}

// FileCheck proves quantidade_lotes and quantidade_registros against the records read. The
// latter's width, 6, also sets the limit that FileCheck::mostRecords() gives, so widening the
// field raises that limit as well.
const RecordShape& fileTrailer() {
    static const RecordShape s =
        shape("trailer_arquivo", cat(control(), {
                                                    B(9, 9, "uso_febraban_1"),
                                                    Z(18, 6, "quantidade_lotes"),
                                                    Z(24, 6, "quantidade_registros"),
                                                    Z(30, 6, "quantidade_contas"),
                                                    B(36, 205, "uso_febraban_2"),
                                                }));
    return s;
}

// Starts like the other details, but 15 and 16 hold no movement or instruction code, so code that
// reads tipo_movimento from an A, J, O or N finds no such field here.
const RecordShape& segmentW() {
    static const RecordShape s =
        shape("segmento_W", cat(detailStart(), {
                                                   B(15, 1, "complemento"),
                                                   B(16, 1, "uso_informacoes"),
                                                   B(17, 80, "informacao_1"),
                                                   B(97, 80, "informacao_2"),
                                                   B(177, 2, "identificador_tributo"),
                                                   B(179, 6, "codigo_receita"),
                                                   B(185, 2, "tipo_contribuinte"),
                                                   B(187, 14, "id_contribuinte"),
                                                   B(201, 16, "id_fgts"),
                                                   Z(217, 9, "lacre"),
                                                   Z(226, 2, "digito_lacre"),
                                                   B(228, 3, "uso_febraban"),
                                                   B(231, 10, "ocorrencias"),
                                               }));
    return s;
}

namespace {

// 111-132 of every tax form but the DARJ's: revenue code and contributor.
Fields taxpayer() {
    // 6 + 2 + 14 characters from 111 end at 132, so a form's own fields begin at 133.
    return {B(111, 6, "codigo_receita"), Z(117, 2, "tipo_contribuinte"),
            Z(119, 14, "id_contribuinte")};
}

// Splits segment N's informacoes_tributo, 111-230. taxpayer() takes the first 22 characters and
// `own` has to fill the other 98, from 133 to 230, without a gap; the rest of segment N is carried
// over as it stands.
RecordShape taxForm(const char* name, Fields own) {
    return RecordShape(name, segmentN(), cat(taxpayer(), own));
}

// One shape of each tax form, in the order of kTaxForms.
class TaxForms {
  public:
    // The caller owes one shape for each entry of kTaxForms, in the same order, because at() uses
    // the index found in that list as the index into this one. Shapes in another order would be
    // handed out for the wrong form without an error, so a form added to kTaxForms needs its shape
    // at the same place.
    explicit TaxForms(std::vector<RecordShape> shapes) : shapes_(std::move(shapes)) {}
    const RecordShape& at(TaxForm form) const {
        for (size_t i = 0; i < std::size(kTaxForms); ++i)
            if (kTaxForms[i] == form) return shapes_[i];
        // A value that is not in kTaxForms is refused; a default shape would read amounts from
        // another form's positions.
        throw LayoutError("segment N has no such tax form");
    }

  private:
    // at() hands out references into this vector, so it is filled once, by the constructor. Adding
    // to it later could move the shapes and leave those references dangling.
    std::vector<RecordShape> shapes_;
};

// The same name sits at different places from form to form: valor_principal starts at 160 in the
// DARF, 141 in the GPS and 165 in the DARF of the Simples. Widths differ too, as the GARE's
// interest and penalty have 14 digits where its valor_receita has 15. A record must therefore be
// read with the shape of its own form.
const TaxForms& febrabanTaxForms() {
    static const TaxForms forms({
        taxForm("segmento_N_darf", {B(133, 2, "modalidade"), Z(135, 8, "exercicio"),
                                    B(143, 17, "numero_referencia"), Z(160, 15, "valor_principal"),
                                    Z(175, 15, "valor_multa"), Z(190, 15, "valor_juros"),
                                    Z(205, 8, "data_vencimento"), B(213, 18, "uso_febraban")}),
        // The DARJ has no revenue code: its state registration starts at 133.
        taxForm("segmento_N_darj",
                {Z(133, 8, "inscricao_estadual"), Z(141, 16, "documento_origem"),
                 Z(157, 15, "valor_principal"), Z(172, 15, "atualizacao_monetaria"),
                 Z(187, 15, "valor_juros"), Z(202, 15, "valor_multa"), Z(217, 8, "data_vencimento"),
                 Z(225, 6, "periodo_parcela")}),
        taxForm("segmento_N_gps",
                {B(133, 2, "modalidade"), Z(135, 6, "competencia"), Z(141, 15, "valor_principal"),
                 Z(156, 15, "valor_outras_entidades"), Z(171, 15, "atualizacao_monetaria"),
                 B(186, 45, "uso_febraban")}),
        taxForm("segmento_N_gare", {Z(133, 2, "modalidade"), Z(135, 8, "data_vencimento"),
                                    Z(143, 12, "inscricao_estadual"), Z(155, 13, "divida_ativa"),
                                    Z(168, 6, "referencia"), Z(174, 13, "parcela_notificacao"),
                                    Z(187, 15, "valor_receita"), Z(202, 14, "valor_juros"),
                                    Z(216, 14, "valor_multa"), B(230, 1, "uso_febraban")}),
        taxForm("segmento_N_darf_simples",
                {B(133, 2, "modalidade"), Z(135, 8, "exercicio"), Z(143, 15, "receita_bruta"),
                 Z(158, 7, "percentual"), Z(165, 15, "valor_principal"), Z(180, 15, "valor_multa"),
                 Z(195, 15, "valor_juros"), B(210, 21, "uso_febraban")}),
        taxForm("segmento_N_veiculo",
                {B(133, 2, "modalidade"), Z(135, 4, "exercicio"), Z(139, 9, "renavam"),
                 B(148, 2, "uf"), Z(150, 5, "municipio"), Z(155, 7, "placa"), B(162, 1, "parcela"),
                 B(163, 1, "indicador"), B(164, 67, "uso_febraban")}),
    });
    return forms;
}

// The FEBRABAN tax forms with a bank's differences: `all` in every form that has a field at
// their places, and each form's own.
using FormFields = std::vector<std::pair<TaxForm, Fields>>;
// Walks kTaxForms, so the result comes out in the order TaxForms needs. Each form starts from its
// FEBRABAN shape, takes the common replacements that apply and then its own, and gets the bank's
// name as a suffix: "segmento_N_gps" becomes "segmento_N_gps_real". A form that `own` doesn't list
// keeps its FEBRABAN fields apart from the common replacements.
TaxForms bankTaxForms(const std::string& bank, const Fields& all, const FormFields& own) {
    std::vector<RecordShape> shapes;
    for (const TaxForm form : kTaxForms) {
        const RecordShape& base = febrabanTaxForms().at(form);
        Fields replaced;
        // Only the first position is compared, not name or width. Santander's field at 38 finds
        // nosso_numero, which the forms inherit from segment N, and the Brasil one at 111 finds
        // codigo_receita. Where no field starts at that place the replacement is left out, so it
        // can't land in the middle of another field.
        for (const FieldDef& f : all)
            if (std::any_of(base.fields().begin(), base.fields().end(),
                            [&](const FieldDef& b) { return b.first == f.first; }))
                replaced.push_back(f);
        for (const auto& [of, fields] : own)
            if (of == form) replaced = cat(replaced, fields);
        shapes.emplace_back(base.name() + "_" + bank, base, replaced);
    }
    return TaxForms(std::move(shapes));
}

}  // namespace

// The reference points into a static table and stays valid after the call; a form outside
// kTaxForms ends in at()'s LayoutError.
const RecordShape& taxSegmentN(TaxForm form) {
    return febrabanTaxForms().at(form);
}

// Names and places are those of FEBRABAN; just the fill changes from blanks to zeros, for the
// revenue code in all the forms and for the reference number in the DARF alone.
const RecordShape& brasilTaxSegmentN(TaxForm form) {
    static const TaxForms forms =
        bankTaxForms("brasil", {Z(111, 6, "codigo_receita")},
                     {{TaxForm::Darf, {Z(143, 17, "numero_referencia")}}});
    return forms.at(form);
}

// nosso_numero at 38-57 gives way to the zero-filled company identification in each form. In the
// vehicle form novo_renavam takes 163-174, over the one-character indicador and the start of the
// blanks, and the blanks that remain run from 175 to 175 + 56 - 1 = 230.
const RecordShape& santanderTaxSegmentN(TaxForm form) {
    // The company's identification in 38-57; the vehicle's new RENAVAM after its installment.
    static const TaxForms forms = bankTaxForms(
        "santander", {Z(38, 20, "identificacao_empresa")},
        {{TaxForm::Darf, {Z(143, 17, "numero_referencia")}},
         {TaxForm::Gare, {B(133, 2, "modalidade")}},
         {TaxForm::Vehicle,
          {Z(133, 2, "modalidade"), Z(163, 12, "novo_renavam"), B(175, 56, "uso_banco")}}});
    return forms.at(form);
}

// Built on the FEBRABAN vehicle form and not on Santander's, which no longer has `indicador` at
// 163. For that reason the identification at 38 and the zero-filled modality are stated again.
// Keeping the indicator moves the new RENAVAM one place on, to 164-175, and leaves 55 blanks,
// 176-230.
const RecordShape& santanderLicensingSegmentN() {
    // The licensing (modality 26): its indicator, then the new RENAVAM.
    static const RecordShape s =
        variant("segmento_N_licenciamento_santander", taxSegmentN(TaxForm::Vehicle),
                {Z(38, 20, "identificacao_empresa"), Z(133, 2, "modalidade"),
                 Z(164, 12, "novo_renavam"), B(176, 55, "uso_banco")});
    return s;
}

// The empty second argument means no replacement is common to all forms. Those not listed keep the
// FEBRABAN fields under a name ending in "_real". The two changes go opposite ways: the DARF's
// reference turns from blanks to zeros, the GARE's modality from zeros to blanks.
const RecordShape& realTaxSegmentN(TaxForm form) {
    static const TaxForms forms = bankTaxForms("real", {},
                                               {{TaxForm::Darf, {Z(143, 17, "numero_referencia")}},
                                                {TaxForm::Gare, {B(133, 2, "modalidade")}}});
    return forms.at(form);
}

// Written whole and not as a variant, because between 15 and 230 no field keeps both the place and
// the width it has in segmentO(). seu_numero, for one, is at 175 here and at 123 there.
const RecordShape& itauSegmentO() {
    static const RecordShape s = shape(
        "segmento_O_itau",
        cat(detailStart(), {
                               Z(15, 3, "camara"),
                               B(18, 48, "linha_digitavel"),  // 18/3 is the bank of the bar code
                               B(66, 30, "nome_contribuinte"),
                               Z(96, 8, "data_vencimento"),
                               B(104, 3, "moeda"),
                               Z(107, 15, "valor_titulo"),
                               Z(122, 15, "valor_pagamento"),
                               Z(137, 8, "data_pagamento"),
                               Z(145, 15, "valor_efetivo"),
                               B(160, 15, "uso_banco_1"),
                               B(175, 20, "seu_numero"),
                               B(195, 21, "uso_banco_2"),
                               B(216, 15, "nosso_numero"),
                               B(231, 10, "ocorrencias"),
                           }));
    return s;
}

// The split of 18-165 comes from itauSegmentNForm(). What follows, 166-240, is the same for each
// Itaú tax form, so seu_numero and ocorrencias can be read through this shape without knowing the
// form.
const RecordShape& itauSegmentN() {
    // 18-165 hold the fields of each tax form; the return reads its amounts and date there.
    static const RecordShape s =
        shape("segmento_N_itau", cat(detailStart(), {
                                                        Z(15, 3, "camara"),
                                                        B(18, 148, "dados_tributo"),
                                                        B(166, 30, "nome_contribuinte"),
                                                        B(196, 20, "seu_numero"),
                                                        B(216, 15, "nosso_numero"),
                                                        B(231, 10, "ocorrencias"),
                                                    }));
    return s;
}

// valor_pagamento and data_pagamento stand at 113 and 128, against 120 and 94 in segment A, so a
// payment's amount has to be read through the shape of its own segment.
const RecordShape& santanderSegmentI() {
    static const RecordShape s =
        shape("segmento_I_santander", cat(detailStart(), {
                                                             Z(15, 1, "tipo_movimento"),
                                                             Z(16, 2, "codigo_instrucao"),
                                                             B(18, 15, "uso_banco_1"),
                                                             B(33, 40, "nome_favorecido"),
                                                             B(73, 40, "historico"),
                                                             Z(113, 15, "valor_pagamento"),
                                                             Z(128, 8, "data_pagamento"),
                                                             B(136, 20, "seu_numero"),
                                                             Z(156, 20, "identificacao_empresa"),
                                                             Z(176, 9, "convenio"),
                                                             B(185, 46, "uso_banco_3"),
                                                             B(231, 10, "ocorrencias"),
                                                         }));
    return s;
}

// --- bank variants, each told as its differences from the FEBRABAN record -------------------

const RecordShape& bradescoSegmentA() {
    // 225-226: the payee's account kind of a DOC or TED.
    static const RecordShape s =
        variant("segmento_A_bradesco", segmentA(), {B(225, 2, "tipo_conta")});
    return s;
}

// The key's 99 characters, 128-226, take over the fields from data_vencimento to aviso, and
// informacao_pix, 63-127, those from the house number to the state. The due date and amounts of
// the plain segment B therefore don't exist in this shape.
const RecordShape& bradescoSegmentBPix() {
    // 33-62 hold the QR code of a PIX by QR code, else the payee's address.
    static const RecordShape s = variant(
        "segmento_B_pix_bradesco", segmentB(),
        {B(33, 30, "qrcode_ou_endereco"), B(63, 65, "informacao_pix"), B(128, 99, "chave_pix")});
    return s;
}

// 132-210 and 211-240 replace the sacador's block and the closing blanks, while payer and payee
// keep their places in 20-131. The two widths, 79 + 30, make up the 109 characters left from 132
// to the end.
const RecordShape& bradescoSegmentJ52Pix() {
    static const RecordShape s = variant("segmento_J52_pix_bradesco", segmentJ52(),
                                         {B(132, 79, "pix_qrcode"), B(211, 30, "chave_pix")});
    return s;
}

namespace {

// Itaú's headers: blanks at 71, the account's check digit at 72.
Fields itauAccountDigit() {
    // Both fields have to be replaced together: FEBRABAN has digito_conta at 71 and
    // digito_agencia_conta at 72, and changing 72 alone would leave two fields named digito_conta.
    return {B(71, 1, "uso_banco_conta"), Z(72, 1, "digito_conta")};
}

// Itaú's movement code takes 15-17 of every detail segment.
FieldDef itauMovement() {
    // One field of three digits covers FEBRABAN's tipo_movimento (15) and codigo_instrucao
    // (16-17), so a shape that takes it has no codigo_instrucao left, and its tipo_movimento is
    // read as three digits, not one.
    return Z(15, 3, "tipo_movimento");
}

}  // namespace

// The layout version moves from 164-166 to 15-17. The nine zeros from 158 cover the sequence
// number and the version's old place; without them the record would carry versao_leiaute twice.
const RecordShape& itauFileHeader() {
    static const RecordShape s = variant(
        "header_arquivo_itau", fileHeader(),
        cat(cat({B(9, 6, "uso_febraban_1"), Z(15, 3, "versao_leiaute")}, itauAccountDigit()),
            {Z(158, 9, "uso_banco_zeros")}));
    return s;
}

// `numero` keeps its place, 173-177, and just turns from blanks to zeros; the account digits move
// as in the file header.
const RecordShape& itauLotHeader() {
    static const RecordShape s =
        variant("header_lote_itau", lotHeader(), cat(itauAccountDigit(), {Z(173, 5, "numero")}));
    return s;
}

// The replacements fit the old fields exactly: the two-character digit covers 42 and 43, 8 + 2 + 5
// digits fill quantidade_moeda's 105-119, and 20 + 6 + 14 fill informacao_2's 178-217. The fields
// from 120 to 177, with the amounts and dates of the payment, stay where segment A has them.
const RecordShape& itauSegmentA() {
    static const RecordShape s = variant("segmento_A_itau", segmentA(),
                                         {
                                             itauMovement(),
                                             B(42, 2, "digito_conta_favorecido"),
                                             Z(105, 8, "ispb"),
                                             Z(113, 2, "forma_iniciacao"),
                                             Z(115, 5, "uso_banco_1"),
                                             B(178, 20, "uso_banco_2"),
                                             Z(198, 6, "uso_banco_3"),
                                             Z(204, 14, "inscricao_favorecido"),
                                         });
    return s;
}

// The 100 characters from 128 end at 227, one into the four blanks FEBRABAN has at 227-230, so the
// other three are stated again as uso_banco from 228. The postal code's 8 digits join the old
// fields at 118 and 123.
const RecordShape& itauSegmentB() {
    // The CEP in one field of 8; the PIX key or the payee's e-mail from 128.
    static const RecordShape s = variant(
        "segmento_B_itau", segmentB(),
        {Z(118, 8, "cep_favorecido"), B(128, 100, "chave_pix_ou_email"), B(228, 3, "uso_banco")});
    return s;
}

// Built on itauSegmentB(), so the address from 33 to 127 stays with its single postal code field.
// The closing blanks, 167 + 74 - 1 = 240, also cover ocorrencias: this shape has no such field.
// Its two amounts are padded with blanks, unlike the amounts in the other shapes.
const RecordShape& itauSegmentBTax() {
    // The B after a tax segment N: no payee key, the GARE's phone and fees from 128.
    static const RecordShape s = variant("segmento_B_tributo_itau", itauSegmentB(),
                                         {
                                             B(15, 18, "uso_banco_1"),
                                             B(128, 11, "telefone"),
                                             B(139, 14, "valor_acrescimos"),
                                             B(153, 14, "valor_honorario"),
                                             B(167, 74, "uso_banco"),
                                         });
    return s;
}

// 3 + 1 + 1 + 4 + 10 + 25 add up to the 44 digits of codigo_barras, which no longer exists as one
// field here. nosso_numero moves from 203 to 216 and narrows from 20 characters to 15, and
// codigo_moeda, once at 223, is covered by it.
const RecordShape& itauSegmentJ() {
    // The bar code by its parts.
    static const RecordShape s = variant("segmento_J_itau", segmentJ(),
                                         {
                                             itauMovement(),
                                             Z(18, 3, "banco_barras"),
                                             Z(21, 1, "moeda_barras"),
                                             Z(22, 1, "digito_barras"),
                                             Z(23, 4, "fator_vencimento"),
                                             Z(27, 10, "valor_barras"),
                                             B(37, 25, "campo_livre"),
                                             B(203, 13, "uso_banco"),
                                             B(216, 15, "nosso_numero"),
                                         });
    return s;
}

// 15-17 are the one difference: a zero-filled code of three digits where FEBRABAN has two
// blank-filled fields. The three parties stay in place.
const RecordShape& itauSegmentJ52() {
    static const RecordShape s = variant("segmento_J52_itau", segmentJ52(), {itauMovement()});
    return s;
}

// Takes Itaú's J-52 as base to keep its three-digit movement code. The key starts at 209, not at
// 211 as in the Bradesco shape: 77 + 32 split the same 109 characters differently, so reading one
// bank's record with the other's shape would cut the key or the QR code wrongly.
const RecordShape& itauSegmentJ52Pix() {
    static const RecordShape s = variant("segmento_J52_pix_itau", itauSegmentJ52(),
                                         {B(132, 77, "pix_qrcode"), B(209, 32, "chave_pix")});
    return s;
}

// valor_total is FEBRABAN's somatorio_valores under another name, at the same 24-41.
// quantidade_moeda stays at 42-59, and the blanks from 60 take in numero_aviso and run up to
// ocorrencias.
const RecordShape& itauLotTrailer() {
    static const RecordShape s = variant("trailer_lote_itau", lotTrailer(),
                                         {Z(24, 18, "valor_total"), B(60, 171, "uso_banco")});
    return s;
}

// Four amounts of 14 digits run from 24 to 79 with the total last, at 66. Read through
// itauLotTrailer(), 24-41 would give valor_principal plus four digits of valor_outras as the
// total, so a tax lot needs this shape.
const RecordShape& itauLotTrailerTax() {
    static const RecordShape s = variant("trailer_lote_tributo_itau", lotTrailer(),
                                         {
                                             Z(24, 14, "valor_principal"),
                                             Z(38, 14, "valor_outras"),
                                             Z(52, 14, "valor_acrescimos"),
                                             Z(66, 14, "valor_total"),
                                             B(80, 151, "uso_banco"),
                                         });
    return s;
}

// The total stays at 24-41 as in itauLotTrailer(), but quantidade_moeda gives way to
// valor_pagamento, three digits shorter at 42-56, and the blanks begin at 57.
const RecordShape& itauLotTrailerBill() {
    static const RecordShape s =
        variant("trailer_lote_concessionaria_itau", lotTrailer(),
                {Z(24, 18, "valor_total"), Z(42, 15, "valor_pagamento"), B(57, 174, "uso_banco")});
    return s;
}

// quantidade_contas turns into blanks. The two counts before it, 18-23 and 24-29, are left alone,
// and they are the ones FileCheck reads.
const RecordShape& itauFileTrailer() {
    static const RecordShape s =
        variant("trailer_arquivo_itau", fileTrailer(), {B(30, 6, "uso_banco")});
    return s;
}

namespace {

// 18-38 of the tax forms but 01: the tax, its revenue code and the contributor.
Fields itauTaxpayer() {
    // 2 + 4 + 1 + 14 characters from 18 end at 38, so a form's own fields start at 39. Form 01 has
    // its period at 24, between code and contributor, and writes its head out in full.
    return {Z(18, 2, "tributo"), B(20, 4, "codigo_receita"), Z(24, 1, "tipo_contribuinte"),
            Z(25, 14, "id_contribuinte")};
}

// Amounts of 14 digits side by side from `at`.
Fields itauTaxAmounts(int at, std::initializer_list<const char*> names) {
    // `at` moves on by 14 for each name: four names from 44 start at 44, 58, 72 and 86 and end at
    // 99, so whatever follows has to start at 44 + 4 * 14 = 100.
    Fields f;
    for (const char* name : names) {
        f.push_back(Z(at, 14, name));
        at += 14;
    }
    return f;
}

// From the total at `at` to 165: total, due date, payment date and blanks.
Fields itauTaxClosing(int at) {
    // From 106 the total takes 106-119, the due date 120-127, the payment date 128-135 and the
    // blanks 136-165, which is 166 - 136 = 30 characters. `at` has to stay below 136, or no width
    // is left for the blanks.
    return cat(itauTaxAmounts(at, {"valor_total"}),
               {Z(at + 14, 8, "data_vencimento"), Z(at + 22, 8, "data_pagamento"),
                B(at + 30, 166 - (at + 30), "uso_banco")});
}

// Only joins the three parts. Each caller has to see that they meet: the DARF's head ends at 47 +
// 17 - 1 = 63 and its amounts start at 64.
Fields itauTaxForm(Fields head, Fields amounts, Fields tail) {
    return cat(cat(std::move(head), amounts), tail);
}

// `fields` take the place of dados_tributo, so they have to fill 18-165 exactly. `form` goes into
// the name: "02" gives "segmento_N02_itau".
RecordShape itauTaxShape(const std::string& form, Fields fields) {
    return RecordShape("segmento_N" + form + "_itau", itauSegmentN(), std::move(fields));
}

}  // namespace

// All five shapes are built on the first call, whichever form it asks for; later calls only
// compare the code and return a reference.
const RecordShape& itauSegmentNForm(std::string_view form) {
    // The GPS can't use itauTaxClosing(): its total is the last of the four amounts, it has no due
    // date, and 50 characters of text, 116-165, come after the payment date.
    static const RecordShape gps =
        itauTaxShape("01", itauTaxForm({Z(18, 2, "tributo"), Z(20, 4, "codigo_pagamento"),
                                        Z(24, 6, "competencia"), Z(30, 14, "id_contribuinte")},
                                       itauTaxAmounts(44, {"valor_pagamento", "valor_acrescimos",
                                                           "atualizacao_monetaria", "valor_total"}),
                                       {Z(100, 8, "data_pagamento"), B(108, 8, "uso_banco"),
                                        B(116, 50, "informacoes_complementares")}));
    // Has to come before `simples`, which is built on it. That form splits the reference's 17
    // characters at 47 into 9 + 4 + 4, renames the amount at 92 and inherits everything else, so a
    // change to the DARF reaches both.
    static const RecordShape darf = itauTaxShape(
        "02",
        itauTaxForm(
            cat(itauTaxpayer(), {Z(39, 8, "periodo_apuracao"), Z(47, 17, "numero_referencia")}),
            itauTaxAmounts(64, {"valor_pagamento", "valor_multa", "valor_acrescimos"}),
            itauTaxClosing(106)));
    // The DARF of the Simples: the gross revenue and its rate in place of the reference, the
    // interest named as arrears.
    static const RecordShape simples =
        RecordShape("segmento_N03_itau", darf,
                    {Z(47, 9, "receita_bruta"), Z(56, 4, "percentual"),
                     B(60, 4, "uso_banco_percentual"), Z(92, 14, "valor_mora")});
    // The head ends at 70 + 13 - 1 = 82, three amounts run from 83 to 124, and the closing starts
    // at 125, which leaves 166 - 155 = 11 blanks.
    static const RecordShape gare = itauTaxShape(
        "05",
        itauTaxForm(cat(itauTaxpayer(), {Z(39, 12, "inscricao_estadual"), Z(51, 13, "divida_ativa"),
                                         Z(64, 6, "referencia"), Z(70, 13, "parcela_notificacao")}),
                    itauTaxAmounts(83, {"valor_pagamento", "valor_mora", "valor_multa"}),
                    itauTaxClosing(125)));
    // IPVA (07) and DPVAT (08) share one form.
    static const RecordShape vehicle = itauTaxShape(
        "07",
        itauTaxForm(cat(itauTaxpayer(),
                        {Z(39, 4, "exercicio"), Z(43, 9, "renavam"), B(52, 2, "uf"),
                         Z(54, 5, "municipio"), Z(59, 7, "placa"), B(66, 1, "opcao_pagamento")}),
                    itauTaxAmounts(67, {"valor_receita", "valor_desconto"}), itauTaxClosing(95)));
    // The code is compared as text, so "1" is not "01" and ends in the LayoutError below.
    if (form == "01") return gps;
    if (form == "02") return darf;
    if (form == "03") return simples;
    if (form == "05") return gare;
    // For 08 the shape returned still has 07 in its name, so an error message that quotes the name
    // says 07 for both.
    if (form == "07" || form == "08") return vehicle;
    throw LayoutError("Itaú segment N has no form " + std::string(form));
}

// The list is kept by hand: a new shape in these functions is missing from it until added here.
// The pointers stay valid because the shapes above live in statics. Itaú's form 08 is left out
// since it returns the same object as 07, whose pointer would then appear twice.
std::vector<const RecordShape*> allShapes() {
    std::vector<const RecordShape*> all = {&fileHeader(),
                                           &lotHeader(),
                                           &segmentA(),
                                           &segmentB(),
                                           &segmentJ(),
                                           &segmentJ52(),
                                           &segmentO(),
                                           &segmentN(),
                                           &lotTrailer(),
                                           &fileTrailer(),
                                           &segmentW(),
                                           &bradescoSegmentA(),
                                           &bradescoSegmentBPix(),
                                           &bradescoSegmentJ52Pix(),
                                           &itauFileHeader(),
                                           &itauLotHeader(),
                                           &itauSegmentA(),
                                           &itauSegmentB(),
                                           &itauSegmentBTax(),
                                           &itauSegmentJ(),
                                           &itauSegmentJ52(),
                                           &itauSegmentJ52Pix(),
                                           &itauSegmentO(),
                                           &itauSegmentN(),
                                           &itauSegmentNForm("01"),
                                           &itauSegmentNForm("02"),
                                           &itauSegmentNForm("03"),
                                           &itauSegmentNForm("05"),
                                           &itauSegmentNForm("07"),
                                           &itauLotTrailer(),
                                           &itauLotTrailerTax(),
                                           &itauLotTrailerBill(),
                                           &itauFileTrailer(),
                                           &santanderSegmentI(),
                                           &santanderLicensingSegmentN()};
    for (const RecordShape* s : bankShapes()) all.push_back(s);
    // Each form adds four shapes, the FEBRABAN one and three banks' variants. `of` points to a
    // function that returns a reference, so `&of(form)` is the address of the stored shape and not
    // of a copy that ends with the loop.
    for (const TaxForm form : kTaxForms)
        for (const RecordShape& (*of)(TaxForm) :
             {&taxSegmentN, &brasilTaxSegmentN, &realTaxSegmentN, &santanderTaxSegmentN})
            all.push_back(&of(form));
    return all;
}

// Both the field's first position and `offset` count from 1, hence the - 1: offset 4 in
// codigo_barras, which starts at 18, is position 18 + 4 - 1 = 21. The offset's range is tested in
// length(), not here.
int FieldPart::first(const RecordShape& shape) const {
    return shape.field(field).first + offset - 1;
}

// A width of 0 means the rest of the field: from offset 5 in the 44 digits of codigo_barras that
// is 44 - 5 + 1 = 40.
int FieldPart::length(const RecordShape& shape) const {
    const FieldDef& f = shape.field(field);
    // A part may not run past its field: offset 4 with width 42 in a field of 44 would end at 45
    // and is refused, where width 41 just fits. Without this, positions worked out from the part
    // would reach into the next field.
    if (offset < 1 || offset > f.width || (width > 0 && offset + width - 1 > f.width))
        throw LayoutError("layout " + shape.name() + ": part " + std::to_string(offset) + "/" +
                          std::to_string(width) + " lies outside field " + f.name);
    return width > 0 ? width : f.width - offset + 1;
}

// The length comes from the shape the record was parsed with, so one part works across bank
// variants as long as they keep the field's name, wherever they put it.
std::string FieldPart::text(const ParsedRecord& record) const {
    const std::string& whole = record.text(field);
    // Offset 1 with width 0 is the whole field, returned as it is with no cut or range test
    // needed.
    if (offset == 1 && width == 0) return whole;
    return std::string(utf8::substr(whole, static_cast<size_t>(offset - 1),
                                    static_cast<size_t>(length(record.shape()))));
}

}  // namespace zv::layouts::cnab240
