// zorvafin-host retorno on the demo return files of a fresh demo database.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/demo_folder_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using HostRun = zv::test::CommandRun;

// The run, its summary (from "resumo:" on) and the records it lists to check (from "registros a
// conferir:" to the summary) kept apart from the rows and the window's state.
struct Listed : HostRun {
    // Each stays empty when its heading is missing from the output.
    std::string summary, notes;
};

// Cuts the captured text from the back: first the summary, then the notes. Output with neither
// heading, such as an error message, stays whole in output, and that is where the tests of failing
// runs look for it.
Listed host(const std::string& args) {
    // The first initializer fills the CommandRun base of the aggregate, the two empty ones fill
    // summary and notes.
    Listed run{zv::test::runHost(args), {}, {}};
    const size_t at = run.output.find("resumo:\n");
    if (at != std::string::npos) {
        run.summary = run.output.substr(at);
        run.output.erase(at);
    }
    // Searched only after the summary is gone, so the notes end where the summary began. In the
    // other order the notes would swallow the summary, and run.summary would stay empty.
    const size_t notes = run.output.find("registros a conferir:\n");
    if (notes != std::string::npos) {
        run.notes = run.output.substr(notes);
        run.output.erase(notes);
    }
    return run;
}

// The arguments travel as one string, so the single quotes hold a source path with spaces
// together. Callers that need the bare path, as in the summary's text, build it again without this
// helper.
std::string demoFile(const char* name) {
    return "'" + (fs::path(ZV_SOURCE_DIR) / "db" / "demo" / name).string() + "'";
}

// GoogleTest builds a new fixture for each test, so no test sees another's database. The runs
// within one test do share it: in the looped tests a case's expected text has to hold after the
// runs before it.
class RetornoCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_host_retorno");
        // Clears anything already at this path. A missing path is no error for remove_all.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Ends in a space because the tests append the subcommand directly.
        db = "--db '" + (dir / "demo.db").string() + "' ";
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs and
        // removes the folder.
        ASSERT_TRUE(zv::test::demoFolder(dir / "demo.db"));
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string db;
};

// The order matters beyond the exact comparisons: keysAndAmounts picks its cells by position,
// counted from 0, with SITUACAO at 1 and NUMERO_PAGAMENTO, VALOR_DOCUMENTO and VALOR_PAGAMENTO at
// 10 to 12. A column added or moved before those changes its result.
const char* const kHeader =
    "ID|SITUACAO|CGC|FORNECEDOR|BANCO|AGENCIA|DIGITO_AGENCIA|CONTA_CORRENTE|DIGITO_CONTA_CORRENTE|"
    "CAMPO_TOTAL|NUMERO_PAGAMENTO|VALOR_DOCUMENTO|VALOR_PAGAMENTO|TIPO_DOCUMENTO|FORMA_PAGAMENTO|"
    "DATA_VENCIMENTO|DATA_PAGAMENTO|IR1|IR2|IR3|IR4|IR5|NUMERO_TITULO|TIPO|CODIGO_BANCO|"
    "ID_TITULO_PAGAR_MODALIDADE|PROCESSAR|AGENDAMENTO\n";

// The rows go from ID 2 to ID 4: the record with key 3 gets no row, and EveryRecordIsAccountedFor
// expects it among the notes of this same file.
TEST_F(RetornoCommand, DemoBradescoReturnSkipsTheItemAlreadyReturned) {
    const Listed run =
        host(db + "retorno bradescocnab240 " + demoFile("retorno_bradescocnab240.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    // Adjacent literals join into one text, so a line of output ends only at \n and a name may be
    // split between two literals. Row 4, rejected, keeps its due date but has no payment date.
    // Rows 2 and 7 both carry BD, yet only row 2 has a SITUACAO, dates and an AGENDAMENTO of 1.
    EXPECT_EQ(
        run.output,
        std::string(kHeader) +
            "1|OK||FORNECEDORA ACME "
            "LTDA|341|00123|4|456789|0|341/00123-4/456789-0|1|1500,5|1500,5|0|41|"
            "18/12/2026|18/12/2026|00|||||9001|D|237|7001||0\n"
            "2|OK||PAPELARIA ESTRELA LTDA|237|||||237/PAPELARIA ESTRELA LTDA|2|800|800|0|31|"
            "20/12/2026|20/12/2026|BD|||||9002|D|237|7002||1\n"
            "4|REJEITADO||CAFE OMEGA "
            "LTDA||||||/-/-|4|99,9|99,9|0|45|18/12/2026||AG|||||9004|D|237|7004||0\n"
            "5|OK||CAIXA ECONOMICA FEDERAL|816|||||816/CAIXA ECONOMICA "
            "FEDERAL|5|1234,56|1234,56|0|11|"
            "20/12/2026|20/12/2026|00|||||9005|D|237|7005||0\n"
            "6|OK||RECEITA "
            "FEDERAL|237|||||237/-/-|6|500|500|0|16|18/12/2026|18/12/"
            "2026|00|||||9006|D|237|7006||0\n"
            "7|||PREVIDENCIA SOCIAL|237|||||237/-/-|7|880|880|0|17|||BD|||||9007|D|237|7007||\n"
            "Label8: Confirmação de Pagamentos\n"
            "ConfirmacaoAgendamento: 0\n"
            "b_processa: habilitado\n");
}

// The branch has no check digit here, and CAMPO_TOTAL still keeps its dash: 399/00456-/123456-7.
// The rejected transfer shows its amount in both value columns and leaves only the payment date
// empty.
TEST_F(RetornoCommand, DemoHsbcTransferBatch) {
    const Listed run = host(db + "retorno hsbc " + demoFile("retorno_hsbc.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(
        run.output,
        std::string(kHeader) +
            "1|OK||ZORVA FILIAL CENTRO|399|00456||123456|7|399/00456-/123456-7|801|2500|2500|50|1|"
            "18/12/2026|18/12/2026|00|||||801|T|399|0||\n"
            "2|REJEITADO||ZORVA FILIAL "
            "NORTE|399|00456||654321|1|399/00456-/654321-1|802|730,15|730,15|50|1|"
            "18/12/2026||AC|||||802|T|399|0||\n"
            "Label8: Confirmação de Pagamentos\n"
            "ConfirmacaoAgendamento: 0\n"
            "b_processa: habilitado\n");
}

// The CGC comes with 15 digits in this layout, 011222333000181, where the safra rows show the same
// payee with 14. Row 4 has a document value of 0 against 1000 paid, which is why the summary of
// this file can show more paid than documented. ConfirmacaoAgendamento is 2 here and 0 in the
// other outputs compared in full.
TEST_F(RetornoCommand, DemoBradescoPagforReturnFindsTheTrackedTitle) {
    const Listed run = host(db + "retorno bradesco " + demoFile("retorno_bradesco.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              std::string(kHeader) +
                  "1|OK|011222333000181|FORNECEDORA ACME LTDA|341|00123|4|456789|0|"
                  "341/00123-4/456789-0|22001|1500,5|1500,5|4|1|18/12/2026|18/12/2026|BW|||||"
                  "NF-2001|D||22501||\n"
                  "2|REJEITADO|022333444000105|PAPELARIA ESTRELA LTDA|237|01111|2|33333|4|"
                  "237/01111-2/33333-4|22002|800|800|4|31|20/12/2026||AB|||||NF-2002|D||22502||\n"
                  "3|OK|033444555000110|SERVICOS DELTA ME|237|00000||0||237/00000-/0-|22003|250|"
                  "250|4|30|18/12/2026|18/12/2026|BW|||||NF-2003|X||22503||\n"
                  "4|OK|012345678000195|ZORVA FILIAL CENTRO|237|01234|5|98765|7|"
                  "237/01234-5/98765-7|2211|0|1000|1|5||18/12/2026|BW||||||T||0||\n"
                  "Label8: Confirmação de Pagamentos\n"
                  "ConfirmacaoAgendamento: 2\n"
                  "b_processa: habilitado\n");
}

// The totals follow from the four rows of this file: documents 1500,50 + 800 + 250 + 0 = 2.550,50;
// paid 1500,50 + 250 + 1000 = 2.750,50. The rejected 800 counts as a document but not as paid. Six
// lines for four items, since the file also has lines that yield no row.
TEST_F(RetornoCommand, EndsWithASummaryOfWhatWasRead) {
    const Listed run = host(db + "retorno bradesco " + demoFile("retorno_bradesco.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    // Built without demoFile, whose quotes do not appear in the printed path.
    const std::string path =
        (fs::path(ZV_SOURCE_DIR) / "db" / "demo" / "retorno_bradesco.ret").string();
    EXPECT_EQ(run.summary,
              "resumo:\n"
              "  arquivo de retorno: " +
                  path +
                  "\n"
                  "  linhas lidas: 6\n"
                  "  itens encontrados: 4\n"
                  "  valor dos documentos: 2.550,50\n"
                  "  valor pago: 2.750,50\n"
                  "  itens rejeitados: 1\n"
                  "  valor rejeitado: 800,00\n"
                  "  itens não encontrados: 0\n"
                  "  itens de outro lote ou banco: 0\n"
                  "  valor não resolvido: 0,00\n"
                  "  pagos com valor diferente do item: 0\n"
                  "  pagamentos repetidos: 0\n");
}

// The summary counts the records the reader read: an end-of-file byte after the last is none.
TEST_F(RetornoCommand, TheSummaryCountsTheReadersRecords) {
    // A copy inside the test's own folder, so the demo file stays untouched and TearDown removes
    // the copy.
    const fs::path file = dir / "com_fim.ret";
    // The temporary stream is flushed and closed at the end of this statement, before the command
    // opens the file. Binary mode keeps the line ends as they are.
    std::ofstream(file, std::ios::binary)
        << zv::test::readFile(fs::path(ZV_SOURCE_DIR) / "db" / "demo" / "retorno_bradesco.ret")
        << '\x1a';
    const Listed run = host(db + "retorno bradesco '" + file.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // The same count that EndsWithASummaryOfWhatWasRead expects without the extra byte.
    EXPECT_NE(run.summary.find("  linhas lidas: 6\n"), std::string::npos) << run.summary;
}

// The records the rows do not settle as they stand, by line and key, and the totals that leave
// them out: an unknown item, an amount other than the item's, a payment repeated in the file,
// the items of a batch sent to another bank.
TEST_F(RetornoCommand, EveryRecordIsAccountedFor) {
    const struct {
        const char* layout;
        // The whole list of records to check, heading included. The amount is compared with what
        // the item has to pay, not with the row's document value: key 6005 has 520 in both value
        // columns and is still listed, because its item has 500,00.
        std::string notes;
        // In the first case the six rows' documents add up to 5.014,96. Paid leaves out the
        // rejected 99,90 and the 880,00 of row 7, which has no SITUACAO, giving 4.035,06; key 3's
        // 250,00 stands only under the unresolved value. In the second, key 6008 has two rows but
        // its 120,00 is added once, so nine items make 4.376,75. In the third, 1.200,00 + 345,67 +
        // 500,00 = 2.045,67 is all unresolved.
        std::string totals;  // the summary from "itens encontrados"
    } cases[] = {
        // Item 2 was approved at 790,00; no open item has key 3.
        {"bradescocnab240",
         "registros a conferir:\n"
         "  linha 7, chave 2: pago 800,00, o item tem 790,00 a pagar (linha ID 2)\n"
         "  linha 11, chave 3: item não encontrado ou já processado (valor 250,00)\n",
         "  itens encontrados: 6\n"
         "  valor dos documentos: 5.014,96\n"
         "  valor pago: 4.035,06\n"
         "  itens rejeitados: 1\n"
         "  valor rejeitado: 99,90\n"
         "  itens não encontrados: 1\n"
         "  itens de outro lote ou banco: 0\n"
         "  valor não resolvido: 250,00\n"
         "  pagos com valor diferente do item: 1\n"
         "  pagamentos repetidos: 0\n"},
        // The tax forms paid with their fines; the PIX by QR code back as its A and its J.
        {"itau",
         "registros a conferir:\n"
         "  linha 12, chave 6003: pago 296,50, o item tem 300,00 a pagar (linha ID 4)\n"
         "  linha 16, chave 6004: pago 390,00, o item tem 400,00 a pagar (linha ID 5)\n"
         "  linha 20, chave 6005: pago 520,00, o item tem 500,00 a pagar (linha ID 6)\n"
         "  linha 24, chave 6006: pago 1.001,00, o item tem 1.000,00 a pagar (linha ID 7)\n"
         "  linha 35, chave 6008: pagamento repetido: o item já veio na linha 33 (linha ID 11, "
         "contada uma vez)\n",
         "  itens encontrados: 9\n"
         "  valor dos documentos: 4.376,75\n"
         "  valor pago: 4.363,25\n"
         "  itens rejeitados: 0\n"
         "  valor rejeitado: 0,00\n"
         "  itens não encontrados: 0\n"
         "  itens de outro lote ou banco: 0\n"
         "  valor não resolvido: 0,00\n"
         "  pagos com valor diferente do item: 4\n"
         "  pagamentos repetidos: 1\n"},
        // The demo's Safra batch went out through its Bradesco account.
        {"safra",
         "registros a conferir:\n"
         "  linha 2, chave 22101: item de um lote enviado a outro banco (lote 2202, banco 237), "
         "valor 1.200,00 (linha ID 1, fora dos totais)\n"
         "  linha 3, chave 22102: item de um lote enviado a outro banco (lote 2202, banco 237), "
         "valor 345,67 (linha ID 2, fora dos totais)\n"
         "  linha 4, chave 2212: item de um lote enviado a outro banco (lote 2202, banco 237), "
         "valor 500,00 (linha ID 3, fora dos totais)\n",
         "  itens encontrados: 0\n"
         "  valor dos documentos: 0,00\n"
         "  valor pago: 0,00\n"
         "  itens rejeitados: 0\n"
         "  valor rejeitado: 0,00\n"
         "  itens não encontrados: 0\n"
         "  itens de outro lote ou banco: 3\n"
         "  valor não resolvido: 2.045,67\n"
         "  pagos com valor diferente do item: 0\n"
         "  pagamentos repetidos: 0\n"},
    };
    for (const auto& c : cases) {
        const std::string file = std::string("retorno_") + c.layout + ".ret";
        const Listed run = host(db + "retorno " + c.layout + " " + demoFile(file.c_str()));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.notes, c.notes) << c.layout;
        // Starts after the file path and the line count, so the expected totals do not depend on
        // where the sources are.
        const size_t totals = run.summary.find("  itens encontrados:");
        // Has to be fatal: substr at npos would throw.
        ASSERT_NE(totals, std::string::npos);
        EXPECT_EQ(run.summary.substr(totals), c.totals) << c.layout;
    }
}

// The rows are shown even though EveryRecordIsAccountedFor expects all three outside the totals.
// CAMPO_TOTAL has no dashes in this layout, and a payee without bank data leaves just the slash
// and the name. The transfer has code 00 but neither SITUACAO nor payment date.
TEST_F(RetornoCommand, DemoSafraReturnWithARejectedBillAndATransfer) {
    const Listed run = host(db + "retorno safra " + demoFile("retorno_safra.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              std::string(kHeader) +
                  "1|OK|11222333000181|FORNECEDORA ACME LTDA|341|0000123||456789||"
                  "341/0000123/456789|22101|1200|1200|0|0|18/12/2026|18/12/2026|00|||||NF3001|D||"
                  "22511||\n"
                  "2|REJEITADO|22333444000105|PAPELARIA ESTRELA LTDA||||||/PAPELARIA ESTRELA "
                  "LTDA|22102|345,67|345,67|0|0|20/12/2026||12|001||||NF3002|D||22512||\n"
                  "3||12345678000195|ZORVA FILIAL CENTRO|422|0001234||98765||422/0001234/98765|"
                  "2212|500|500|0|0|18/12/2026||00||||||T||0||\n"
                  "Label8: Confirmação de Pagamentos\n"
                  "ConfirmacaoAgendamento: 0\n"
                  "b_processa: habilitado\n");
}

// NUMERO_PAGAMENTO keeps its leading zeros, at two different widths. An empty branch digit drops
// its dash here, 409/0456/12345-6, unlike in the hsbc rows. PROCESSAR is 1 in both rows.
TEST_F(RetornoCommand, DemoUnibancoReturn) {
    const Listed run = host(db + "retorno unibanco " + demoFile("retorno_unibanco.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              std::string(kHeader) +
                  "1|OK||FORNECEDORA ACME LTDA|341|0123|4|456789|0|341/0123-4/456789-0|"
                  "000000000022201|640|640|0||18/12/2026|18/12/2026||||||9301|D|409|22521|1|\n"
                  "2|OK||SERVICOS DELTA ME|409|0456||12345|6|409/0456/12345-6/SERVICOS DELTA ME|"
                  "0000022202|99,9|99,9|0||20/12/2026|18/12/2026||||||9302|D|409|22522|1|\n"
                  "Label8: Confirmação de Pagamentos\n"
                  "ConfirmacaoAgendamento: 0\n"
                  "b_processa: habilitado\n");
}

TEST_F(RetornoCommand, UnknownLayoutAndMissingFile) {
    // No x.ret is created; the complaint is about the layout alone.
    const Listed unknown = host(db + "retorno safra2 x.ret");
    EXPECT_EQ(unknown.status, 2);
    // Names all ten layouts in order, so a new one changes this text and also needs a case in
    // EveryReaderHasADemoFile.
    EXPECT_NE(unknown.output.find("leiaute de retorno desconhecido: safra2 (leiautes: cnab240, "
                                  "brasil, bradescocnab240, itau, santander, hsbc, real, bradesco, "
                                  "unibanco, safra)"),
              std::string::npos)
        << unknown.output;
    EXPECT_EQ(unknown.output.find("não exporta"), std::string::npos) << unknown.output;
    // Never created. The message is expected to repeat the path without the quotes of the command
    // line.
    const std::string path = (dir / "nada.ret").string();
    const Listed missing = host(db + "retorno cnab240 '" + path + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("Arquivo " + path + " não encontrado."), std::string::npos)
        << missing.output;
}

// "CONCEIÇÃO" as the two encodings a bank writes it in.
struct Encoded {
    const char* name;
    // Nine characters in either encoding, but 11 bytes in UTF-8 and 9 in Windows-1252. A hex
    // escape runs on over hex digits; the O after the last one ends it.
    std::string conceicao;
};
const Encoded kEncodings[] = {{"UTF-8", "CONCEI\xC3\x87\xC3\x83O"},
                              {"Windows-1252", "CONCEI\xC7\xC3O"}};

// The demo file `name` with `text` at 1-based `first` of its line `line` (1-based), `width`
// characters of it (the demo files are ASCII, so characters are bytes there), written to `to`.
void withName(const char* name, int line, int first, int width, const std::string& text,
              const fs::path& to) {
    std::string bytes = zv::test::readFile(fs::path(ZV_SOURCE_DIR) / "db" / "demo" / name);
    size_t at = 0;
    for (int i = 1; i < line; ++i) at = bytes.find('\n', at) + 1;
    // Takes out width bytes and puts in all of text, however long. With first 44 and width 30, the
    // UTF-8 name is 7 + 11 + 14 = 32 bytes, so the rest of the line moves by two; the Windows-1252
    // one is 30 and moves nothing.
    bytes.replace(at + static_cast<size_t>(first - 1), static_cast<size_t>(width), text);
    std::ofstream(to, std::ios::binary) << bytes;
}

// A payee's name with accents moves the line's text (longer in UTF-8 than its 240 characters):
// nothing the reader keeps across lines may point into it.
TEST_F(RetornoCommand, AccentedPayeeNamesInBothEncodings) {
    const struct {
        const char* layout;
        int line;
        const char* row;  // the row's start up to its payee, then what follows the name
        const char* rest;
    } cases[] = {
        {"hsbc", 3, "1|OK||", "|399|00456||123456|7|399/00456-/123456-7|801|2500|2500|50|1|"},
        {"itau", 3, "1|OK||", "|237|01111||33333|4|237/01111-/33333-4|6001|1500,5|1500,5|0|1|"},
    };
    for (const auto& c : cases)
        for (const Encoded& e : kEncodings) {
            SCOPED_TRACE(std::string(c.layout) + " " + e.name);
            // One name for all rounds: withName truncates and rewrites the file each time.
            const fs::path file = dir / "acentos.ret";
            // "FILIAL " + "CONCEIÇÃO", padded to the name's 30 characters.
            withName((std::string("retorno_") + c.layout + ".ret").c_str(), c.line, 44, 30,
                     "FILIAL " + e.conceicao + std::string(14, ' '), file);
            const Listed run = host(db + "retorno " + c.layout + " '" + file.string() + "'");
            ASSERT_EQ(run.status, 0) << run.output;
            // UTF-8 is expected whichever encoding went in, with the padding spaces trimmed, since
            // rest begins with the bar right after the name.
            const std::string row = std::string(c.row) + "FILIAL CONCEI\xC3\x87\xC3\x83O" + c.rest;
            // The leading line break ties the match to the start of a row; the column names before
            // row 1 provide it.
            EXPECT_NE(run.output.find("\n" + row), std::string::npos) << run.output;
        }
}

// NUMERO_PAGAMENTO|VALOR_DOCUMENTO|VALOR_PAGAMENTO|SITUACAO of each row of `retorno`'s output.
std::vector<std::string> keysAndAmounts(const std::string& output) {
    std::vector<std::string> rows;
    size_t start = output.find('\n') + 1;  // past the column names
    // Takes only lines that end in a line break.
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = output.substr(start, end - start);
        // The window's state follows the last row and is not a row itself.
        if (line.rfind("Label8:", 0) == 0) break;
        std::vector<std::string> cells;
        // Keeps empty cells, so positions hold: "a||b" gives "a", "" and "b". The last cell has no
        // bar after it and takes the rest of the line.
        for (size_t a = 0, b;; a = b + 1) {
            b = line.find('|', a);
            cells.push_back(line.substr(a, b == std::string::npos ? b : b - a));
            if (b == std::string::npos) break;
        }
        // at() throws on a row with fewer than 13 cells instead of reading past the end. The first
        // hsbc row becomes "801|2500|2500|OK".
        rows.push_back(cells.at(10) + "|" + cells.at(11) + "|" + cells.at(12) + "|" + cells.at(1));
    }
    return rows;
}

TEST_F(RetornoCommand, EveryReaderHasADemoFile) {
    // The demo batches' remittances as their banks answer them, every item paid. Itaú's: the GPS,
    // GARE and IPVA with their payment and total amounts, a PIX by QR code back as its segments A
    // and J.
    struct Case {
        const char* layout;
        // In output order, not sorted by key: 6009 comes second. Key 6008 stands twice because
        // both of its segments get a row, though the summary counts the item once.
        std::vector<std::string> rows;  // empty: only read without an error
    } cases[] = {
        {"itau",
         {"6001|1500,5|1500,5|OK", "6009|250|250|OK", "6002|210|210|OK", "6003|300|296,5|OK",
          "6004|400|390|OK", "6005|520|520|OK", "6006|1001|1001|OK", "6007|75,25|75,25|OK",
          "6008|120|120|OK", "6008|120|120|OK"}},
        {"brasil", {}},
        {"santander", {}},
        {"real", {}},
        {"cnab240", {}},
        {"bradescocnab240", {}},
        {"hsbc", {}},
        {"bradesco", {}},
        {"unibanco", {}},
        {"safra", {}},
    };
    for (const Case& c : cases) {
        const std::string file = std::string("retorno_") + c.layout + ".ret";
        const Listed run = host(db + "retorno " + c.layout + " " + demoFile(file.c_str()));
        ASSERT_EQ(run.status, 0) << c.layout << "\n" << run.output;
        const auto rows = keysAndAmounts(run.output);
        // Holds for every layout, so a file that is read without error but yields no row still
        // fails.
        EXPECT_FALSE(rows.empty()) << c.layout;
        if (!c.rows.empty()) {
            EXPECT_EQ(rows, c.rows) << c.layout;
        }
    }
}

}  // namespace
