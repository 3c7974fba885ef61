// A remittance written by the library, turned into the bank's return by moving its fields to the
// return's positions and setting an occurrence, reads back as the same titles and amounts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cobranca/cobranca.h"
#include "cobranca/titulos_demo.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strutils.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

// Characters a..b (1-based) of a line.
std::string c(const std::string& s, int a, int b) {
    // Positions are 1-based and inclusive at both ends, as record layouts give them: c(s, 47, 79)
    // starts at index 46 and returns 79 - 47 + 1 = 33 characters. A start beyond the end of the
    // line makes substr throw, while an end beyond it just shortens the result.
    return s.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}
// Overwrites v.size() characters in place, so the line keeps its length as long as the value ends
// inside it. Six characters at 395 fill 395 to 400 exactly; one more would make a 400-character
// record grow.
void put(std::string& s, int pos, const std::string& v) {
    s.replace(static_cast<std::size_t>(pos - 1), v.size(), v);
}

// Expects the header first, one record per title, and the trailer last. Each title's record gives
// one answer, built on a blank line so that only the positions written here carry data.
std::vector<std::string> retornoItau(const TStringList& rem) {
    std::vector<std::string> r;
    std::string h(400, ' ');
    put(h, 1, "02RETORNO01COBRANCA");
    put(h, 47, c(rem[0], 47, 79));
    put(h, 95, c(rem[0], 95, 100));
    // This literal has to agree with the NumeroArquivo of 3 that idaEVolta sets, because the value
    // read back is checked against 3.
    put(h, 109, "00003");
    put(h, 395, c(rem[0], 395, 400));
    r.push_back(h);
    for (int i = 1; i + 1 < rem.Count(); ++i) {
        const std::string& d = rem[i];
        std::string t(400, ' ');
        put(t, 1, c(d, 1, 70));
        // The field sits one position earlier in the return: 84 to 86 becomes 83 to 85.
        put(t, 83, c(d, 84, 86));
        put(t, 109, "06");
        put(t, 153, c(d, 127, 139));
        put(t, 174, c(d, 148, 149));
        // The amount areas without a counterpart in the remittance are filled with zeros rather
        // than left blank: 176 to 188, 215 to 253 and 267 to 292.
        put(t, 176, std::string(13, '0'));
        put(t, 215, std::string(39, '0'));
        put(t, 267, std::string(26, '0'));
        // The remittance's due date lands where the return holds the credit date, which is why
        // idaEVolta compares DataCredito with DataVencimento for the 400 layout.
        put(t, 296, c(d, 121, 126));
        put(t, 325, c(d, 235, 264));
        put(t, 395, c(d, 395, 400));  // each answer in its remittance record's place
        r.push_back(t);
    }
    // The trailer goes over unchanged, which works because the number of lines stays the same.
    r.push_back(rem[rem.Count() - 1]);
    return r;
}

// Same walk as retornoItau with other positions: the file number is carried over from 390 to 394
// of the remittance instead of being a literal, and the due date goes to 294 rather than 296.
std::vector<std::string> retornoCaixa400(const TStringList& rem) {
    std::vector<std::string> r;
    std::string h(400, ' ');
    put(h, 1, "02RETORNO01COBRANCA");
    put(h, 47, c(rem[0], 47, 79));
    put(h, 95, c(rem[0], 95, 100));
    put(h, 390, c(rem[0], 390, 394));
    put(h, 395, c(rem[0], 395, 400));
    r.push_back(h);
    for (int i = 1; i + 1 < rem.Count(); ++i) {
        const std::string& d = rem[i];
        std::string t(400, ' ');
        put(t, 1, c(d, 1, 72));
        // The occurrence goes here as three digits; apart from zero fill it is the only value in
        // the record not taken from the remittance.
        put(t, 80, "021");
        put(t, 107, c(d, 107, 108));
        put(t, 153, c(d, 127, 139));
        put(t, 176, std::string(13, '0'));
        put(t, 215, std::string(39, '0'));
        put(t, 267, std::string(26, '0'));
        put(t, 294, c(d, 121, 126));
        put(t, 325, c(d, 235, 264));
        put(t, 395, c(d, 395, 400));  // each answer in its remittance record's place
        r.push_back(t);
    }
    r.push_back(rem[rem.Count() - 1]);
    return r;
}

// Relies on two header lines, exactly two records per title and two trailer lines. Each pair p, q
// becomes a pair T, U, so the line count is unchanged and the trailers can be copied as they are.
std::vector<std::string> retornoCaixa240(const TStringList& rem) {
    std::vector<std::string> r;
    std::string h = rem[0];
    put(h, 143, "2");
    r.push_back(h);
    std::string lote = rem[1];
    put(lote, 9, "T01");
    r.push_back(lote);
    // Stops before the two trailers: with 3 titles there are 10 lines, so i takes 2, 4 and 6, and
    // 8 fails the test because 8 + 2 is not below 10.
    for (int i = 2; i + 2 < rem.Count(); i += 2) {
        const std::string& p = rem[i];
        const std::string& q = rem[i + 1];
        std::string t(240, ' ');
        put(t, 1, c(p, 1, 13));
        put(t, 14, "T");
        put(t, 16, "06");
        put(t, 47, c(p, 48, 57));
        put(t, 59, c(p, 63, 73));
        put(t, 74, c(p, 78, 85));
        put(t, 82, c(p, 86, 100));
        // The payer's data comes from the second record of the pair, while the title's own number,
        // date and amount come from the first.
        put(t, 133, c(q, 18, 18));
        put(t, 134, c(q, 19, 33));
        put(t, 149, c(q, 34, 73));
        put(t, 199, std::string(15, '0'));
        r.push_back(t);
        std::string u(240, ' ');
        put(u, 1, c(q, 1, 13));
        put(u, 14, "U");
        // The last two amounts swap order on the way: 181 to 195 goes to 48, ahead of 166 to 180,
        // which goes to 63.
        put(u, 18, c(p, 127, 141));
        put(u, 33, c(p, 151, 165));
        put(u, 48, c(p, 181, 195));
        put(u, 63, c(p, 166, 180));
        put(u, 108, std::string(30, '0'));
        put(u, 146, c(p, 78, 85));
        r.push_back(u);
    }
    r.push_back(rem[rem.Count() - 2]);
    r.push_back(rem[rem.Count() - 1]);
    return r;
}

class IdaEVolta : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_ida_volta");
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The demo titles and more of the same with other numbers and amounts.
    void titulos(TcbCobranca& cob, const char* banco) {
        // The loop below copies titles 0 and 1 in turn, so the demo list must hold at least two.
        cobranca::titulosDemo(banco, cob.Titulos);
        for (int i = 0; i < 8; ++i) {
            TcbTitulo t;
            t.Assign(cob.Titulos[i % 2]);
            t.NossoNumero = std::to_string(5000000 + 7919 * i);
            t.SeuNumero = std::to_string(2000 + i);
            // Evaluated left to right, the division and multiplication clear the last two raw
            // digits: for i = 0, 123456789 becomes 123456700. The largest product, 987654312,
            // stays below the modulus.
            t.ValorDocumento = Currency::fromRaw(123456789LL * (i + 1) % 99999999900LL / 100 * 100);
            t.DataVencimento = IncDay(t.DataVencimento, 13 * i);
            cob.Titulos.Add(t);
        }
    }

    // Writes a remittance, converts its lines, reads them with a second TcbCobranca and compares
    // titles by index, so order matters too. A failed ASSERT leaves only this helper; a test that
    // calls it twice still makes the second call.
    void idaEVolta(const char* banco, TLayoutArquivo layout,
                   std::vector<std::string> (*converter)(const TStringList&),
                   TTipoOcorrencia esperada) {
        TcbCobranca rem;
        titulos(rem, banco);
        rem.LayoutArquivo = layout;
        rem.NomeArquivo = (dir / "COB.REM").string();
        rem.DataArquivo = EncodeDate(2026, 12, 15);
        rem.NumeroArquivo = 3;
        // Needed when one test calls this twice, since both runs use the same directory and file
        // name.
        std::filesystem::remove(rem.NomeArquivo);  // the remittance never replaces a file
        ASSERT_TRUE(rem.GerarRemessa());
        TStringList linhas;
        linhas.LoadFromFile(rem.NomeArquivo);

        TcbCobranca ret;
        ret.NomeArquivo = (dir / "COB.RET").string();
        {
            // The enclosing block closes the stream, and so flushes it, before LerRetorno opens
            // the file. Binary mode keeps the line ends exactly as written.
            std::ofstream out(ret.NomeArquivo, std::ios::binary);
            for (const std::string& l : converter(linhas)) out << l << "\r\n";
        }
        ASSERT_TRUE(ret.LerRetorno());
        // The layout was not set on ret, so this shows that reading worked it out from the file.
        EXPECT_EQ(ret.LayoutArquivo, layout);
        EXPECT_EQ(ret.DataArquivo, rem.DataArquivo);
        EXPECT_EQ(ret.NumeroArquivo, 3);
        EXPECT_EQ(ret.Avisos.Count(), 0);
        ASSERT_EQ(ret.Titulos.Count(), rem.Titulos.Count());
        for (int i = 0; i < rem.Titulos.Count(); ++i) {
            const TcbTitulo& a = rem.Titulos[i];
            const TcbTitulo& b = ret.Titulos[i];
            EXPECT_EQ(b.TipoOcorrencia, esperada) << i;
            // Compared as integers because fixed-width fields may add leading zeros: 0005000000
            // and 5000000 count as equal.
            EXPECT_EQ(StrToInt64(b.NossoNumero), StrToInt64(a.NossoNumero)) << i;
            EXPECT_EQ(StrToInt64(b.SeuNumero), StrToInt64(a.SeuNumero)) << i;
            EXPECT_EQ(b.ValorDocumento, a.ValorDocumento) << i;
            EXPECT_EQ(b.Cedente.ContaBancaria.Banco.Codigo(), banco) << i;
            EXPECT_EQ(Trim(b.Sacado.Nome), UpperCase(Trim(b.Sacado.Nome))) << i;
            if (layout == laCNAB240) {
                EXPECT_EQ(b.DataVencimento, a.DataVencimento) << i;
                EXPECT_EQ(b.ValorMoraJuros, a.ValorMoraJuros) << i;
                EXPECT_EQ(b.ValorDesconto, a.ValorDesconto) << i;
                EXPECT_EQ(b.Sacado.TipoInscricao, a.Sacado.TipoInscricao) << i;
            } else {
                EXPECT_EQ(b.DataCredito, a.DataVencimento) << i;
                EXPECT_EQ(b.Cedente.TipoInscricao, a.Cedente.TipoInscricao) << i;
            }
        }
    }

    std::filesystem::path dir;
};

TEST_F(IdaEVolta, Itau400For341And653) {
    idaEVolta("341", laCNAB400, retornoItau, toRetornoLiquidado);
    idaEVolta("653", laCNAB400, retornoItau, toRetornoLiquidado);
}

TEST_F(IdaEVolta, Caixa400) {
    idaEVolta("104", laCNAB400, retornoCaixa400, toRetornoLiquidado);
}

TEST_F(IdaEVolta, Caixa240) {
    idaEVolta("104", laCNAB240, retornoCaixa240, toRetornoLiquidado);
}

}  // namespace
}  // namespace zv
