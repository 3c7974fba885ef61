// zorvafin-host titulo end to end through the built library: the demo database, its answers
// files, the server's clock fixed at 15/12/2026 10:00; transcripts and the printed pages are
// compared with texts written from the window's rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/demo_folder_fixture.h"
#include "tests/support/demo_scene.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using zv::test::run;

class TituloCommand : public ::testing::Test {
  protected:
    // Each test works in a folder of its own, cleared first in case an earlier run left one
    // behind. The assertion ends the test at once if the demo database cannot be prepared, since
    // the commands would then fail for unrelated reasons.
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_titulo");
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(zv::test::demoFolder(dir / "zorvafin.db"));
    }
    // Changing folder first lets the answers files and printed pages be named without a path. The
    // parentheses group whatever `args` holds, so "titulo abc; echo status=$?" prints the host's
    // own exit status, and the error output of the whole group is merged into the text returned.
    // The clock variable is set for the host command alone.
    std::string host(const std::string& args) {
        return run("cd '" + dir.string() + "' && (ZORVAFIN_DATA_SERVIDOR='2026-12-15 10:00:00' '" +
                   ZV_HOST_PATH + "' " + args + ") 2>&1");
    }
    // A demo scene as its first line runs it; it must end with exit status 0.
    std::string scene(const std::string& name) {
        // A failed status is reported with the scene's full output but does not stop the test:
        // ASSERT_TRUE cannot be used in a function that returns a value, and the checks that
        // follow may narrow the cause.
        std::string out = zv::test::runDemoScene(dir, name, ZV_HOST_PATH);
        EXPECT_TRUE(out.ends_with("status=0\n")) << name << "\n" << out;
        return out;
    }
    std::string pdf(const std::string& name) {
        return zv::test::pdfText(dir / name, zv::test::PdfLayout::Flow);
    }
    fs::path dir;
};

// The newline that ends the text does not produce an extra empty line at the end.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The answers' place ("(/path/x.answers:3)") as "(:3)", the output folder left out.
std::string normal(std::string l) {
    // The folder changes from run to run, but the answer's line number is worth comparing, so only
    // the path is dropped. Excluding parentheses inside the match keeps it within one pair.
    l = std::regex_replace(l, std::regex(R"(\([^()]*\.answers:([0-9]+)\))"), "(:$1)");
    return std::regex_replace(l, std::regex("salva em \\./"), "salva em ");
}

// Every line of the hand-written transcript appears in the output, in its order.
void expectTranscript(const std::string& output, const std::string& fixture) {
    // The wanted lines are compared as they stand; only the output goes through normal(). A
    // fixture must therefore be written in the shortened form, with "(:3)" and no "./".
    const std::string want =
        zv::test::readFile(std::string(ZV_SOURCE_DIR) + "/tests/payables/fixtures/" + fixture);
    std::vector<std::string> got = lines(output);
    // This position only moves forward. Output lines missing from the transcript are skipped, so a
    // transcript may leave lines out, but two lines in swapped order fail, and a line written
    // twice must also be printed twice.
    std::size_t at = 0;
    for (const std::string& w : lines(want)) {
        while (at < got.size() && normal(got[at]) != w) ++at;
        // ASSERT_LT leaves this helper only: the first missing line is reported, and the calling
        // test goes on with its other checks.
        ASSERT_LT(at, got.size()) << "missing, in order: " << w << "\n--- output:\n" << output;
        ++at;
    }
}

// Looks for each part anywhere in the text, in no particular order, and reports every one that is
// missing. Where order matters, expectTranscript is the one to use.
void expectAll(const std::string& text, const std::vector<std::string>& parts) {
    for (const std::string& p : parts)
        EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
}

TEST_F(TituloCommand, SearchesSortsPrintsAndIsRefusedTheReceiptAndTheInvoiceTitleDelete) {
    std::string out = scene("demo_payables_lista.answers");
    expectTranscript(out, "lista.transcript");
    expectAll(pdf("visualizacao-1.pdf"),
              {"Listagem de Títulos a Pagar", "[X] Abertos", "[ ] Liquidados", "[ ] Vencidos",
               "[ ] PagFor", "Empresa: <Todas>", "Vr. Atualizado", "Papelaria Central Ltda",
               "Total", "4.300,00", "Emissão: 15/12/2026 10:00:00", "Usuário: ZORVA"});
    // The demo's receipts are in layout C: titles never paid have none.
    EXPECT_FALSE(fs::exists(dir / "visualizacao-2.pdf"));
    // The refusal is confirmed in the database file, not just in the transcript: title 1005 must
    // still be there after the scene tried to delete it.
    EXPECT_EQ(run("sqlite3 '" + (dir / "zorvafin.db").string() +
                  "' 'SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = 1005'"),
              "1\n");
}

TEST_F(TituloCommand, LayoutCReceiptOfTheLastPaymentDay) {
    std::string out = scene("demo_payables_recibo_c.answers");
    EXPECT_NE(out.find("janela: Informe a data (F_Titulo_Pagar_DataPagamento)"), std::string::npos)
        << out;
    std::string text = pdf("visualizacao-1.pdf");
    // The page carries 10 December 2026 although the server's clock stands at the 15th, which
    // tells the payment's day from the printing day. Both copies are on the one page file.
    expectAll(text, {"1ª Via", "2ª Via", "Valor Recebido", "R$400,00", "(quatrocentos reais)",
                     "referente ao pagamento final do(s):", "Título(s):", "1003",
                     "Pagamento Bancário Nº 5502 do Banco 341", "Título No. 1003:", "Saldo",
                     "Maria das Graças Souza", "123.456.789-09", ", 10 de Dezembro de 2026"});
}

TEST_F(TituloCommand, KeyOfAnApprovedTitleInALockedCompanyOpensReadOnly) {
    // The key given on the command line makes the host type it and press the button by itself,
    // steps marked "(comando)" in the output. The answers only have to show the detail window and
    // then close it and the list, hence "fecha" twice.
    std::ofstream(dir / "fecha.answers") << "mostra\nfecha\nfecha\n";
    std::string out = host("--answers fecha.answers titulo 1004");
    expectAll(out, {"  -> digita Word_Search: 1004 (comando)", "  -> clica B_Altera (comando)",
                    "janela: Título Pagar Detalhe (F_Titulo_Pagar_Detalhe)",
                    "DBEdit15 [CODIGO_ESPECIE] = \"DUP\"", "DBEdit20 [CODIGO_EMPRESA] = \"2\""});
    // "Deseja" opens the question asked on closing with unsaved changes; its absence shows that
    // merely opening the title did not count as an edit.
    EXPECT_EQ(out.find("Deseja"), std::string::npos) << out;
}

TEST_F(TituloCommand, BadKeyIsAUsageError) {
    std::string out = host("titulo abc; echo status=$?");
    EXPECT_NE(out.find("chave de título inválida: abc"), std::string::npos) << out;
    EXPECT_NE(out.find("status=2"), std::string::npos) << out;
}

// The detail window's scenes: the database is read back with the sqlite3 client.
class TituloDetalheCommand : public TituloCommand {
  protected:
    // The query travels inside the shell's double quotes, so it may hold single-quoted SQL text
    // but no double quote, dollar sign or backquote. The client ends each row with a newline,
    // which is why the expected values end in one.
    std::string sql(const std::string& q) {
        return run("sqlite3 '" + (dir / "zorvafin.db").string() + "' \"" + q + "\"");
    }
    // The whole database as SQL text, so that comparing two dumps covers the tables' definitions
    // and each row at once.
    std::string dump() { return run("sqlite3 '" + (dir / "zorvafin.db").string() + "' .dump"); }
};

TEST_F(TituloDetalheCommand, ViewingTheApprovedTitleLeavesTheDatabaseUnchanged) {
    const std::string antes = dump();
    // The scene visits the apportionment and payment history tabs as well, so the comparison of
    // the dumps also covers whatever happens when those tabs are shown.
    std::ofstream(dir / "ver.answers")
        << "mostra\nescolhe PageControl1: Distribuição Financeira\nmostra\n"
           "escolhe PageControl1: Histórico Pagamento\nfecha\nfecha\n";
    std::string out = host("--answers ver.answers titulo 1004");
    expectAll(out, {"DBEdit7 [VALOR] = \"2500\" (desabilitado)",
                    "DBText12 [A_DISTRIBUIR] = \"0,00\"", "grade DBGrid2: 1 linha"});
    EXPECT_EQ(out.find("Deseja"), std::string::npos) << out;
    EXPECT_EQ(dump(), antes);
}

// The stored amounts follow from the rates and the title's 1,500.00: 2 percent gives the fine of
// 30, and 0.033 percent gives 0.495 a day.
TEST_F(TituloDetalheCommand, ChargesOf1001AreSaved) {
    std::string out = scene("demo_payables_encargos.answers");
    expectAll(out, {"DBEdit8 [MULTA] = \"30\"", "DBEdit12 [VALOR_JUROS] = \"0\""});
    EXPECT_EQ(sql("SELECT MULTA, MORA_DIARIA, JUROS_MULTA, JUROS_MORA, VALOR_JUROS FROM "
                  "ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1001"),
              "30|0.495|2|0.033|0\n");
    // The apportionment is untouched and still adds up.
    EXPECT_EQ(sql("SELECT SUM(VALOR) FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = 1001"),
              "1500\n");
}

TEST_F(TituloDetalheCommand, CloseAnswersCancelNoAndYes) {
    std::string out = scene("demo_payables_fechar.answers");
    expectAll(
        out, {"  -> cancel (", "demo_payables_fechar.answers:7)", "  -> no (",
              "demo_payables_fechar.answers:9)", "  -> yes (", "demo_payables_fechar.answers:14)"});
    EXPECT_EQ(sql("SELECT DESPESAS FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
                  "1001"),
              "7\n");
}

TEST_F(TituloDetalheCommand, InvoiceKeptApportionmentRefusesAnotherCommitment) {
    std::string out = scene("demo_payables_nota.answers");
    expectAll(out, {"mensagem (erro): Operação não permitida ! Para ajustar a Distribuição "
                    "Financeira de Títulos originados de Notas de Entrada, é necessário ajustar a "
                    "Distribuição Financeira da Nota!",
                    "(3102) Fretes", "(3101) Material de escritório"});
    // The inner query sorts the rows before they are joined. IFNULL matters because joining with a
    // null gives null, and GROUP_CONCAT skips nulls: the row of 3102, which has no cost object,
    // would vanish from the result instead of showing "-".
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(CODIGO_EMPENHO || ':' || IFNULL(CODIGO_OBJETO_CUSTO, '-') "
                  "|| ':' || VALOR) FROM (SELECT * FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = 1005 ORDER BY ID_CUSTO_TITULO_PAGAR)"),
              "3102:-:200,3101:10:100\n");
}

// Two rates appear on purpose. The settled amount uses the payment's own 5.30; with the 5.25 shown
// as today's rate it would be 5,250.00 and the title would not come out as expected. The grid's
// heading and row are matched whole, which also fixes the order of the columns.
TEST_F(TituloDetalheCommand, DollarTitleShowsItsForeignCurrencyPanels) {
    std::string out = scene("demo_payables_dolar.answers");
    expectAll(out, {"painel pnlFechamentoCambio \"Fechamento Câmbio\"", "painel pCotacao",
                    "painel pMoedaEstrangeira", "\"US$\"", "(TED) 5601"});
    // The summary: 1,000.00 paid in dollars at 5.30 is 5,300.00 in reais, nothing open; the rate
    // is the issue day's (01/12: 5.25).
    expectAll(
        out,
        {"painel Panel3", "\"Liquidado (US$) \"", "\"Em Aberto\"", "\"Moeda Nacional (R$) \"",
         "DBText_LiquidadoN [VALOR_LIQUIDADO_N] = \"5.300,00\"",
         "DBText41 [VALOR_LIQUIDADO1_E] = \"1.000,00\"",
         "DBText_LiquidadoE [VALOR_LIQUIDADO] = \"1.000,00\"", "DBText11 [VALOR_ABERTO] = \"0,00\"",
         "DBText42 [COTACAO_HOJE] = \"5,25\"",
         "Conc. | Data | Tipo | Moeda | Bruto | Acréscimos | Descontos | Líquido | Cotação | "
         "Banco | Agência | Conta | Situação | Documento | Observações | Usuário | "
         "Data Criação | Origem\n",
         "1:  | 11/12/2026 | 1 | US$ | 1.000,00 | 0,00 | 0,00 | 1.000,00 | 5,30 | 341 | 1234 | "
         "56789 | Aprovado | (TED) 5601 | Câmbio fechado |  |  | Pagar\n"});
    EXPECT_EQ(out.find("Deseja"), std::string::npos) << out;
}

// 1007 was settled by an invoice payment abated by return invoice 4501 from the receivables'
// side, a plain invoice payment and a payment without a bank movement.
TEST_F(TituloDetalheCommand, SettlementsOfTheAdvanceByDocumentAndOrigin) {
    std::string out = scene("demo_payables_baixas.answers");
    // The document column takes a different form for each source: the return invoice, the invoice
    // payment with its number, and empty parentheses where there is no bank movement. The last
    // column tells the receivables' side from the payables'. The newline after "3 linhas" ends the
    // match there.
    expectAll(out, {"grade DBGrid1: 3 linhas\n",
                    "1:  | 02/12/2026 | 1 |  | 100,00 | 0,00 | 0,00 | 100,00 |  | 0 | 0 | 0 | "
                    "Aprovado | (DEV-NF: 4501) | Devolução de material |  |  | Receber\n",
                    "2:  | 03/12/2026 | 1 |  | 50,00 | 0,00 | 0,00 | 50,00 |  | 341 | 0 | 0 | "
                    "Aprovado | (FAT) 7702 | Fatura de serviços |  |  | Pagar\n",
                    "3:  | 04/12/2026 | 1 | R$ | 350,00 | 0,00 | 0,00 | 350,00 |  | 0 | 0 | 0 | "
                    "Aprovado | ()  | Adiantamento |  |  | Pagar\n"});
    EXPECT_EQ(out.find("Deseja"), std::string::npos) << out;
}

// The bank is checked on the screen and again in the file, since a code that was shown but never
// saved would pass the first check alone.
TEST_F(TituloDetalheCommand, BearerBankFoundWithF3AndSaved) {
    std::string out = scene("demo_payables_banco.answers");
    expectAll(out, {"DBEdit10 [CODIGO_BANCO] = \"341\""});
    EXPECT_EQ(out.find("mensagem (erro)"), std::string::npos) << out;
    EXPECT_EQ(sql("SELECT CODIGO_BANCO FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR "
                  "= 1001"),
              "341\n");
}

// The join returns one line per apportionment row, so a single line proves both that there is
// exactly one and that it carries the title's full 250. Key 2001 is the first one given out after
// the seeds.
TEST_F(TituloDetalheCommand, NewTitleTypedApportionedAndSaved) {
    std::string out = scene("demo_payables_novo.answers");
    EXPECT_EQ(out.find("mensagem (erro)"), std::string::npos) << out;
    EXPECT_EQ(sql("SELECT T.NUMERO_TITULO || '|' || T.VALOR || '|' || T.CODIGO_FORNECEDOR || '|' "
                  "|| C.CODIGO_EMPENHO || '|' || C.CODIGO_OBJETO_CUSTO || '|' || C.VALOR FROM "
                  "ZORVA_FIN__TITULO_PAGAR T JOIN ZORVA_FIN__CUSTO_TITULO_PAGAR C ON "
                  "C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR WHERE "
                  "T.SEQUENCIAL_TITULO_PAGAR = 2001"),
              "NF.12.|250|801|3101|10|250\n");
}

// The modality tab of 1001: a credit and a boleto row per demo paying bank, PIX rows at 341, 41
// and 637, the refusals of the modality checks in their order, the rows read back.
TEST_F(TituloDetalheCommand, ModalityRowsPerDemoBankAndTheRefusals) {
    std::string out = scene("demo_payables_modalidade.answers");
    expectTranscript(out, "modalidade.transcript");
    expectAll(out, {"caixa .:: Somente Transferência Bancária ::.: Atenção !",
                    "mensagem (erro): Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!",
                    "grade DBGrid3: 29 linhas"});
    // Every item the scene picks exists in the window's lists.
    EXPECT_EQ(out.find("não tem o item"), std::string::npos) << out;
    // The pairs are listed in the order the rows were added, which is why 237:31 stands at the
    // end, away from 237:01. There are 29 of them, as in the grid: 28 * 10 = 280, and 1500 - 280 =
    // 1220 is the last one's value.
    EXPECT_EQ(
        sql("SELECT GROUP_CONCAT(CODIGO_BANCO_MODALIDADE || ':' || MODALIDADE_PAGAMENTO, ' ') "
            "FROM (SELECT * FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE "
            "SEQUENCIAL_TITULO_PAGAR = 1001 ORDER BY ID_TITULO_PAGAR_MODALIDADE)"),
        "1:01 1:31 33:01 33:31 41:01 41:31 41:45 237:01 341:01 341:31 341:45 356:01 356:31 "
        "399:01 399:31 409:01 409:31 422:CC 422:COB 637:01 637:31 637:45 745:071 745:081 "
        "748:01 748:31 756:01 756:31 237:31\n");
    // 28 rows of 10.00; the last one takes what is left of the 1,500.00.
    EXPECT_EQ(sql("SELECT SUM(VALOR) || '|' || MAX(VALOR) FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE "
                  "WHERE SEQUENCIAL_TITULO_PAGAR = 1001"),
              "1500|1220\n");
    // In this row and the next one checked, the supplier's bank is the same as the bank that pays:
    // 33 with 33, 399 with 399.
    EXPECT_EQ(sql("SELECT CODIGO_BANCO_FORNECEDOR || '/' || CONTA_CORRENTE_FORNECEDOR || '/' || "
                  "CODIGO_COMPENSACAO FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE "
                  "CODIGO_BANCO_MODALIDADE = 33 AND MODALIDADE_PAGAMENTO = '01'"),
              "33/12345/000\n");
    EXPECT_EQ(sql("SELECT CODIGO_BANCO_FORNECEDOR FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE "
                  "CODIGO_BANCO_MODALIDADE = 399 AND MODALIDADE_PAGAMENTO = '01'"),
              "399\n");
    // The key saved has 11 digits, one of the two lengths that the refusal message above allows.
    EXPECT_EQ(sql("SELECT TIPO_CHAVE || '/' || CHAVE_PIX || '/' || TIPO_CONTA FROM "
                  "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE CODIGO_BANCO_MODALIDADE = 341 AND "
                  "MODALIDADE_PAGAMENTO = '45'"),
              "03/12345678909/01\n");
    // The key type is kept per row: 02 here, 03 in the row of bank 341, both for the same title.
    EXPECT_EQ(sql("SELECT CODIGO_COMPENSACAO || '/' || TIPO_CHAVE FROM "
                  "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE CODIGO_BANCO_MODALIDADE = 41 AND "
                  "MODALIDADE_PAGAMENTO = '45'"),
              "009/02\n");
    // Nothing is left to assign.
    EXPECT_EQ(sql("SELECT VALOR_CARTEIRA FROM ZORVA_FIN__TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = 1001"),
              "0\n");
}

// Bradesco, set to its CNAB 240 layout in the bank register, pays by PIX: a key row and a QR-code
// row, each refused first.
TEST_F(TituloDetalheCommand, BradescoCnab240PixRows) {
    std::string out = scene("demo_payables_modalidade_cnab240.answers");
    expectTranscript(out, "modalidade_cnab240.transcript");
    // The two rows fill opposite columns: 45 has a key and no QR code, 47 a QR code and no key,
    // with "-" standing for null. The account type and purpose are joined without IFNULL, so a
    // null in either would drop its row from the result and fail the comparison.
    EXPECT_EQ(
        sql("SELECT GROUP_CONCAT(MODALIDADE_PAGAMENTO || '|' || IFNULL(TIPO_CHAVE, '-') || '|' "
            "|| IFNULL(CHAVE_PIX, '-') || '|' || IFNULL(PIX_QRCODE, '-') || '|' || TIPO_CONTA "
            "|| '|' || FINALIDADE_DOC || '|' || IFNULL(CODIGO_BANCO_FORNECEDOR, '-'), ' ') "
            "FROM (SELECT * FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE "
            "CODIGO_BANCO_MODALIDADE = 237 ORDER BY ID_TITULO_PAGAR_MODALIDADE)"),
        "45|02|PAGAMENTOS@PAPELARIA.COM.BR|-|01|01|- 47|-|-|QRCODE-DEMO-1001|01|01|-\n");
}

// The capture scenes on 1001: boletos of 1,500.00 cut by their banks' layouts, an INSS code, the
// supplier update, a Santander bill typed by blocks. The cut columns read back are what the layout
// rows give, worked out by hand.
class TituloCapturaCommand : public TituloDetalheCommand {
  protected:
    // The cut columns of 1001's row paid by `banco` whose bar-code type is `tipo`.
    std::string cortados(int banco, int tipo) {
        // Amounts are turned into whole cents, 1500 into 150000, so that the result does not
        // depend on how SQLite prints a real number. A "-" marks a column that was left null. No
        // matching row gives an empty text and two give two lines, so both cases fail against a
        // one-line expectation.
        return sql(
            "SELECT IFNULL(CODIGO_BANCO_FORNECEDOR, '-') || '|' || "
            "IFNULL(CAST(ROUND(VALOR_DOCUMENTO * 100) AS INTEGER), '-') || '|' || "
            "IFNULL(FATOR_VENCIMENTO, '-') || '|' || IFNULL(CODIGO_BANCO, '-') || '|' || "
            "IFNULL(CARTEIRA, '-') || '|' || IFNULL(NOSSO_NUMERO, '-') FROM "
            "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = 1001 AND "
            "CODIGO_BANCO_MODALIDADE = " +
            std::to_string(banco) + " AND ID_TIPO_CODBAR = " + std::to_string(tipo));
    }
};

TEST_F(TituloCapturaCommand, BoletosCutByTheirBanksLayoutsInssAndTheSupplier) {
    std::string out = scene("demo_payables_captura.answers");
    expectTranscript(out, "captura.transcript");
    // Each boleto: 1,500.00 at positions 10-19, due factor 9500 at 6-9.
    EXPECT_EQ(cortados(1, 902), "1|150000|9500|1|-|-\n") << out;
    // The wallet and the bank's own number are compared with their leading zeros, "09" and
    // "00012345678", which a conversion to a number on the way would lose.
    EXPECT_EQ(cortados(237, 4701), "237|150000|9500|-|09|00012345678\n") << out;
    // This row has no due factor, unlike the other three: which columns are filled depends on the
    // layout found for the bank and bar-code type.
    EXPECT_EQ(cortados(341, 901), "341|150000|-|-|-|12345678\n") << out;
    EXPECT_EQ(cortados(748, 4702), "748|150000|9500|-|-|234501234\n") << out;
    // Bradesco's branch and account of positions 20-23 and 37-43.
    EXPECT_EQ(sql("SELECT CODIGO_AGENCIA_FORNECEDOR || '/' || CONTA_CORRENTE_FORNECEDOR FROM "
                  "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE ID_TIPO_CODBAR = 4701"),
              "1234/67890\n");
    // The 4702 here is the key of an INSS parameter. The same number served above as a bar-code
    // type, which is a different column.
    EXPECT_EQ(sql("SELECT ID_PARAMETRO_PAGAMENTO_INSS FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE "
                  "WHERE CODIGO_BANCO_MODALIDADE = 748 AND MODALIDADE_PAGAMENTO = '16'"),
              "4702\n");
    // The capture also changes the supplier's own record, outside the title's tables: bank, branch
    // and account, each of the last two with its digit.
    EXPECT_EQ(sql("SELECT CODIGO_BANCO || '/' || CODIGO_AGENCIA || '/' || DIGITO_AGENCIA || '/' || "
                  "CONTA_CORRENTE_FORNECEDOR || '/' || DIGITO_CONTA_CORRENTE FROM "
                  "ZORVA_MAT__FORNECEDOR WHERE CODIGO_FORNECEDOR = 801"),
              "1/4321/0/990011/2\n");
    // The log entry must name the columns that were changed. Without an entry the text is empty,
    // the search finds nothing and the test fails.
    EXPECT_NE(sql("SELECT OBSERVACAO FROM ZORVA__LOG_ZORVA WHERE ACTION = 'ATUALIZA FORNECEDOR'")
                  .find("Fornecedor 801: codigo_banco, codigo_agencia, digito_agencia, "
                        "conta_corrente_fornecedor, digito_conta_corrente"),
              std::string::npos);
}

TEST_F(TituloCapturaCommand, SantanderBillTypedByBlocks) {
    std::string out = scene("demo_payables_captura_conta.answers");
    // The typed line is the 44-digit code split into four blocks of 11, each followed by its own
    // check digit, 48 digits in all. For the first block, 82660000015, doubling alternate digits
    // from the right and adding up the digits gives 20, so its check digit is 0. The code's
    // positions 5-15 read 00000150000, which is 1,500.00 in cents.
    expectTranscript(out, "captura_conta.transcript");
    // 8-2-6, general digit 6 (modulus 10), 1,500.00 at positions 5-15, due 2026-12-31 at 20-27.
    EXPECT_EQ(sql("SELECT CODIGO_BARRA_BOLETO || '|' || LINHA_DIGITAVEL_BOLETO || '|' || "
                  "CAST(ROUND(VALOR * 100) AS INTEGER) || '|' || "
                  "CAST(ROUND(VALOR_DOCUMENTO * 100) AS INTEGER) || '|' || "
                  "SUBSTR(DATA_VENCIMENTO_BOLETO, 1, 10) FROM "
                  "ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = 1001"),
              "82660000015000000012026123112345678901234567|"
              "826600000150000000012021612311234563789012345672|150000|150000|2026-12-31\n")
        << out;
}

}  // namespace
