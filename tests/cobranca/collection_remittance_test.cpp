// Collection remittance files of 341, 653 and 104, compared with lines written by hand from the
// layouts' position tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>

#include <unistd.h>

#include "cobranca/cobranca.h"
#include "cobranca/collection_records.h"
#include "cobranca/titulos_demo.h"
#include "layouts/collection_shapes.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

// n must not be negative: converted to size_t it would become a huge length and the string
// constructor would throw.
std::string bl(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}
std::string zs(int n) {
    return std::string(static_cast<std::size_t>(n), '0');
}
// Text left-aligned in n blanks.
std::string tx(const std::string& s, int n) {
    // Counts bytes, which equals characters for the plain ASCII texts used here. A text longer
    // than n makes the blank count negative, so an oversized field in a golden line throws instead
    // of silently shifting the columns after it.
    return s + bl(n - static_cast<int>(s.size()));
}
// Joins the fields in file order with nothing between them, so a golden line reads like the
// layout's table. Widths are not checked here; the tests compare the size of each golden line with
// 400 or 240.
std::string linha(std::initializer_list<std::string> partes) {
    std::string r;
    for (const auto& p : partes) r += p;
    return r;
}

// Holds a TcbCobranca ready to write COB.REM in a folder of the test's own, as file 7 of
// 15/12/2026 10:30:45. LayoutArquivo stays at the component's default, which the Itaú tests use;
// the Caixa tests choose theirs. Titles are not added here, because an empty collection is itself
// a case in ComponentRules.
class RemessaCobranca : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_remessa_cobranca");
        std::filesystem::create_directories(dir);
        cob.NomeArquivo = (dir / "COB.REM").string();
        cob.DataArquivo = EncodeDateTime(2026, 12, 15, 10, 30, 45);
        cob.NumeroArquivo = 7;
        cob.TipoMovimento = tmRemessa;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The file's bytes split at CR LF; fails when a line lacks it (the last one included).
    std::vector<std::string> gerar() {
        std::filesystem::remove(cob.NomeArquivo);  // the remittance never replaces a file
        EXPECT_TRUE(cob.GerarRemessa());
        std::string bytes = zv::test::readFile(cob.NomeArquivo);
        std::vector<std::string> linhas;
        std::size_t p = 0;
        // Each pass needs the two-byte end mark and steps past it, so a file that ends in CR LF
        // ends the loop exactly at its size, without an empty last line. Text after the last mark
        // is reported and not returned.
        while (p < bytes.size()) {
            std::size_t q = bytes.find("\r\n", p);
            if (q == std::string::npos) {
                ADD_FAILURE() << "última linha sem CR LF";
                break;
            }
            linhas.push_back(bytes.substr(p, q - p));
            p = q + 2;
        }
        return linhas;
    }

    // Gives the message of the exception, or "sem erro" when GerarRemessa came back, whether with
    // True or with False. Exceptions of unrelated types pass through and fail the test.
    std::string erro() {
        try {
            cob.GerarRemessa();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "sem erro";
    }

    std::filesystem::path dir;
    TcbCobranca cob;
};

// The payee name as the headers of these layouts carry it, in 30 columns.
const std::string cedente30 = tx("ZORVA COMERCIO DE PECAS LTDA", 30);

// Golden CNAB 400 file for the two demo titles: header, one detail per title and trailer, each
// ending in its running number, 000001 to 000004. Bank code and name are what differs between 341
// and 653, and nomeBanco must already be 15 characters wide. Amounts are cents in 13 digits, so
// 1.500,50 is 0000000150050, and dates are ddmmyy, so 311226 is 31/12/2026. An absent date or
// amount is written as zeros.
std::vector<std::string> itau(const std::string& banco, const std::string& nomeBanco) {
    return {
        linha({"01REMESSA01", tx("COBRANCA", 15), "1234", "00", "12345", "6", bl(8), cedente30,
               banco, nomeBanco, "151226", bl(294), "000001"}),
        linha({"1",
               "02",
               "12345678000195",
               "1234",
               "00",
               "12345",
               "6",
               bl(8),
               tx("1001", 25),
               "12345678",
               zs(13),
               "109",
               bl(21),
               "I",
               "01",
               tx("NF1001", 10),
               "311226",
               "0000000150050",
               banco,
               "00000",
               "01",
               "N",
               "011226",
               bl(4),
               "0000000000050",
               "000000",
               zs(13),
               zs(13),
               zs(13),
               "01",
               "00012345678909",
               tx("JOSE DA SILVA", 30),
               bl(10),
               tx("RUA DAS FLORES 100 APTO 12", 40),
               tx("CENTRO", 12),
               "01310100",
               tx("SAO PAULO", 15),
               "SP",
               bl(43),
               "000002"}),
        linha({"1",
               "02",
               "12345678000195",
               "1234",
               "00",
               "12345",
               "6",
               bl(8),
               tx("1002", 25),
               "87654321",
               zs(13),
               "109",
               bl(21),
               "I",
               "01",
               tx("NF1002", 10),
               "150127",
               "0000000025000",
               banco,
               "00000",
               "08",
               "A",
               "021226",
               bl(4),
               zs(13),
               "100127",
               "0000000001000",
               zs(13),
               zs(13),
               "02",
               "98765432000110",
               tx("PADARIA PAO QUENTE LTDA", 30),
               bl(10),
               tx("AV. BEIRA-MAR 2000", 40),
               tx("CENTRO", 12),
               "88010000",
               tx("FLORIANOPOLIS", 15),
               "SC",
               bl(43),
               "000003"}),
        linha({"9", bl(393), "000004"}),
    };
}

TEST_F(RemessaCobranca, Itau400OfTheDemoTitlesFor341And653) {
    struct Caso {
        const char* banco;
        const char* nome;
    };
    for (const Caso& c : {Caso{"341", "BANCO ITAU S.A."}, Caso{"653", "BANCO INDUSVAL "}}) {
        // The titles of the previous bank must go first: a remittance takes titles of a single
        // bank and refuses a mixture.
        cob.Titulos.Clear();
        cobranca::titulosDemo(c.banco, cob.Titulos);
        const auto esperado = itau(c.banco, c.nome);
        const auto lido = gerar();
        // Fatal, because the loop below indexes esperado by the lines read.
        ASSERT_EQ(lido.size(), esperado.size()) << c.banco;
        for (std::size_t i = 0; i < lido.size(); ++i) {
            // Checks the golden line itself: a miscounted field there would otherwise look like an
            // error of the writer.
            EXPECT_EQ(esperado[i].size(), 400u) << "golden " << i;
            EXPECT_EQ(lido[i], esperado[i]) << c.banco << " linha " << i + 1;
        }
    }
}

// The first 191 columns of the CNAB 240 file header, common to a production and a test file. The
// callers add the 20 columns that hold REMESSA-TESTE or blanks, and then 29 blanks, to reach 240.
std::string payee240Header() {
    return linha({"104",
                  "0000",
                  "0",
                  bl(9),
                  "2",
                  "12345678000195",
                  "0000000000123456",
                  bl(4),
                  "01234",
                  "5",
                  "000000012345",
                  "6",
                  "1",
                  cedente30,
                  tx("CAIXA ECONOMICA FEDERAL", 30),
                  bl(10),
                  "1",
                  "15122026",
                  "103045",
                  "000007",
                  "030",
                  "00000",
                  bl(20)});
}

// Two titles give eight lines: file header, lot header, segments P and Q for each title, lot
// trailer and file trailer. The lot trailer counts its lot from header to trailer, 000006; the
// file trailer counts 000001 lot and 000008 lines. Segments are numbered through the lot, 00001 to
// 00004, and do not restart with each title.
TEST_F(RemessaCobranca, Caixa240OfTheDemoTitles) {
    cobranca::titulosDemo("104", cob.Titulos);
    cob.LayoutArquivo = laCNAB240;
    // The 20 columns of agency, account and their digits that both P segments repeat. The adjacent
    // literals join into one string.
    const std::string inicioP =
        "01234"
        "5"
        "000000012345"
        "6"
        "1";
    // Dates have four year digits here and amounts fifteen digits. The first P segment is due on
    // 31122026 and carries interest of 0,50 dated 01012027. The second has no interest, so code 4
    // and zeros stand there, but it has a discount of 10,00 dated 10012027. Protest after ten days
    // is written as 1 and 10, no protest as 3 and 00.
    const std::vector<std::string> esperado = {
        linha({payee240Header(), bl(20), bl(29)}),
        linha({"104",
               "0001",
               "1",
               "R",
               "01",
               "00",
               "020",
               " ",
               "2",
               "012345678000195",
               "0000000000123456",
               bl(4),
               "01234",
               "5",
               "000000012345",
               "6",
               "1",
               cedente30,
               bl(40),
               bl(40),
               "00000007",
               "15122026",
               bl(41)}),
        linha({"104",         "0001",
               "3",           "00001",
               "P",           " ",
               "01",          inicioP,
               bl(9),         "01234567890",
               "111",         "22",
               "00000001001", bl(4),
               "31122026",    "000000000150050",
               "00000",       " ",
               "02",          "N",
               "01122026",    "1",
               "01012027",    "000000000000050",
               "0",           "00000000",
               zs(15),        zs(15),
               zs(15),        tx("1001", 25),
               "1",           "10",
               "2",           "000",
               "09",          bl(11)}),
        linha({"104", "0001", "3", "00002", "Q", " ", "01", "1", "000012345678909",
               tx("JOSE DA SILVA", 40), tx("RUA DAS FLORES 100 APTO 12", 40), tx("CENTRO", 15),
               "01310100", tx("SAO PAULO", 15), "SP", "0", zs(15), bl(71)}),
        linha({"104",
               "0001",
               "3",
               "00003",
               "P",
               " ",
               "01",
               inicioP,
               bl(9),
               "01234567891",
               "111",
               "22",
               "00000001002",
               bl(4),
               "15012027",
               "000000000025000",
               "00000",
               " ",
               "04",
               "A",
               "02122026",
               "4",
               "00000000",
               zs(15),
               "1",
               "10012027",
               "000000000001000",
               zs(15),
               zs(15),
               tx("1002", 25),
               "3",
               "00",
               "2",
               "000",
               "09",
               bl(11)}),
        linha({"104", "0001", "3", "00004", "Q", " ", "01", "2", "098765432000110",
               tx("PADARIA PAO QUENTE LTDA", 40), tx("AV. BEIRA-MAR 2000", 40), tx("CENTRO", 15),
               "88010000", tx("FLORIANOPOLIS", 15), "SC", "0", zs(15), bl(71)}),
        linha({"104", "0001", "5", bl(9), "000006", zs(6), zs(17), bl(23), zs(6), zs(17), bl(148)}),
        linha({"104", "9999", "9", bl(9), "000001", "000008", bl(211)}),
    };
    const auto lido = gerar();
    ASSERT_EQ(lido.size(), esperado.size());
    for (std::size_t i = 0; i < lido.size(); ++i) {
        EXPECT_EQ(esperado[i].size(), 240u) << "golden " << i;
        EXPECT_EQ(lido[i], esperado[i]) << "linha " << i + 1;
    }

    // A test movement marks the file header, and only it.
    cob.TipoMovimento = tmRemessaTeste;
    // Same titles and settings as the first run, with the movement type alone changed, so the
    // golden lines above still serve for comparison.
    const auto teste = gerar();
    EXPECT_EQ(teste[0], linha({payee240Header(), tx("REMESSA-TESTE", 20), bl(29)}));
    EXPECT_EQ(teste[1], esperado[1]);
}

TEST_F(RemessaCobranca, Caixa400OfTheDemoTitles) {
    cobranca::titulosDemo("104", cob.Titulos);
    cob.LayoutArquivo = laCNAB400;
    // Builds a golden detail line from the values that differ between the two titles. seu goes in
    // twice, in 25 columns and again in 10. sacado must be 133 columns wide and registro 6 for the
    // line to reach 400.
    auto detalhe = [](const char* seu, const char* nn, const char* dv, const std::string& instr,
                      const char* venc, const char* valor, const char* emissao,
                      const std::string& sacado, const char* registro) {
        // The std::string at the start makes the chain a string concatenation; two bare literals
        // cannot be added.
        return std::string("1") + "02" + "12345678000195" + "1234" + "00000012345" + "6" + bl(2) +
               "00" + tx(seu, 25) + nn + dv + bl(3) + tx(instr, 30) + "14" + "01" + tx(seu, 10) +
               venc + valor + "104" + "00000" + "09" + "N" + emissao + bl(4) + zs(58) + sacado +
               zs(16) + bl(22) + "0000" + "1" + registro;
    };
    const std::vector<std::string> esperado = {
        linha({"01REMESSA01", tx("COBRANCA", 15), "1234", "00000012345", "6", bl(4), cedente30,
               "104", tx("C ECON FEDERAL", 15), "151226", bl(289), "00007", "000001"}),
        detalhe("1001", "1234567890", "0", "NAO RECEBER APOS 30 DIAS", "311226", "0000000150050",
                "011226",
                linha({"01", "00012345678909", tx("JOSE DA SILVA", 40),
                       tx("RUA DAS FLORES 100 APTO 12", 40), tx("CENTRO", 12), "01310100",
                       tx("SAO PAULO", 15), "SP"}),
                "000002"),
        detalhe("1002", "1234567891", "9", "", "150127", "0000000025000", "021226",
                linha({"02", "98765432000110", tx("PADARIA PAO QUENTE LTDA", 40),
                       tx("AV. BEIRA-MAR 2000", 40), tx("CENTRO", 12), "88010000",
                       tx("FLORIANOPOLIS", 15), "SC"}),
                "000003"),
        linha({"9", bl(393), "000004"}),
    };
    const auto lido = gerar();
    ASSERT_EQ(lido.size(), esperado.size());
    for (std::size_t i = 0; i < lido.size(); ++i) {
        EXPECT_EQ(esperado[i].size(), 400u) << "golden " << i;
        EXPECT_EQ(lido[i], esperado[i]) << "linha " << i + 1;
    }
}

// Fields whose rules depend on the title's values, one position range each.
TEST_F(RemessaCobranca, ConditionalFieldsOfTheCaixa240Segment) {
    cobranca::titulosDemo("104", cob.Titulos);
    cob.LayoutArquivo = laCNAB240;
    // A reference into the collection, so the adjustments below reach the title that GerarRemessa
    // writes.
    TcbTitulo& a = cob.Titulos[0];
    // inicio is the column of the layout's table, counted from 1, and largura the number of
    // columns. A range may span neighbouring fields: 118 to 141 holds the code, date and amount of
    // the interest.
    struct Caso {
        const char* nome;
        std::function<void(TcbTitulo&)> ajuste;
        int inicio, largura;
        std::string esperado;
    };
    // Days are counted from the due date. Protest is a code digit and two digits of days, so ten
    // days give 110, no date gives 300, and 99 is the largest count that fits. Write-off has three
    // digits for the days: 120 days give 1120, and a date before the due date gives 2000. A
    // species without a code is written as 99.
    const Caso casos[] = {
        {"juros zero", [](TcbTitulo& t) { t.ValorMoraJuros = Currency(); }, 118, 24, "4" + zs(23)},
        {"juros sem data",
         [](TcbTitulo& t) {
             // An amount without a date keeps code 1 and writes the date as eight zeros; 1.25
             // becomes 125 cents.
             t.ValorMoraJuros = Currency::parse("1.25");
             t.DataMoraJuros = TDateTime();
         },
         118, 24, "1" + zs(8) + "000000000000125"},
        {"protesto dez dias depois", [](TcbTitulo&) {}, 221, 3, "110"},
        {"sem protesto", [](TcbTitulo& t) { t.DataProtesto = TDateTime(); }, 221, 3, "300"},
        {"protesto em 99 dias", [](TcbTitulo& t) { t.DataProtesto = IncDay(t.DataVencimento, 99); },
         221, 3, "199"},
        {"baixa em 120 dias", [](TcbTitulo& t) { t.DataBaixa = IncDay(t.DataVencimento, 120); },
         224, 4, "1120"},
        {"baixa antes do vencimento",
         [](TcbTitulo& t) { t.DataBaixa = IncDay(t.DataVencimento, -3); }, 224, 4, "2000"},
        {"emissão pelo banco", [](TcbTitulo& t) { t.EmissaoBoleto = ebBancoEmite; }, 61, 2, "11"},
        {"espécie sem código", [](TcbTitulo& t) { t.EspecieDocumento = edWarrant; }, 107, 2, "99"},
    };
    // A copy of the untouched title. Each case starts from it again, so that one adjustment does
    // not add to the next.
    TcbTitulo original;
    original.Assign(a);
    for (const Caso& c : casos) {
        a.Assign(original);
        c.ajuste(a);
        const auto linhas = gerar();
        // Fatal, because the check below reads the third line.
        ASSERT_GE(linhas.size(), 3u);
        // Index 2 is the P segment of the first title, after the file and lot headers. substr
        // counts from 0, hence the minus one on the column.
        EXPECT_EQ(linhas[2].substr(static_cast<std::size_t>(c.inicio - 1),
                                   static_cast<std::size_t>(c.largura)),
                  c.esperado)
            << c.nome;
    }
}

TEST_F(RemessaCobranca, Itau400FieldRules) {
    cobranca::titulosDemo("341", cob.Titulos);
    TcbTitulo& a = cob.Titulos[0];
    // Three values that the demo title does not have: in the golden line the columns checked below
    // for species, movement and payer document type each read 01.
    a.EspecieDocumento = edCheque;
    a.TipoOcorrencia = toRemessaCancelarInstrucaoProtesto;
    a.Sacado.TipoInscricao = tiOutro;
    auto linhas = gerar();
    // The offsets count from 0, so 147 here is column 148 of the layout.
    EXPECT_EQ(linhas[1].substr(147, 2), "99");
    EXPECT_EQ(linhas[1].substr(108, 2), "18");
    EXPECT_EQ(linhas[1].substr(218, 2), "03");
    // Cents are rounded, half away from zero.
    a.ValorDocumento = Currency::parse("10.005");
    linhas = gerar();
    EXPECT_EQ(linhas[1].substr(126, 13), "0000000001001");
}

// The refusals: nothing is written, whatever stood in the file stays.
TEST_F(RemessaCobranca, RefusedRemittancesWriteNothing) {
    struct Caso {
        const char* nome;
        const char* banco;
        TLayoutArquivo layout;
        std::function<void(TcbTituloList&)> ajuste;
        // Compared whole, so a change to the wording, to a number format or to the way a title is
        // named breaks the case.
        std::string mensagem;
    };
    // The adjustments index titles from 0 while the mixed-bank message counts from 1, so l[1] is
    // title 2 there. The day counts sit one past what fits: 100 for two positions and 1000 for
    // three. The 99 days that ConditionalFieldsOfTheCaixa240Segment accepts are the other side of
    // that limit.
    const Caso casos[] = {
        {"ocorrência sem código no Itaú", "341", laCNAB400,
         [](TcbTituloList& l) { l[1].TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 87654321 / Seu número: 1002"},
        {"ocorrência sem código na Caixa 240", "104", laCNAB240,
         [](TcbTituloList& l) { l[0].TipoOcorrencia = toRemessaAlterarNumeroControle; },
         "Ocorrência inválida em remessa - Nosso número: 1234567890 / Seu número: 1001"},
        {"títulos de dois bancos", "341", laCNAB400,
         [](TcbTituloList& l) { l[1].Cedente.ContaBancaria.Banco.SetCodigo("653"); },
         "O título 2 (Nosso número: 87654321 / Seu número: 1002) é do banco 653, e a remessa é "
         "do banco 341 do primeiro título"},
        {"protesto além de 99 dias", "104", laCNAB240,
         [](TcbTituloList& l) { l[0].DataProtesto = IncDay(l[0].DataVencimento, 100); },
         "Título (Nosso número: 1234567890 / Seu número: 1001): os 100 dias até o protesto não "
         "cabem em 2 posições"},
        {"baixa além de 999 dias", "104", laCNAB240,
         [](TcbTituloList& l) { l[1].DataBaixa = IncDay(l[1].DataVencimento, 1000); },
         "Título (Nosso número: 1234567891 / Seu número: 1002): os 1000 dias até a baixa não "
         "cabem em 3 posições"},
        {"caractere fora da página de código", "341", laCNAB400,
         [](TcbTituloList& l) { l[1].Sacado.Nome = "Padaria 中文"; },
         "Título (Nosso número: 87654321 / Seu número: 1002): o campo nome do sacado "
         "(\"Padaria 中文\") tem caracteres fora da página de código Windows-1252"},
        {"valor negativo", "653", laCNAB400,
         [](TcbTituloList& l) { l[0].ValorAbatimento = Currency::parse("-1"); },
         "Título (Nosso número: 12345678 / Seu número: 1001): o campo ValorAbatimento é "
         "negativo (-1,00)"},
        {"sem classe de banco", "341", laCNAB400,
         [](TcbTituloList& l) {
             // Both titles change together; with one alone, the refusal of mixed banks could
             // answer first.
             for (int i = 0; i < l.Count(); ++i) l[i].Cedente.ContaBancaria.Banco.SetCodigo("998");
         },
         "Processamento de arquivos remessa / retorno para o banco 998 não está disponível"},
    };
    // The file is put back for each case, the titles are rebuilt for its bank and the adjustment
    // comes last. Since a remittance never replaces a file, an existing one is itself a reason to
    // refuse, so the exact messages also show that these refusals come before that check.
    for (const Caso& c : casos) {
        { std::ofstream(cob.NomeArquivo, std::ios::binary) << "anterior"; }
        cob.Titulos.Clear();
        cobranca::titulosDemo(c.banco, cob.Titulos);
        cob.LayoutArquivo = c.layout;
        c.ajuste(cob.Titulos);
        EXPECT_EQ(erro(), c.mensagem) << c.nome;
        std::string bytes = zv::test::readFile(cob.NomeArquivo);
        EXPECT_EQ(bytes, "anterior") << c.nome;
    }
}

TEST_F(RemessaCobranca, ComponentRules) {
    // No titles: refused before the movement is touched.
    cob.TipoMovimento = tmRetornoTeste;
    EXPECT_EQ(erro(), "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
    EXPECT_EQ(cob.TipoMovimento, tmRetornoTeste);

    cobranca::titulosDemo("341", cob.Titulos);
    // With titles present the return movement set above is turned into tmRemessa, while the
    // tmRemessaTeste set next is already a remittance and is kept.
    gerar();
    EXPECT_EQ(cob.TipoMovimento, tmRemessa);
    cob.TipoMovimento = tmRemessaTeste;
    gerar();
    EXPECT_EQ(cob.TipoMovimento, tmRemessaTeste);

    // A bank whose class answers False: no file.
    std::filesystem::remove(cob.NomeArquivo);
    // Changed for both titles, as a mixture would be refused with an exception. Bank 237 gives a
    // plain False, unlike 998 in the refusals above, which has no class and raises.
    for (int i = 0; i < cob.Titulos.Count(); ++i)
        cob.Titulos[i].Cedente.ContaBancaria.Banco.SetCodigo("237");
    EXPECT_FALSE(cob.GerarRemessa());
    EXPECT_FALSE(std::filesystem::exists(cob.NomeArquivo));

    // Bank 104 with a layout of neither kind answers False.
    cob.Titulos.Clear();
    cobranca::titulosDemo("104", cob.Titulos);
    cob.LayoutArquivo = laOutro;
    EXPECT_FALSE(cob.GerarRemessa());
    EXPECT_FALSE(std::filesystem::exists(cob.NomeArquivo));

    // The Itaú-layout banks write CNAB 400 only: another layout is refused, no file made.
    for (const char* banco : {"341", "653"}) {
        // Starts over for each bank, so the refusal comes from the layout and not from titles of
        // two banks.
        cob.Titulos.Clear();
        cobranca::titulosDemo(banco, cob.Titulos);
        cob.LayoutArquivo = laCNAB240;
        // Searched for and not compared whole, because the message has a part before this text.
        EXPECT_NE(erro().find(" gera a remessa de cobrança só no layout CNAB400 (pedido: CNAB240)"),
                  std::string::npos)
            << banco;
        EXPECT_FALSE(std::filesystem::exists(cob.NomeArquivo)) << banco;
    }
}

// The collection records are shapes of the one layout engine: 21 of them, each writer record
// bound to a rule for every field that is neither a constant nor a filler.
TEST(CollectionLayouts, RecordsAreShapesOfTheLayoutEngine) {
    // Names go into a set, so two shapes that shared a name would bring the count below 21.
    std::set<std::string> nomes;
    for (const layouts::RecordShape* s : layouts::collection::allShapes()) nomes.insert(s->name());
    EXPECT_EQ(nomes.size(), 21u);
    EXPECT_NO_THROW(cobranca::arquivos::provarRegistrosCobranca());

    using namespace cobranca::arquivos;
    // What the rule returns does not matter here, just which field names are bound.
    const auto v = [](const Contexto&) { return std::string("x"); };
    // The trailer holds a running number that needs a rule, so an empty list is refused. The list
    // after it does bind that number but is refused too, because it also binds the record type,
    // which is the constant 9 of the trailer lines above.
    EXPECT_THROW(layoutRemessa(layouts::collection::itau400::trailer(), {}), layouts::LayoutError);
    EXPECT_THROW(layoutRemessa(layouts::collection::itau400::trailer(),
                               {{"número do registro", v}, {"tipo de registro", v}}),
                 layouts::LayoutError);
}

}  // namespace
}  // namespace zv
