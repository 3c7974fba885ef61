// Collection return files of 341, 653 and 104: hand-built fixtures (positions from the banks'
// tables), the titles and labels read from them, the report and the malformed files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "cobranca/boleto_routines.h"
#include "cobranca/cobranca.h"
#include "cobranca/collection_files.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

// A fixed-width line filled with blanks, with values put at 1-based positions.
struct Ln {
    // Its size is the record length the reader checks, so a value must fit between its position
    // and the end of the line.
    std::string s;
    // Blanks, not zeros, are the filler: gravar takes blank number fields as the ones it must fill
    // in, and the readers are also tested on blank dates and codes.
    explicit Ln(int n) : s(static_cast<std::size_t>(n), ' ') {}
    // The value overwrites as many characters as it has, and the 1-based position becomes an index
    // by taking one off: at(395, "000001") covers indexes 394 to 399, the last six of a 400
    // record. A value running past the end would lengthen the line, and a start beyond the end
    // makes replace throw. The reference returned allows chaining, where a later call overwrites
    // an earlier one.
    Ln& at(int pos, std::string_view v) {
        s.replace(static_cast<std::size_t>(pos - 1), v.size(), v);
        return *this;
    }
    // Left implicit so that a chain of at calls can be returned or stored directly as a
    // std::string; it gives a copy of the line.
    operator std::string() const { return s; }
};

// Fills with blanks up to n bytes, and cuts a longer value. It gives the expected text of fields
// that are read with their trailing blanks: pad("1001", 25) is the four digits and 21 blanks. The
// count is in bytes, which matters for accented UTF-8 text.
std::string pad(std::string_view v, std::size_t n) {
    std::string r(v);
    r.resize(n, ' ');
    return r;
}

// Each test gets its own folder and its own component. Within a test the same component reads
// several files one after the other, so the expectations also show that a read leaves nothing of
// the one before it.
class RetornoCobranca : public ::testing::Test {
  protected:
    // LerRetorno takes its path from NomeArquivo, so this must be set before gravar writes the
    // file and before any expected message is built from the name.
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_retorno_cobranca");
        std::filesystem::create_directories(dir);
        cob.NomeArquivo = (dir / "COB.RET").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The lines as the bank writes them: a 240 trailer left without its counts gets the lot's
    // records (at 18) or the lots and the file's records (at 18 and 24) of the lines before it,
    // and a 400 record left without its number (at 395) its place in the file.
    void gravar(std::vector<std::string> linhas) {
        // Six digits with leading zeros: 42 gives "000042". The number must have at most six
        // digits, because the unsigned subtraction would wrap for a longer one and the string
        // constructor would throw.
        auto seis = [](std::size_t n) {
            const std::string t = std::to_string(n);
            return std::string(6 - t.size(), '0') + t;
        };
        // inicioLote is the index of the latest lot header, lotes counts the lot trailers met so
        // far, and detalhes counts the type 3 records since that header. They are kept up even for
        // lines whose own numbers are already filled, so that the lines after them still get right
        // values.
        std::size_t inicioLote = 0, lotes = 0, detalhes = 0;
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            std::string& l = linhas[i];
            // A 240 detail's number in its lot, where the case leaves it blank.
            if (l.size() == 240 && l[7] == '1') detalhes = 0;
            // The counter goes up inside the condition, before the blank test, so a detail that
            // brings its own number still takes its place in the sequence. Positions 9-13 hold
            // five digits, hence the first of the six is dropped: the first detail gets "00001". A
            // case that needs a wrong number writes it beforehand and it is kept.
            if (l.size() == 240 && l[7] == '3' && ++detalhes &&
                l.compare(8, 5, std::string(5, ' ')) == 0)
                l.replace(8, 5, seis(detalhes).substr(1));
            // Numbers start at 1 and count every line, header included: the line at index 2 gets
            // "000003". A number already written stays, which is how the wrong-number cases
            // survive this step.
            if (l.size() == 400 && l.compare(394, 6, std::string(6, ' ')) == 0)
                l.replace(394, 6, seis(i + 1));
            // Only 240 lines with positions 18-23 blank go on to the trailer counts. The others,
            // such as a U segment with its interest amount there, leave here, but a lot header or
            // trailer among them must still move the counters.
            if (l.size() != 240 || l.compare(17, 6, std::string(6, ' ')) != 0) {
                if (l.size() == 240 && l[7] == '1') inicioLote = i;
                if (l.size() == 240 && l[7] == '5') ++lotes;
                continue;
            }
            if (l[7] == '1') inicioLote = i;
            if (l[7] == '5') {
                // The lot's count includes its header and its trailer. With the lot header at
                // index 1 and its trailer at index 5, the count is 5 - 1 + 1 = 5, written as
                // "000005".
                l.replace(17, 6, seis(i - inicioLote + 1));
                ++lotes;
            }
            if (l[7] == '9') {
                // The file trailer comes after every lot trailer, so lotes is complete here. For
                // seven lines with one lot it gets "000001" at 18 and "000007" at 24, counting the
                // file header and itself.
                l.replace(17, 6, seis(lotes));
                l.replace(23, 6, seis(i + 1));
            }
        }
        // Binary mode keeps the bytes as given, including the Windows-1252 ones, and the line ends
        // as exactly CR LF. Truncation matters because one test writes the same path many times.
        std::ofstream out(cob.NomeArquivo, std::ios::binary | std::ios::trunc);
        for (const auto& l : linhas) out << l << "\r\n";
    }
    // The message of a failed read; the list must be empty afterwards.
    std::string erro(std::vector<std::string> linhas) {
        gravar(std::move(linhas));
        try {
            cob.LerRetorno();
        } catch (const Exception& e) {
            // Checked here for every refused file: titles read before the bad line must not stay
            // in the list, where they could be taken for a complete return.
            EXPECT_EQ(cob.Titulos.Count(), 0) << e.Message();
            return e.Message();
        }
        // Reached when the read raises nothing, whether it gave True or False. No expected message
        // is equal to this text, so a file accepted by mistake makes the comparison fail.
        return "sem erro";
    }
    // Opening of the messages that name a line but no position. Lines are counted from 1, so the
    // first line of the file is "linha 1".
    std::string onde(int linha) {
        return "Arquivo " + cob.NomeArquivo + ", linha " + std::to_string(linha) + ": ";
    }
    // A 400 record whose number is not its place.
    std::string numeroRegistro(int linha, const std::string& lido) {
        return "Arquivo " + cob.NomeArquivo + ", linha " + std::to_string(linha) +
               ", posições 395-400 (número do registro): o registro traz o número '" + lido +
               "'; é o registro " + std::to_string(linha) + " do arquivo";
    }
    // Takes the words for the positions as well, since some messages say "posição 8" and others
    // "posições 1-19".
    std::string ondeEm(int linha, const std::string& posicoes) {
        return "Arquivo " + cob.NomeArquivo + ", linha " + std::to_string(linha) + ", " + posicoes +
               ": ";
    }

    std::filesystem::path dir;
    // Holds the results of the latest read: the titles, the warnings in Avisos, the reason in
    // SemRetorno and the data of the file.
    TcbCobranca cob;
};

// Itaú 400 return lines.
std::string itauCabecalho(const char* banco = "341") {
    // The bank code at 77-79 chooses the reader, so a test passes another code to get the same
    // layout handled as another bank, or refused. The date at 95 is day, month and two-digit year:
    // "151226" is 15 December 2026. The record number is already filled, so gravar leaves it
    // alone.
    return Ln(400)
        .at(1, "02RETORNO01COBRANCA")
        .at(47, "ZORVA COMERCIO LTDA  ")
        .at(77, banco)
        .at(80, "BANCO ITAU SA")
        .at(95, "151226")
        .at(109, "00042")
        .at(395, "000001");
}

// The three parameters are the fields whose conversion the tests vary: occurrence code, document
// kind and credit date. The rest is the same in every detail, our-number included, so two details
// with the same occurrence count as a repetition.
std::string itauDetalhe(const char* ocorrencia, const char* especie = "01",
                        const char* credito = "161226") {
    // Amounts are 13 digits with the last two as cents: "0000000012345" is 123.45. Each amount is
    // different, so a reader that takes one field for another fails. The one at 280 begins with
    // blanks to show that blank filling is read as zeros.
    return Ln(400)
        .at(1, "1")
        .at(2, "02")
        .at(4, "12345678000195")
        .at(18, "1234")
        .at(22, "00")
        .at(24, "12345")
        .at(29, "6")
        .at(38, pad("1001", 25))
        .at(63, "12345678")
        .at(83, "109")
        .at(109, ocorrencia)
        .at(153, "0000000012345")
        .at(174, especie)
        .at(176, "0000000000250")
        .at(215, "0000000000011")
        .at(228, "0000000000100")
        .at(241, "0000000000200")
        .at(267, "0000000000050")
        .at(280, "   0000000030")
        .at(296, credito)
        .at(325, "JOSE DA SILVA");
}

std::string trailer400() {
    // Only the record type is needed; the trailer carries no totals in these tests.
    return Ln(400).at(1, "9");  // its number is its place, written by gravar
}

TEST_F(RetornoCobranca, Itau400TitleFieldsAndHeader) {
    // Three details cover the values that change: a normal one, one with a blank kind and a date
    // of zeros, and one with kind "13" and a blank date.
    gravar({itauCabecalho(), itauDetalhe("06"), itauDetalhe("03", "  ", "000000"),
            itauDetalhe("02", "13", "      "), trailer400()});
    ASSERT_TRUE(cob.LerRetorno());
    EXPECT_EQ(cob.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cob.TipoMovimento, tmRetorno);
    EXPECT_EQ(cob.DataArquivo, EncodeDate(2026, 12, 15));
    EXPECT_EQ(cob.NumeroArquivo, 42);
    ASSERT_EQ(cob.Titulos.Count(), 3);
    const TcbTitulo& t = cob.Titulos[0];
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678000195");
    // The payee's name is trimmed, unlike the payer's name and the title's own number below, which
    // keep the blanks of their fields.
    EXPECT_EQ(t.Cedente.Nome, "ZORVA COMERCIO LTDA");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "341");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "12345");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "6");
    // The payee code has no field of its own in this layout: it is expected to repeat the account
    // number and its digit.
    EXPECT_EQ(t.Cedente.CodigoCedente, "12345");
    EXPECT_EQ(t.Cedente.DigitoCodigoCedente, "6");
    EXPECT_EQ(t.SeuNumero, pad("1001", 25));
    EXPECT_EQ(t.NossoNumero, "12345678");
    EXPECT_EQ(t.Carteira, "109");
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(t.ValorDocumento, Currency::parse("123.45"));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::parse("2.50"));
    EXPECT_EQ(t.ValorIOF, Currency::parse("0.11"));
    EXPECT_EQ(t.ValorAbatimento, Currency::parse("1"));
    EXPECT_EQ(t.ValorDesconto, Currency::parse("2"));
    EXPECT_EQ(t.ValorMoraJuros, Currency::parse("0.50"));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::parse("0.30"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2026, 12, 16));
    EXPECT_EQ(t.Sacado.Nome, pad("JOSE DA SILVA", 30));
    // The detail built here carries no document for the payer, so its kind stays "other".
    EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);
    // Zeros and blanks are no date; a blank kind is "other".
    EXPECT_EQ(cob.Titulos[1].TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(cob.Titulos[1].EspecieDocumento, edOutros);
    EXPECT_EQ(cob.Titulos[1].DataCredito, TDateTime());
    EXPECT_EQ(cob.Titulos[2].EspecieDocumento, edNotaDebito);
    EXPECT_EQ(cob.Titulos[2].DataCredito, TDateTime());

    // Windows-1252 bytes: positions count characters, and the text reads back as UTF-8.
    std::string acento = itauDetalhe("06");
    // Index 37 is position 38, where the title's own number starts. Four one-byte characters
    // replace "1001", so the line keeps its 400 bytes and the fields after it do not move.
    acento.replace(37, 4, "A\xC7\xC3O");
    gravar({itauCabecalho(), acento, trailer400()});
    ASSERT_TRUE(cob.LerRetorno());
    // In UTF-8 the four letters take 6 bytes, since two of them need two each. The field has 25
    // characters, so 6 bytes and 21 blanks make the 27 bytes given to pad.
    EXPECT_EQ(cob.Titulos[0].SeuNumero, pad("AÇÃO", 27));
    // Decoding the line to UTF-8 before cutting it by bytes would shift this field by two; the
    // value shows that it is still found at position 63.
    EXPECT_EQ(cob.Titulos[0].NossoNumero, "12345678");
}

TEST_F(RetornoCobranca, Itau400OccurrenceCodes) {
    // Several codes share one meaning, as the fee debits do, and the last four rows are codes with
    // no meaning of their own, which must fall to "other occurrences" and not fail. The codes are
    // read through bank 653, which shares the layout of 341.
    const std::pair<const char*, TTipoOcorrencia> casos[] = {
        {"02", toRetornoRegistroConfirmado},
        {"03", toRetornoRegistroRecusado},
        {"06", toRetornoLiquidado},
        {"08", toRetornoLiquidado},
        {"09", toRetornoBaixado},
        {"11", toRetornoTituloEmSer},
        {"12", toRetornoAbatimentoConcedido},
        {"13", toRetornoAbatimentoCancelado},
        {"14", toRetornoVencimentoAlterado},
        {"16", toRetornoComandoRecusado},
        {"17", toRetornoComandoRecusado},
        {"19", toRetornoRecebimentoInstrucaoProtestar},
        {"20", toRetornoRecebimentoInstrucaoSustarProtesto},
        {"23", toRetornoEncaminhadoACartorio},
        {"26", toRetornoDebitoTarifas},
        {"30", toRetornoDebitoTarifas},
        {"33", toRetornoDebitoTarifas},
        {"36", toRetornoDebitoTarifas},
        {"44", toRetornoDebitoTarifas},
        {"48", toRetornoDebitoTarifas},
        {"51", toRetornoDebitoTarifas},
        {"56", toRetornoDebitoTarifas},
        {"32", toRetornoProtestado},
        {"34", toRetornoDespesasProtesto},
        {"45", toRetornoDespesasProtesto},
        {"35", toRetornoDespesasSustacaoProtesto},
        {"46", toRetornoDespesasSustacaoProtesto},
        {"01", toRetornoOutrasOcorrencias},
        {"31", toRetornoOutrasOcorrencias},
        {"47", toRetornoOutrasOcorrencias},
        {"57", toRetornoOutrasOcorrencias},
    };
    // All codes go into one file. Titles keep the order of the records, so title i belongs to row
    // i of the table.
    std::vector<std::string> linhas = {itauCabecalho("653")};
    for (const auto& c : casos) linhas.push_back(itauDetalhe(c.first));
    linhas.push_back(trailer400());
    gravar(linhas);
    ASSERT_TRUE(cob.LerRetorno());
    // Fatal on purpose: with another count the loop below would pair titles with the wrong rows,
    // or index the table beyond its end.
    ASSERT_EQ(cob.Titulos.Count(), static_cast<int>(std::size(casos)));
    for (int i = 0; i < cob.Titulos.Count(); ++i) {
        EXPECT_EQ(cob.Titulos[i].TipoOcorrencia, casos[i].second) << casos[i].first;
        EXPECT_EQ(cob.Titulos[i].Cedente.ContaBancaria.Banco.Codigo(), "653");
    }
}

// The file number sits at 390-394 with blanks in front, so "  015" must be read as 15. The date
// "010170" is the earliest side of the two-digit year rule: year 70 is read as 1970.
std::string caixa400Cabecalho() {
    return Ln(400)
        .at(1, "02RETORNO01COBRANCA")
        .at(47, "ZORVA COMERCIO LTDA")
        .at(77, "104")
        .at(80, "C ECON FEDERAL")
        .at(95, "010170")
        .at(390, "  015")
        .at(395, "000001");
}

// The default credit date is the other side of the year rule: "010169" gives 1 January 2069,
// against 1970 for the header's year 70. The occurrence has three digits here, at 80-82, and the
// payee's document is a CPF with zeros in front, marked by "01" at 2.
std::string caixa400Detalhe(const char* ocorrencia, const char* credito = "010169") {
    return Ln(400)
        .at(1, "1")
        .at(2, "01")
        .at(4, "00012345678909")
        .at(18, "1234")
        .at(22, "00000012345")
        .at(33, "6")
        .at(38, pad("1002", 25))
        .at(63, "1234567891")
        .at(80, ocorrencia)
        .at(107, "14")
        .at(153, "0000000025000")
        .at(176, "0000000000150")
        .at(215, "0000000000001")
        .at(228, "0000000000002")
        .at(241, "0000000001000")
        .at(267, "0000000000003")
        .at(280, "0000000000004")
        .at(294, credito)
        .at(325, "PADARIA PAO QUENTE LTDA");
}

TEST_F(RetornoCobranca, Caixa400TitleFieldsAndOccurrenceCodes) {
    // The codes differ from those of the 341 layout, so the tables cannot be shared: there "06" is
    // a liquidation, here "006" is a change of data. The last two rows have no meaning of their
    // own and fall to "other occurrences".
    const std::pair<const char*, TTipoOcorrencia> casos[] = {
        {"021", toRetornoLiquidado},
        {"001", toRetornoRegistroConfirmado},
        {"002", toRetornoBaixado},
        {"024", toRetornoBaixado},
        {"003", toRetornoAbatimentoConcedido},
        {"004", toRetornoAbatimentoCancelado},
        {"005", toRetornoVencimentoAlterado},
        {"006", toRetornoDadosAlterados},
        {"012", toRetornoDadosAlterados},
        {"030", toRetornoDadosAlterados},
        {"020", toRetornoTituloEmSer},
        {"022", toRetornoLiquidado},
        {"025", toRetornoProtestado},
        {"026", toRetornoEncaminhadoACartorio},
        {"027", toRetornoProtestoSustado},
        {"028", toRetornoProtestoOuSustacaoEstornado},
        {"029", toRetornoProtestoOuSustacaoEstornado},
        {"031", toRetornoDebitoTarifas},
        {"032", toRetornoDebitoTarifas},
        {"033", toRetornoBaixaOuLiquidacaoEstornada},
        {"099", toRetornoRegistroRecusado},
        {"013", toRetornoOutrasOcorrencias},
        {"100", toRetornoOutrasOcorrencias},
    };
    std::vector<std::string> linhas = {caixa400Cabecalho()};
    for (const auto& c : casos) linhas.push_back(caixa400Detalhe(c.first));
    linhas.push_back(trailer400());
    gravar(linhas);
    ASSERT_TRUE(cob.LerRetorno());
    EXPECT_EQ(cob.DataArquivo, EncodeDate(1970, 1, 1));
    EXPECT_EQ(cob.NumeroArquivo, 15);
    ASSERT_EQ(cob.Titulos.Count(), static_cast<int>(std::size(casos)));
    for (int i = 0; i < cob.Titulos.Count(); ++i) {
        EXPECT_EQ(cob.Titulos[i].TipoOcorrencia, casos[i].second) << casos[i].first;
        // The raw three-digit code is kept for every title, not just for refused ones, so codes
        // folded into one occurrence, such as "002" and "024", can still be told apart.
        EXPECT_EQ(cob.Titulos[i].MotivoRejeicaoComando, casos[i].first);
    }
    const TcbTitulo& t = cob.Titulos[0];
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "00012345678909");
    EXPECT_EQ(t.Cedente.Nome, "ZORVA COMERCIO LTDA");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "104");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
    // The account number is kept at its full 11 digits: leading zeros are part of the text and are
    // not removed.
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "00000012345");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "6");
    EXPECT_EQ(t.SeuNumero, pad("1002", 25));
    EXPECT_EQ(t.NossoNumero, "1234567891");
    EXPECT_EQ(t.Carteira, "14");
    EXPECT_EQ(t.ValorDocumento, Currency::parse("250"));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::parse("1.50"));
    EXPECT_EQ(t.ValorIOF, Currency::parse("0.01"));
    EXPECT_EQ(t.ValorAbatimento, Currency::parse("0.02"));
    EXPECT_EQ(t.ValorDesconto, Currency::parse("10"));
    EXPECT_EQ(t.ValorMoraJuros, Currency::parse("0.03"));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::parse("0.04"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2069, 1, 1));
    EXPECT_EQ(t.Sacado.Nome, pad("PADARIA PAO QUENTE LTDA", 30));
}

// Caixa 240 return lines.
std::string caixa240Cabecalho() {
    // The "2" at 143 marks a return; the malformed cases change it to "1" and the file is refused.
    // The payee's data is here, while the file's number and date are in the lot header.
    return Ln(240)
        .at(1, "104")
        .at(4, "0000")
        .at(8, "0")
        .at(18, "2")
        .at(19, "12345678000195")
        .at(33, "0000000000123456")
        .at(53, "01234")
        .at(58, "5")
        .at(59, "000000012345")
        .at(71, "6")
        .at(73, "ZORVA COMERCIO LTDA")
        .at(143, "2");
}
// "10400011" is bank 104, lot 0001 and record type 1. The service "T01" is the one accepted as a
// collection return. The date at 192 has a four-digit year, so the rule for two-digit years does
// not apply. Positions 9-11 hold the service, which is why gravar numbers only type 3 records
// there.
std::string caixa240Lote(const char* servico = "T01", const char* numero = "00000042") {
    return Ln(240).at(1, "10400011").at(9, servico).at(184, numero).at(192, "15122026");
}
// First half of a title: numbers, due date, amount and payer. Amounts have 15 digits, the last two
// as cents: "000000000150050" is 1500.50. An our-number shorter than its ten positions is read
// with the blanks after it. Positions 9-13 stay blank for gravar to number.
std::string segT(const char* ocorrencia, const char* nn, const char* vencimento = "31122026") {
    return Ln(240)
        .at(1, "10400013")
        .at(14, "T")
        .at(16, ocorrencia)
        .at(47, nn)
        .at(59, "00000001001")
        .at(74, vencimento)
        .at(82, "000000000150050")
        .at(133, "1")
        .at(134, "000012345678909")
        .at(149, "JOSE DA SILVA")
        .at(199, "000000000000250")
        .at(214, "AB12      ");
}
// Second half of the same title: the amounts besides its face value and the credit date. It
// carries no our-number, so only its place right after the T tells which title it completes.
std::string segU(const char* credito = "16122026") {
    return Ln(240)
        .at(1, "10400013")
        .at(14, "U")
        .at(18, "000000000000050")
        .at(33, "000000000001000")
        .at(48, "000000000000100")
        .at(63, "000000000000011")
        .at(108, "  0000000000020")
        .at(123, "000000000000030")
        .at(146, credito);
}
// "5" at position 8 makes it a lot trailer; the record count at 18-23 is left to gravar.
std::string trailerLote240() {
    return Ln(240).at(1, "10400015");
}
// Lot 9999 and type 9 mark the end of the file; gravar writes the number of lots and of records.
std::string trailerArquivo240() {
    return Ln(240).at(1, "10499999");
}

TEST_F(RetornoCobranca, Caixa240TitleFields) {
    // Five lines between the file's header and trailer give two titles: the first from a T and its
    // U, the second from a T alone with a due date of zeros.
    gravar({caixa240Cabecalho(), caixa240Lote(), segT("06", "1234567890"), segU(),
            segT("09", "1234567891", "00000000"), trailerLote240(), trailerArquivo240()});
    ASSERT_TRUE(cob.LerRetorno());
    EXPECT_EQ(cob.LayoutArquivo, laCNAB240);
    // Number and date both come from the lot header, the only line of this fixture that has them.
    EXPECT_EQ(cob.NumeroArquivo, 42);
    EXPECT_EQ(cob.DataArquivo, EncodeDate(2026, 12, 15));
    ASSERT_EQ(cob.Titulos.Count(), 2);
    const TcbTitulo& t = cob.Titulos[0];
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, "1234567890");
    EXPECT_EQ(t.SeuNumero, "00000001001");
    EXPECT_EQ(t.DataVencimento, EncodeDate(2026, 12, 31));
    EXPECT_EQ(t.ValorDocumento, Currency::parse("1500.50"));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, "000012345678909");
    // In this layout the payer's name is trimmed, while the reason code below keeps the ten
    // characters of its field.
    EXPECT_EQ(t.Sacado.Nome, "JOSE DA SILVA");
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::parse("2.50"));
    EXPECT_EQ(t.MotivoRejeicaoComando, "AB12      ");
    EXPECT_EQ(t.ValorMoraJuros, Currency::parse("0.50"));
    EXPECT_EQ(t.ValorDesconto, Currency::parse("10"));
    EXPECT_EQ(t.ValorAbatimento, Currency::parse("1"));
    EXPECT_EQ(t.ValorIOF, Currency::parse("0.11"));
    EXPECT_EQ(t.ValorOutrasDespesas, Currency::parse("0.20"));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::parse("0.30"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2026, 12, 16));
    // The payee comes from the file header.
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678000195");
    // All 16 positions are kept with their zeros, as are the branch and account numbers below.
    EXPECT_EQ(t.Cedente.CodigoCedente, "0000000000123456");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "104");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "01234");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, "5");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "000000012345");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "6");
    EXPECT_EQ(t.Cedente.Nome, "ZORVA COMERCIO LTDA");
    // A T without its U is a title of its own, starting from nothing.
    const TcbTitulo& b = cob.Titulos[1];
    EXPECT_EQ(b.TipoOcorrencia, toRetornoBaixado);
    // Eight zeros are an empty date and not an error.
    EXPECT_EQ(b.DataVencimento, TDateTime());
    // These two values come from a U segment, so a leftover of the first title would show here as
    // 0.50 and 16 December.
    EXPECT_EQ(b.ValorMoraJuros, Currency());
    EXPECT_EQ(b.DataCredito, TDateTime());
}

TEST_F(RetornoCobranca, Caixa240OccurrenceCodes) {
    // Codes 12 to 14 mean here that an instruction was received, while in the 341 layout the same
    // codes say that the change was made. The last two rows have no entry of their own and fall to
    // "other occurrences".
    const std::pair<const char*, TTipoOcorrencia> casos[] = {
        {"02", toRetornoRegistroConfirmado},
        {"03", toRetornoRegistroRecusado},
        {"30", toRetornoRegistroRecusado},
        {"06", toRetornoLiquidado},
        {"17", toRetornoLiquidado},
        {"09", toRetornoBaixado},
        {"12", toRetornoRecebimentoInstrucaoConcederAbatimento},
        {"13", toRetornoRecebimentoInstrucaoCancelarAbatimento},
        {"14", toRetornoRecebimentoInstrucaoAlterarVencimento},
        {"19", toRetornoRecebimentoInstrucaoProtestar},
        {"20", toRetornoRecebimentoInstrucaoSustarProtesto},
        {"23", toRetornoEncaminhadoACartorio},
        {"24", toRetornoRetiradoDeCartorio},
        {"25", toRetornoProtestado},
        {"26", toRetornoComandoRecusado},
        {"27", toRetornoRecebimentoInstrucaoAlterarDados},
        {"28", toRetornoDebitoTarifas},
        {"36", toRetornoRecebimentoInstrucaoConcederDesconto},
        {"37", toRetornoRecebimentoInstrucaoCancelarDesconto},
        {"43", toRetornoProtestoOuSustacaoEstornado},
        {"44", toRetornoBaixaOuLiquidacaoEstornada},
        {"45", toRetornoDadosAlterados},
        {"01", toRetornoOutrasOcorrencias},
        {"99", toRetornoOutrasOcorrencias},
    };
    std::vector<std::string> linhas = {caixa240Cabecalho(), caixa240Lote()};
    // Each code needs two lines but gives one title, so title i still matches row i of the table.
    for (const auto& c : casos) {
        linhas.push_back(segT(c.first, "1"));
        linhas.push_back(segU());
    }
    linhas.push_back(trailerLote240());
    linhas.push_back(trailerArquivo240());
    gravar(linhas);
    ASSERT_TRUE(cob.LerRetorno());
    ASSERT_EQ(cob.Titulos.Count(), static_cast<int>(std::size(casos)));
    for (int i = 0; i < cob.Titulos.Count(); ++i)
        EXPECT_EQ(cob.Titulos[i].TipoOcorrencia, casos[i].second) << casos[i].first;
}

// Lines a reader skips: each is reported, the titles around it are read.
TEST_F(RetornoCobranca, SkippedRecordsAreReportedNamingTheLine) {
    // It has no detail type, so gravar gives it no sequence number, though it counts among the
    // records of the lot.
    std::string tipo4 = Ln(240).at(1, "10400014");
    // A detail like T and U, so gravar numbers it: a skipped segment still takes its place in the
    // lot's sequence.
    std::string segY = Ln(240).at(1, "10400013").at(14, "Y");
    gravar({caixa240Cabecalho(), caixa240Lote(), segT("06", "1"), tipo4, segU(), segY,
            segT("02", "2"), segU(), trailerLote240(), trailerArquivo240()});
    // The U after the skipped record has lost its T: an error, not a silent merge.
    EXPECT_EQ(erro({caixa240Cabecalho(), caixa240Lote(), segT("06", "1"), tipo4, segU(),
                    trailerLote240(), trailerArquivo240()}),
              onde(5) + "segmento U sem o segmento T do título");

    // Here the unread records stand after a complete T and U pair, so nothing is separated and
    // both titles can be read, with one warning for each record skipped.
    gravar({caixa240Cabecalho(), caixa240Lote(), segT("06", "1"), segU(), tipo4, segY,
            segT("02", "2"), segU(), trailerLote240(), trailerArquivo240()});
    ASSERT_TRUE(cob.LerRetorno());
    EXPECT_EQ(cob.Titulos.Count(), 2);
    // The count belongs to this read alone. Checked as fatal since the next lines index the list.
    ASSERT_EQ(cob.Avisos.Count(), 2);
    EXPECT_EQ(cob.Avisos[0], onde(5) + "registro de tipo \"4\" ignorado");
    EXPECT_EQ(cob.Avisos[1], onde(6) + "registro de tipo \"3\", segmento \"Y\" ignorado");

    // The 400 layout has no segments, so its warning names only the record type.
    gravar(
        {itauCabecalho(), itauDetalhe("06"), Ln(400).at(1, "4"), itauDetalhe("02"), trailer400()});
    ASSERT_TRUE(cob.LerRetorno());
    EXPECT_EQ(cob.Titulos.Count(), 2);
    ASSERT_EQ(cob.Avisos.Count(), 1);
    EXPECT_EQ(cob.Avisos[0], onde(3) + "registro de tipo \"4\" ignorado");
}

// A title's occurrence sent twice is kept and told with both lines; another occurrence of the
// same title (a confirmation and then its liquidation) is not.
TEST_F(RetornoCobranca, ARepeatedOccurrenceIsToldNamingBothLines) {
    // The second detail has the same our-number with occurrence "02", so it must give no warning.
    // The fourth line repeats both number and occurrence of the second line, and the one warning
    // names these two.
    gravar(
        {itauCabecalho(), itauDetalhe("06"), itauDetalhe("02"), itauDetalhe("06"), trailer400()});
    ASSERT_TRUE(cob.LerRetorno());
    // The repeated record stays in the list, so whoever settles the titles has to look at Avisos
    // to avoid settling one twice.
    EXPECT_EQ(cob.Titulos.Count(), 3);
    ASSERT_EQ(cob.Avisos.Count(), 1);
    EXPECT_EQ(cob.Avisos[0], onde(4) + "o título de nosso número " +
                                 Trim(cob.Titulos[0].NossoNumero) +
                                 " repete a ocorrência da linha 2 (mantido; dê baixa uma vez)");

    gravar({caixa240Cabecalho(), caixa240Lote(), segT("06", "1"), segU(), segT("06", "2"), segU(),
            segT("06", "1"), segU(), trailerLote240(), trailerArquivo240()});
    ASSERT_TRUE(cob.LerRetorno());
    EXPECT_EQ(cob.Titulos.Count(), 3);
    ASSERT_EQ(cob.Avisos.Count(), 1);
    EXPECT_EQ(cob.Avisos[0], onde(7) + "o título de nosso número " +
                                 Trim(cob.Titulos[0].NossoNumero) +
                                 " repete a ocorrência da linha 3 (mantido; dê baixa uma vez)");
}

TEST_F(RetornoCobranca, Caixa240ReadsBatchByBatch) {
    // The second lot brings number 43, ends with a T without its U, and starts its detail sequence
    // at 1 again. gravar writes 4 records for the first lot, 5 for the second, and 2 lots with 11
    // records for the file.
    gravar({caixa240Cabecalho(), caixa240Lote(), segT("06", "1"), segU(), trailerLote240(),
            caixa240Lote("T01", "00000043"), segT("02", "2"), segU(), segT("09", "3"),
            trailerLote240(), trailerArquivo240()});
    ASSERT_TRUE(cob.LerRetorno());
    ASSERT_EQ(cob.Titulos.Count(), 3);
    // A T closed by the lot trailer instead of a U is still added as a title.
    EXPECT_EQ(cob.Titulos[2].NossoNumero, pad("3", 10));
    // The number of the first lot stands for the file; that of a later lot does not replace it.
    EXPECT_EQ(cob.NumeroArquivo, 42);
}

TEST_F(RetornoCobranca, MalformedFiles) {
    // One character short of a 240 record. gravar passes over it without numbering it, so the
    // length is the only thing wrong with it.
    std::string curta = segT("06", "1").substr(0, 239);
    // The whole T segment is laid over the blank line first, then the letter goes into the amount
    // at 82-96; the order matters, since the segment covers all 240 positions.
    std::string valorRuim = Ln(240).at(1, segT("06", "1")).at(82, "00000000001X050");
    // One malformed file with the exact message it must give; nome only labels the case when it
    // fails.
    struct Caso {
        const char* nome;
        std::vector<std::string> linhas;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {"linha curta",
         {caixa240Cabecalho(), caixa240Lote(), curta, trailerLote240(), trailerArquivo240()},
         onde(3) + "tamanho 239, esperado 240."},
        {"linha curta no 400",
         {itauCabecalho(), itauDetalhe("06").substr(0, 399), trailer400()},
         onde(2) + "tamanho 399, esperado 400."},
        {"U sem T",
         {caixa240Cabecalho(), caixa240Lote(), segU(), trailerLote240(), trailerArquivo240()},
         onde(3) + "segmento U sem o segmento T do título"},
        {"segundo lote de outro serviço",
         {caixa240Cabecalho(), caixa240Lote(), segT("06", "1"), segU(), trailerLote240(),
          caixa240Lote("T02"), trailerLote240(), trailerArquivo240()},
         "Este não é um lote de retorno de cobrança"},
        {"lote T02",
         {caixa240Cabecalho(), caixa240Lote("T02"), trailerLote240(), trailerArquivo240()},
         "Este não é um lote de retorno de cobrança"},
        {"lote sem trailer antes do seguinte",
         {caixa240Cabecalho(), caixa240Lote(), segT("06", "1"), caixa240Lote(), trailerLote240(),
          trailerArquivo240()},
         ondeEm(4, "posição 8") + "header de lote antes do trailer do lote da linha 2."},
        {"três linhas sem trailers",
         {caixa240Cabecalho(), caixa240Lote(), segT("06", "1")},
         onde(3) + "o arquivo termina sem o trailer do lote da linha 2 nem o de arquivo."},
        {"valor que não é número",
         {caixa240Cabecalho(), caixa240Lote(), segT("06", "1"), segU(), segT("06", "2"), valorRuim,
          trailerLote240(), trailerArquivo240()},
         onde(6) + "campo valor do documento (posições 82-96, \"00000000001X050\") não é um valor"},
        {"data impossível",
         {itauCabecalho(), itauDetalhe("06", "01", "310226"), trailer400()},
         onde(2) + "campo data do crédito (posições 296-301, \"310226\") não é uma data válida"},
        {"registro depois do trailer",
         {itauCabecalho(), trailer400(), itauDetalhe("06")},
         ondeEm(3, "posição 1") + "registro depois do trailer do arquivo"},
        {"400 sem trailer",
         {caixa400Cabecalho(), caixa400Detalhe("021"), caixa400Detalhe("021")},
         onde(3) + "o arquivo termina sem o trailer (registro 9)"},
        {"cabeçalho 240 que não é de retorno",
         {Ln(240).at(1, caixa240Cabecalho()).at(143, "1"), caixa240Lote(), trailerLote240()},
         ondeEm(1, "posição 143") + cob.NomeArquivo +
             " não é um arquivo de retorno de cobrança com layout CNAB240"},
        {"cabeçalho 400 que não é de retorno",
         {Ln(400).at(1, "02RETORNO01COBRANCX"), itauDetalhe("06"), trailer400()},
         ondeEm(1, "posições 1-19") + cob.NomeArquivo +
             " não é um arquivo de retorno de cobrança com layout CNAB400"},
        {"banco sem classe",
         {itauCabecalho("999"), itauDetalhe("06"), trailer400()},
         "Processamento de arquivos remessa / retorno para o banco 999 não está disponível"},
        {"banco sem arquivos",
         {itauCabecalho("001"), itauDetalhe("06"), trailer400()},
         "Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil "
         "SA"},
        {"detalhe repetido",
         {itauCabecalho(), itauDetalhe("06").replace(394, 6, "000002"),
          itauDetalhe("06").replace(394, 6, "000002"), trailer400()},
         numeroRegistro(3, "000002")},
        {"segmento repetido no 240",
         {caixa240Cabecalho(), caixa240Lote(), segT("06", "1").replace(8, 5, "00001"),
          segT("06", "1").replace(8, 5, "00001"), segU(), trailerLote240(), trailerArquivo240()},
         "Arquivo " + cob.NomeArquivo +
             ", linha 4, posições 9-13 (sequencial): o registro traz o número '00001'; o lote "
             "da linha 2 pede o número 2."},
        {"segmento que falta no 240",
         {caixa240Cabecalho(), caixa240Lote(), segT("06", "1").replace(8, 5, "00001"),
          segU().replace(8, 5, "00003"), trailerLote240(), trailerArquivo240()},
         "Arquivo " + cob.NomeArquivo +
             ", linha 4, posições 9-13 (sequencial): o registro traz o número '00003'; o lote "
             "da linha 2 pede o número 2."},
        {"detalhe que falta",
         {itauCabecalho(), itauDetalhe("06").replace(394, 6, "000003"), trailer400()},
         numeroRegistro(2, "000003")},
        {"trailer que conta um a mais",
         {itauCabecalho(), itauDetalhe("06"), trailer400().replace(394, 6, "000004")},
         numeroRegistro(3, "000004")},
        {"primeira linha de 300",
         {std::string(300, ' '), trailer400(), trailer400()},
         onde(1) + "tamanho 300; " + cob.NomeArquivo +
             " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"},
    };
    // One component takes all the files in turn, so every case also starts from whatever the
    // failure before it left behind.
    for (const Caso& c : casos) {
        EXPECT_EQ(erro(c.linhas), c.mensagem) << c.nome;
        // A refused file must leave no warnings either, so that none is shown for titles that were
        // dropped.
        EXPECT_TRUE(cob.Avisos.Count() == 0 || c.mensagem.empty()) << c.nome;
    }
    // After a failure the component does not keep the layout of a file it could not read.
    EXPECT_EQ(cob.LayoutArquivo, laOutro);

    // Fewer than three lines, or a bank that reads no collection return: False, nothing read,
    // and why.
    gravar({itauCabecalho(), trailer400()});
    // A title put in beforehand shows that the list is emptied even when the file is too short to
    // be read.
    cob.Titulos.Add(TcbTitulo());
    EXPECT_FALSE(cob.LerRetorno());
    EXPECT_EQ(cob.Titulos.Count(), 0);
    // SemRetorno tells why the result was False; this case raises no exception, so the caller has
    // no other message.
    EXPECT_EQ(cob.SemRetorno,
              "o arquivo " + cob.NomeArquivo + " tem menos de três linhas: nada a ler");
    // Bank 237 ends with False and a reason, whereas banks 999 and 001 in the table above raise an
    // exception. Callers must handle both ways.
    gravar({itauCabecalho("237"), itauDetalhe("06"), trailer400()});
    EXPECT_FALSE(cob.LerRetorno());
    EXPECT_EQ(cob.SemRetorno, "o banco 237 não tem leitura de arquivo retorno de cobrança");

    // A file that is not there is an exception, not a False result.
    std::filesystem::remove(cob.NomeArquivo);
    try {
        cob.LerRetorno();
        // Without it the test would pass when the call raises nothing, since the comparison is
        // only in the handler.
        ADD_FAILURE() << "sem erro";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "O arquivo " + cob.NomeArquivo + " não foi localizado");
    }
}

// The bank operations reached directly check what the component checked already.
TEST_F(RetornoCobranca, BankOperationsCheckTheirOwnFiles) {
    // Gives the message of any call as text, so these functions can be tested with lists in
    // memory, without a file and without going through LerRetorno.
    auto mensagem = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return std::string("sem erro");
    };
    TStringList vazio;
    // A valid header of 341, used below as the wrong file for both readers.
    TStringList outroBanco{itauCabecalho("341"), trailer400()};
    TStringList tamanho401{std::string(401, ' ')};
    EXPECT_EQ(mensagem([&] { cobranca::lerRetornoItau400(cob, vazio, "341", "x"); }),
              "O retorno está vazio. Não há dados para processar");
    // Both banks share one reader, so the code passed in is compared with the header's: a file of
    // 341 read as 653 is refused although its layout fits. The bank's name in the message is the
    // one the caller passes.
    EXPECT_EQ(mensagem([&] {
                  cobranca::lerRetornoItau400(cob, outroBanco, "653",
                                              "Banco Indusval S. A. - Voiter");
              }),
              "Este não é um retorno de cobrança do banco 653 - Banco Indusval S. A. - Voiter");
    // One character more than a 400 record: a length that belongs to neither layout is refused
    // before any field is looked at.
    EXPECT_EQ(mensagem([&] { cobranca::lerRetornoCaixa(cob, tamanho401); }),
              "Tamanho de registro inválido: 401");
    EXPECT_EQ(cob.LayoutArquivo, laOutro);
    EXPECT_EQ(mensagem([&] { cobranca::lerRetornoCaixa(cob, outroBanco); }),
              "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
}

TEST_F(RetornoCobranca, ReportOfAReturn) {
    gravar({itauCabecalho(), itauDetalhe("06"), trailer400()});
    ASSERT_TRUE(cob.LerRetorno());
    // The return file brings no instructions, so they are added by hand to make the report print
    // that part.
    cob.Titulos[0].Instrucoes().Add("Linha 1");
    cob.Titulos[0].Instrucoes().Add("Linha 2");
    // The credit is worked out from the other amounts: 123,45 - 2,50 - 1,00 - 2,00 + 0,50 + 0,30 =
    // 118,75. The IOF of 0,11 is printed but does not enter it. Both instructions come as a single
    // entry with line breaks inside, so they count as one line of the list.
    const std::vector<std::string> esperado = {
        std::string(80, '='),
        "",
        "Nome do arquivo  : " + cob.NomeArquivo,
        "Número do arquivo: 42",
        "Data do arquivo  : 15/12/2026 00:00",
        "Layout do arquivo: CNAB400",
        "Tipo de movimento: Retorno",
        "",
        std::string(80, '='),
        "",
        "Tipo ocorrência  : O título foi liquidado",
        "Seu número       : " + pad("1001", 25),
        "Nosso número     : 12345678",
        "Carteira         : 109",
        "Data crédito     : 16/12/2026",
        "Valor documento  : 123,45",
        "Despesa cobrança : 2,50",
        "Valor abatimento : 1,00",
        "Valor desconto   : 2,00",
        "Valor mora/juros : 0,50",
        "Outros acréscimos: 0,30",
        "Valor IOF        : 0,11",
        "Valor do crédito : 118,75",
        "CEDENTE",
        " Nome / CNPJ     : ZORVA COMERCIO LTDA / 12.345.678/0001-95",
        " Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 12345-6",
        " Código cedente  : 12345-6",
        "SACADO",
        " Nome / Inscrição: " + pad("JOSE DA SILVA", 30) + " / ",
        "<INSTRUÇÕES>     :",
        "Linha 1\r\nLinha 2\r\n",
        "",
        std::string(80, '-'),
    };
    auto r = cob.GerarRelatorio();
    // Fatal, because the loop indexes the expected lines by the report's own count.
    ASSERT_EQ(r->Count(), static_cast<int>(esperado.size()));
    for (int i = 0; i < r->Count(); ++i)
        EXPECT_EQ((*r)[i], esperado[static_cast<std::size_t>(i)]) << i;
}

TEST_F(RetornoCobranca, ReportLinesUnderTheirConditions) {
    // Built by hand to reach lines a return does not print, such as the dates for discount,
    // interest, protest and write-off. What is left empty, such as the title's own number, the
    // credit date and the IOF, must have no line at all.
    TcbTitulo t;
    // This occurrence has no description of its own in the report and prints the general text for
    // an unidentified one.
    t.TipoOcorrencia = toRetornoLiquidadoParcialmente;
    t.Cedente.TipoInscricao = tiPessoaFisica;
    t.Cedente.Nome = "Ana";
    t.Cedente.NumeroCPFCGC = "12345678909";
    t.Cedente.Endereco.Rua = "Rua A";
    t.Cedente.Endereco.Numero = "1";
    t.Cedente.Endereco.Bairro = "B";
    t.Cedente.Endereco.Cidade = "C";
    t.Cedente.Endereco.Estado = "SP";
    t.Cedente.Endereco.CEP = "01310100";
    t.Cedente.ContaBancaria.Banco.SetCodigo("341");
    // With this flag on, the report adds the check digit to the our-number; in the report of a
    // return read from a file the number stands without it.
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    t.Cedente.ContaBancaria.CodigoAgencia = "1234";
    t.Cedente.ContaBancaria.NumeroConta = "12345";
    t.Carteira = "109";
    t.NossoNumero = "12345678";
    t.ValorDocumento = Currency::parse("1000");
    t.ValorDesconto = Currency::parse("10");
    // With a date set, the discount changes from a total to an amount per day with its limit: the
    // label becomes "Vr. desconto/dia" and a line with the date comes before it. The interest
    // below follows the same rule.
    t.DataDesconto = EncodeDate(2027, 1, 2);
    t.ValorMoraJuros = Currency::parse("1.5");
    t.DataMoraJuros = EncodeDate(2027, 1, 3);
    t.DataProtesto = EncodeDate(2027, 1, 4);
    t.DataBaixa = EncodeDate(2027, 1, 5);
    // The list stores a copy, so changes to t after this would not reach the report.
    cob.Titulos.Add(t);
    // The list's copy leaves the account's print flags behind, as every account copy does.
    cob.Titulos[0].Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    auto r = cob.GerarRelatorio();
    // The first nine lines describe the file, from one rule of equal signs to the other, and are
    // checked in the test above. The title's part starts with the blank line after them.
    const std::vector<std::string> titulo(r->lines().begin() + 9, r->lines().end());
    // The account digit was left empty, so the account ends in a bare hyphen. The payer was never
    // filled in: it is printed as a CPF, with the mask applied to an empty text, whereas a payer
    // read from a 400 file has the general label "Inscrição".
    const std::vector<std::string> esperado = {
        "",
        "Tipo ocorrência  : Outra ocorrência não identificada",
        // 341's digit: modulo 10 of agency, account, portfolio and our-number.
        "Nosso número     : 12345678-" + DigitoModulo10("1234123451091234567"
                                                        "8"),
        "Carteira         : 109",
        "Valor documento  : 1.000,00",
        "Desconto até     : 02/01/2027",
        "Vr. desconto/dia : 10,00",
        "Juros a partir de: 03/01/2027",
        "Valor juros/dia  : 1,50",
        "Protestar em     : 04/01/2027",
        "Baixar em        : 05/01/2027",
        "CEDENTE",
        " Nome / CPF      : Ana / 123.456.789-09",
        " Endereço        : Rua A 1  - B - C - SP - 01310-100",
        " Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 12345-",
        "SACADO",
        " Nome / CPF      : " + std::string(" / ") +
            FormatarMascara("!000\\.000\\.000\\-00;0; ", ""),
        "",
        std::string(80, '-'),
    };
    EXPECT_EQ(titulo, esperado);
}

TEST(TituloList, OwnsCopiesAndItsOwnTitles) {
    TcbTituloList l;
    TcbTitulo meu;
    meu.NossoNumero = "1";
    EXPECT_EQ(l.Add(meu), 0);
    // Changing the original after Add must not show in the list, which is what tells a copy from a
    // reference.
    meu.NossoNumero = "2";
    EXPECT_EQ(l[0].NossoNumero, "1");
    auto proprio = std::make_unique<TcbTitulo>();
    // Taken before the move, since the unique_ptr is empty afterwards; it serves to find the same
    // object in the list.
    TcbTitulo* p = proprio.get();
    // Insert takes over the object itself without copying it, so its address stays the same, and
    // the earlier title moves to index 1.
    l.Insert(0, std::move(proprio));
    EXPECT_EQ(l.IndexOf(p), 0);
    // Titles are compared by address and not by content: the list holds a copy made from meu,
    // never meu itself.
    EXPECT_EQ(l.IndexOf(&meu), -1);
    // The first argument asks for the exact class and the second is the index to start from. Index
    // 0 is skipped here, so the answer is 1.
    EXPECT_EQ(l.FindInstanceOf<TcbTitulo>(true, 1), 1);
    // No element is exactly a TComponent, but a title derives from it, so the same search without
    // the exact match finds index 0.
    EXPECT_EQ(l.FindInstanceOf<TComponent>(true), -1);
    EXPECT_EQ(l.FindInstanceOf<TComponent>(false), 0);
    // A start equal to the count is allowed and finds nothing.
    EXPECT_EQ(l.FindInstanceOf<TcbTitulo>(false, 2), -1);
    // Remove gives back the index the title had. The list owned it, so p must not be used from
    // here on.
    EXPECT_EQ(l.Remove(p), 0);
    // An object that is not in the list gives -1 and leaves the list as it was.
    EXPECT_EQ(l.Remove(&meu), -1);
    EXPECT_EQ(l.Count(), 1);
    // The new title takes the place of the old one at the same index; its empty our-number shows
    // that the copy with "1" is gone.
    l.SetItem(0, std::make_unique<TcbTitulo>());
    EXPECT_EQ(l[0].NossoNumero, "");
    // With one title left, index 1 is the first one beyond the end; both ends are checked and
    // raise an error instead of reading outside the list.
    EXPECT_THROW(l[1], EListError);
    EXPECT_THROW(l[-1], EListError);
}
}  // namespace
}  // namespace zv
