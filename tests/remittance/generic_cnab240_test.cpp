/*
 * Checks GenericCnab240Writer by taking a demo batch, changing a few columns and looking at what
 * comes out. Two tests compose the lines of a one-item batch and compare fixed positions for
 * several paying banks. One test builds layouts directly, to pin the rule for replacing fields.
 * The last hands tables of changes and expected messages to runCases, which gets a function that
 * makes the demo environment for a given folder.
 */
#include "remittance/generic_cnab240.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "demo_environments.h"
#include "remittance/field_shorthands.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using generic::kBanrisul;
using generic::kSicredi;

// Takes the environment by value and moves it on, so the caller's copy is not used up. The result
// has one string per record, without line ends.
std::vector<std::string> compose(FakeEnvironment env) {
    return composeLines(GenericCnab240Writer(), std::move(env));
}

// Positions 14-16 of the lot header and what a row of the lot writes, by paying bank.
TEST(GenericCnab240, LotVersionAndRecordsByPayingBank) {
    struct Case {
        int bank;
        const char* modality;
        const char* version;
        size_t records;
    };
    // Bank 748 has its lot version 040 in every row, a tax lot included; bank 41 takes the file
    // version for credits alone. Modality 11 gives one record here, while the FGTS bill of the
    // demo batch gives two, O and W.
    const Case cases[] = {
        {748, "01", "040", 2}, {748, "31", "040", 2}, {748, "16", "040", 1}, {748, "10", "040", 2},
        {41, "01", "060", 2},  {41, "41", "060", 2},  {41, "30", "040", 2},  {41, "17", "012", 1},
        {756, "03", "045", 2}, {756, "43", "045", 2}, {756, "11", "012", 1},
    };
    for (const auto& c : cases) {
        FakeEnvironment env = generic::demo(kSicredi);
        // The file version becomes 060 for all rows, so the 060 expected for bank 41 can be told
        // from Sicredi's 081. The lot version stays 040.
        env.accountRow->set("CODIGO_BANCO", N(c.bank))
            .set("VERSAO_LEIAUTE_ARQUIVO_PAGFOR", T("060"));
        // The row is the demo TED with nothing but its modality changed, alone in the batch, so
        // the file has a single lot.
        MapRow r = env.items[0];
        r.set("MODALIDADE_PAGAMENTO", T(c.modality));
        env.items = {r};
        const auto lines = compose(env);
        const std::string what = std::to_string(c.bank) + "/" + c.modality;
        // The 4 are the headers and trailers of file and lot. This is an ASSERT because the lines
        // are indexed right below.
        ASSERT_EQ(lines.size(), 4 + c.records) << what;
        // Offsets count from 0 and layout positions from 1: offset 13 is position 14.
        EXPECT_EQ(lines[1].substr(13, 3), c.version) << what;
        EXPECT_EQ(lines[0].substr(0, 3), PreencherZeros(std::to_string(c.bank), 3)) << what;
    }
}

TEST(GenericCnab240, BankSpecificFieldsOfTheCredit) {
    struct Case {
        int bank;
        const char* modality;
        // The names give the layout positions, with the first letter for the record: a225to226 is
        // read from the A line at offset 224.
        std::string a225to226, b196to210, b233to240;
    };
    // The same row, with a fine of 2.00 and an ISPB, serves all four cases. Bank 748 writes both
    // in the B record; bank 41 writes zeros and blanks there, and puts PP in the A record for
    // modalities 41 and 43 but not for 01.
    const Case cases[] = {
        {748, "41", sp(2), "000000000000200", "60746948"},
        {41, "41", "PP", zeros(15), sp(8)},
        {41, "43", "PP", zeros(15), sp(8)},
        {41, "01", sp(2), zeros(15), sp(8)},
    };
    for (const auto& c : cases) {
        FakeEnvironment env = generic::demo(kSicredi);
        env.accountRow->set("CODIGO_BANCO", N(c.bank));
        env.items[0].set("MODALIDADE_PAGAMENTO", T(c.modality));
        // The braces copy the first row before the list is replaced, so assigning from the list's
        // own element works.
        env.items = {env.items[0]};
        const auto lines = compose(env);
        const std::string what = std::to_string(c.bank) + "/" + c.modality;
        // Six lines: file header, lot header, A, B and the two trailers, so lines[2] is the A
        // record and lines[3] the B.
        ASSERT_EQ(lines.size(), 6u) << what;
        EXPECT_EQ(lines[2].substr(224, 2), c.a225to226) << what;
        EXPECT_EQ(lines[3].substr(195, 15), c.b196to210) << what;
        EXPECT_EQ(lines[3].substr(232, 8), c.b233to240) << what;
    }
}

// A record told as its differences from another bank's replaces whole fields: a difference that
// cuts a field in two is a fault of the table, found when it is built.
TEST(GenericCnab240, DifferencesReplaceWholeFields) {
    const Cnab240Layout& w = BradescoCnab240Writer::layout("segmento_W");
    // Five characters from 179 end inside an existing field, so the constructor throws instead of
    // leaving the rest of that field behind.
    EXPECT_THROW(Cnab240Layout("w", w, {fields::S(179, 5)}), LayoutError);
    // The two new fields cover 179-186 and 187-200 without a gap. They take the place of three,
    // hence one field fewer in all; the replaced names can no longer be looked up, and id_fgts at
    // 201 is untouched.
    const Cnab240Layout joined("w", w, {fields::S(179, 8), fields::S(187, 14)});
    EXPECT_EQ(joined.fields().size(), w.fields().size() - 1);
    EXPECT_THROW(joined.field("codigo_receita"), LayoutError);
    EXPECT_EQ(joined.field("id_fgts").first, 201);
}

TEST(GenericCnab240, RunCases) {
    const std::string fullAccount =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";
    // Both bank messages name bank 748, so they hold only for cases built on kSicredi.
    const std::string bankRow =
        "Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão "
        "preenchidos corretamente no Cadastro do Banco 748";
    const std::string lotVersion =
        "O campo \"Versão Layout Lote\" não está preenchido corretamente no Cadastro do Banco 748";
    // Each of these picks its item out of the environment it is given; the indexes rely on the
    // order of sicrediItems.
    const auto ted = itemAt(0), own = itemAt(1), title = itemAt(2);
    // 74801 is the title number of the TED, 7480 * 10 + 1.
    std::vector<RunCase> cases = {
        settledTitle(74801),
        {"modality empty",
         [&](FakeEnvironment& e) { ted(e).set("MODALIDADE_PAGAMENTO", T(" ")); },
         {kRefused, leftOutOfTheFile("Item D7481")},
         {},
         true,
         false},
        {"payee bank empty",
         [&](FakeEnvironment& e) { ted(e).set("CODIGO_BANCO_FORNECEDOR", T("")); },
         {"Código banco fornecedor incorreto!"},
         {},
         true,
         false},
        {"payee account digit empty",
         [&](FakeEnvironment& e) {
             // The digit is a space, not an empty text, and still counts as missing. The modality
             // changes too, from bank 748's special credit 10 to the ordinary 01.
             own(e).set("MODALIDADE_PAGAMENTO", T("01")).set("DIGITO_CONTA_CORRENTE", T(" "));
         },
         {fullAccount},
         {},
         true,
         false},
        {"carteira of a bank-237 title",
         [&](FakeEnvironment& e) { title(e).set("CODIGO_BANCO_FORNECEDOR", T("237")); },
         {"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!",
          "Item 7483: o código de barras '23797104500000800001111090012345678901333330' montado "
          "dos campos do título tem dígito verificador errado (campo DIGITO_CODIGO_BARRA '7', o "
          "certo é '2')!"},
         {},
         true,
         false},
        {"title bar code and due-date factor",
         [&](FakeEnvironment& e) {
             // Two empty columns give three messages: the checks go on after the first fault, and
             // the missing check digit is also reported with its item number.
             title(e).set("DIGITO_CODIGO_BARRA", T("")).set("FATOR_VENCIMENTO", T(""));
         },
         {"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!",
          "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento "
          "31!",
          "Item 7483: o campo DIGITO_CODIGO_BARRA do código de barras não está preenchido!"},
         {},
         true,
         false},
        {"TED of bank 748 without ISPB",
         [&](FakeEnvironment& e) { ted(e).set("CODIGO_ISPB", T(" ")); },
         {"O campo \"Código ISPB\" Identificação do Banco no SPB  não pode ser zero, para títulos "
          "com modalidade pagamento 41!"},
         {},
         true,
         false},
        {"title number that is no number",
         [&](FakeEnvironment& e) {
             // The message speaks of modality 01 together with document type 01 or 03, so both are
             // set along with the number, which has letters and a slash.
             ted(e)
                 .set("MODALIDADE_PAGAMENTO", T("01"))
                 .set("TIPO_DOCUMENTO", T("01"))
                 .set("NUMERO_TITULO", T("NF-A/1"));
         },
         {"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título "
          "não é válido!"},
         {},
         true,
         false},
        {"bank row without density: one message for the run",
         [](FakeEnvironment& e) { e.accountRow->set("DENSIDADE_GRAVACAO_PAGFOR", T("")); },
         {bankRow},
         {},
         true,
         false},
        {"bank 748 without lot version: one message for the run",
         [](FakeEnvironment& e) { e.accountRow->set("VERSAO_LEIAUTE_LOTE_PAGFOR", T(" ")); },
         {lotVersion},
         {},
         true,
         false},
        {"payee agency longer than its field",
         [&](FakeEnvironment& e) { ted(e).set("CODIGO_AGENCIA_FORNECEDOR", T("123456")); },
         {"Item D7481: campo agencia_favorecido do registro segmento_A (posição 24, 5 caracteres) "
          "recebeu '123456', maior que o campo!"},
         {},
         true,
         false},
        {"CNPJ check switched on: this writer never checks",
         [](FakeEnvironment& e) { e.config["validar_cnpj_cpf"] = "1"; },
         {},
         {},
         false,
         true},
    };
    // Lot modalities without segments in this layout are refused, so no lot counts a record the
    // file does not hold.
    for (const char* m : {"02", "44", "45", "47", "21", "22", "23", "24"})
        cases.push_back(
            {m,
             [m, &own](FakeEnvironment& e) { own(e).set("MODALIDADE_PAGAMENTO", T(m)); },
             {kRefused, leftOutOfTheFile("Item T7482")},
             {},
             true,
             false});
    // The changes run in this call, after the loop above has ended: `m` is captured by value for
    // that reason, while ted, own and title are captured by reference and live until the test
    // returns.
    runCases(
        GenericCnab240Writer(), [](const fs::path& d) { return generic::demo(kSicredi, d); },
        test::freshFolder("cases"), cases);

    // Modality 10 is a credit only for bank 748.
    runCases(GenericCnab240Writer(),
             [](const fs::path& d) {
                 // The modality is changed in the function that makes the environment, so the
                 // case's own change is empty. The same modality on bank 748 gives lot 1 of the
                 // Sicredi golden file.
                 FakeEnvironment e = generic::demo(kBanrisul, d);
                 e.items[0].set("MODALIDADE_PAGAMENTO", T("10"));
                 return e;
             },
             test::freshFolder("cases41"),
             {{"modality 10 outside bank 748",
               [](FakeEnvironment&) {},
               {kRefused, leftOutOfTheFile("Item D4101")},
               {},
               true,
               false}});
}

}  // namespace
}  // namespace zv::remessa
