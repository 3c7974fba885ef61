// Receipt layouts D, E and F and the cheque request of the payable-title list, checked on real
// PDF pages by text extraction against texts written from the receipt and request rules.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_data_pagamento.h"
#include "platform/report/document_printer.h"
#include "platform/report/renderer.h"
#include "platform/report/viewer.h"
#include "tests/payables/payables_fixture.h"
#include "tests/support/pdf_text.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Owns a new directory for the files a test prints or renders and removes it with its contents
// when it goes out of scope, also after an assertion has returned early.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string name = (fs::temp_directory_path() / "zv-recibos-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer it is given, so the name must be
        // a writable string and is copied to path only after the call.
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp");
        path = name;
    }
    ~TempDir() {
        // The error_code form of remove_all reports a failure instead of throwing, because an
        // exception leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The pages of the receipt preview, as a PDF read back.
std::string receiptText(const TempDir& dir, TDocumentViewer& viewer) {
    const fs::path pdf = dir.path / "recibo.pdf";
    renderPdf(viewer.Pages(), pdf.string());
    return test::pdfText(pdf, test::PdfLayout::Folded);
}

// Counts the places where part begins. The search resumes one character after the last hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The list of every status, sorted by key: 1001, 1002, 1003, 1004, 1005.
void allTitlesByKey(HeadlessScreen& s) {
    // The tests below name titles by grid row, so they depend on this sort: row 0 is 1001, row 2
    // is 1003 and row 4 is 1005.
    s.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
    s.TitleClick("DBGrid1", "SEQUENCIAL_TITULO_PAGAR");
}

// Marks the given zero-based rows and then moves to row current, which may lie outside the marked
// ones. A row has to be current before it can be marked, hence the SelectRow ahead of each mark.
// The row list is moved into the step, which therefore owns it.
void select(HeadlessScreen& s, std::vector<int> rows, int current) {
    s.Do("select rows", [rows = std::move(rows), current](TCustomForm&) {
        TDBGrid& g = *F_Titulo_Pagar->DBGrid1;
        for (int r : rows) {
            g.SelectRow(r);
            g.SetCurrentRowSelected(true);
        }
        g.SelectRow(current);
    });
}

// Title 1001 (1,500.00, open) paid 500.00 on 14/12/2026 by TED 5601.
const char* const kPartialPayment =
    "INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
    "DATA_PAGAMENTO, VALOR_LIQUIDO, CODIGO_TIPO_BAIXA, CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, "
    "ESPECIE_MOVIMENTO, DOCUMENTO_MOVIMENTO) VALUES (9, 1001, '2026-12-14 00:00:00', 500, 1, 341, "
    "'1234', '56789', 'TED', '5601')";

// The long quittance has a comma after "recibo" where the short one ends with a full stop. The
// short text expected for layout F, full stop included, is therefore not found inside this one,
// and the two forms can be told apart.
const char* const kFullQuittance =
    "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação";

// E and F show the amount paid (500.00) and spell that amount, not the title's 1,500.00; F lists
// the payment lines and, the title being open, gives the short quittance.
TEST(TituloPagarReceipts, LayoutsEAndFShowAndSpellTheAmountPaid) {
    struct Case {
        const char* layout;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        int copies;
    } cases[] = {
        {"LAYOUT_E",
         {"Vencimento(s):", "28/12/2026", "500,00", "(quinhentos reais)", kFullQuittance},
         {"(mil e quinhentos reais)", "Através das formas de Pagamento:"},
         2},
        {"LAYOUT_F",
         {"500,00", "(quinhentos reais)", "Por ser verdade, firmo o presente recibo.",
          "Através das formas de Pagamento:", "Tipo: Pagamento Bancário", "Documento: (TED) 5601",
          "Data: 14/12/2026", "Valor : 500,00", "Data de Emissão:", "01/12/2026",
          "Inscrição Estadual", "ter recebido da empresa"},
         {"(mil e quinhentos reais)", kFullQuittance},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // A new database for each layout lets the payment be inserted again under the same ID 9
        // and leaves no setting behind from the case before.
        test::PayablesDatabase db;
        db.run(std::string("UPDATE ZORVA__CONFIG_ZORVA SET IMPRIME_RECIBO_PAGAR = '") + c.layout +
               "';" + kPartialPayment);
        TempDir dir;
        HeadlessScreen screen;
        std::string text;
        test::showList(screen, [&](HeadlessScreen& s) {
            allTitlesByKey(s);
            select(s, {0}, 0);
            s.Click("B_Recibo").Do("pages", [&](TCustomForm& preview) {
                auto* viewer = preview.Find<TDocumentViewer>("ppViewer1");
                // A failed assertion returns from this step only. The text then stays empty, so
                // the checks for expected words further down fail as well.
                ASSERT_NE(viewer, nullptr);
                text = receiptText(dir, *viewer);
            });
            s.CloseWindow();
        });
        for (const auto& p : c.present)
            EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
        for (const auto& p : c.absent)
            EXPECT_EQ(text.find(p), std::string::npos) << p << "\n" << text;
        // The declaration stands once on a copy, so counting it gives the number of copies: two
        // for E and F, against one for layout D.
        EXPECT_EQ(count(text, "DECLARO, para os devidos fins de direito"), c.copies) << text;
        EXPECT_NE(text.find("Papelaria Central Ltda"), std::string::npos) << text;
    }
}

// Layout A (any other setting, null included): one receipt per selected title, each with the
// words of its own value and its due date, without asking a date.
TEST(TituloPagarReceipts, LayoutAGivesEachSelectedTitleItsReceipt) {
    test::PayablesDatabase db;
    db.run("UPDATE ZORVA__CONFIG_ZORVA SET IMPRIME_RECIBO_PAGAR = NULL");
    TempDir dir;
    HeadlessScreen screen;
    std::string text;
    test::showList(screen, [&](HeadlessScreen& s) {
        allTitlesByKey(s);
        // Rows 0 and 4 are titles 1001 and 1005, of 1,500.00 and 300.00. Their due dates, 28 and
        // 20 December, are the dates expected beside the town.
        select(s, {0, 4}, 4);
        s.Click("B_Recibo").Do("pages", [&](TCustomForm& preview) {
            auto* viewer = preview.Find<TDocumentViewer>("ppViewer1");
            ASSERT_NE(viewer, nullptr);
            text = receiptText(dir, *viewer);
        });
        s.CloseWindow();
    });
    for (const char* p :
         {"A Importância de : (mil e quinhentos reais)", "A Importância de : (trezentos reais)",
          "Recebemos de ZORVA DEMONSTRAÇÃO LTDA",
          "Referente a:", "CAMPINAS, 28 de Dezembro de 2026", "CAMPINAS, 20 de Dezembro de 2026",
          "CNPJ/CPF:", "45.987.654/0001-12"})
        EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
    // These would be the words for the 1,000.00 of title 1003, which is in the list but was not
    // selected.
    EXPECT_EQ(text.find("(mil reais)"), std::string::npos) << text;
}

// Layout D asks the date (the title's last payment, 10/12/2026), then shows what was paid that
// day (400.00 of the 1,000.00) in one copy: the title's second payment, so "final", with every
// payment line of the day.
TEST(TituloPagarReceipts, LayoutDShowsThePaymentsOfTheDateInOneCopy) {
    test::PayablesDatabase db;
    db.run("UPDATE ZORVA__CONFIG_ZORVA SET IMPRIME_RECIBO_PAGAR = 'LAYOUT_D'");
    TempDir dir;
    HeadlessScreen screen;
    std::string text, date;
    test::showList(screen, [&](HeadlessScreen& s) {
        allTitlesByKey(s);
        select(s, {2}, 2);
        s.Click("B_Recibo");
        // The proposed date is copied while the dialog is still open, before B_OK accepts it, and
        // is compared once the window run is over.
        s.Do("date asked", [&](TCustomForm& f) {
            date = F_Titulo_Pagar_DataPagamento->data_pagamento->Text();
            (void)f;
        });
        s.Click("B_OK").Do("pages", [&](TCustomForm& preview) {
            auto* viewer = preview.Find<TDocumentViewer>("ppViewer1");
            ASSERT_NE(viewer, nullptr);
            text = receiptText(dir, *viewer);
        });
        s.CloseWindow();
    });
    EXPECT_EQ(date, "10/12/2026");
    for (const char* p :
         {"referente ao pagamento final do(s):", "400,00", "(quatrocentos reais)",
          "Através das formas de pagamento:", "Pagamento Bancário", "do Banco 341",
          "no valor de R$400,00", "Maria das Graças Souza", "Zorva Demonstração Ltda"})
        EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
    // Neither the title's full 1,000.00 nor the 600.00 left after taking off the day's 400.00 may
    // appear on this receipt.
    for (const char* p : {"(mil reais)", "600,00"})
        EXPECT_EQ(text.find(p), std::string::npos) << p << "\n" << text;
    EXPECT_EQ(count(text, "DECLARO, para os devidos fins de direito"), 1) << text;
}

// Runs cheque requests with the print command replaced, so the test can see what would reach the
// printer. The command outlives a test, so the fixture keeps the one it found and puts it back in
// the destructor. The destructor body runs before the members are destroyed, so the command stops
// naming the directory before that directory is removed.
class ChequeRequest : public ::testing::Test {
  protected:
    test::PayablesDatabase db;
    HeadlessScreen screen;
    TempDir dir;
    std::vector<std::string> command = documentPrintCommand();
    ~ChequeRequest() override { setDocumentPrintCommand(command); }

    // The print command keeps its arguments and the file it was handed.
    void printInto() {
        // With sh -c, the first word after the script becomes $0, here the directory, and the
        // words added by the print call become $1 onwards. The loop leaves the last of them, the
        // document, in "last". The words go to "args" one per line, so a printer name with a blank
        // in it stays on one line.
        setDocumentPrintCommand(
            {"/bin/sh", "-c",
             "d=\"$0\"; for a; do last=\"$a\"; done; printf '%s\\n' \"$@\" > \"$d/args\"; "
             "cp \"$last\" \"$d/pedido.pdf\"",
             dir.path.string()});
    }
    void request(HeadlessScreen& s) {
        s.Do("request", [](TCustomForm&) { F_Titulo_Pagar->b_solicitacaoClick(nullptr); });
    }
    // Reads the marked titles from the database with a query of its own, not from the open list.
    // The keys come in ascending order joined by commas, as in "1001,1003,1005", and the result is
    // empty when no title is marked.
    std::string requested() {
        TQuery q("Data_Base");
        q.SQL().SetText(
            "SELECT SEQUENCIAL_TITULO_PAGAR FROM ZORVA_FIN.TITULO_PAGAR WHERE PEDIDO_CHEQUE = 1 "
            "ORDER BY 1");
        q.Open();
        std::string out;
        for (; !q.Eof(); q.Next()) out += (out.empty() ? "" : ",") + q.Fields(0).AsString();
        return out;
    }
    // A file that does not exist gives an empty string, so a request that was not printed shows up
    // in the comparisons and not as an exception here.
    std::string file(const char* name) {
        std::ifstream in(dir.path / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Three rows selected, another current: the request for exactly those three goes to the printer
// chosen in the dialog, and only then are they marked.
TEST_F(ChequeRequest, PrintsTheSelectedTitlesOnTheChosenPrinterThenMarksThem) {
    printInto();
    test::showList(screen, [&](HeadlessScreen& s) {
        allTitlesByKey(s);
        // Row 3, title 1004, is current but not marked. Its absence from the result shows that the
        // request follows the marks and not the cursor.
        select(s, {0, 2, 4}, 3);
        request(s);
        s.AnswerPrint(true, "Financeiro 2");
    });
    EXPECT_EQ(requested(), "1001,1003,1005");
    const std::string args = file("args");
    EXPECT_NE(args.find("-d\nFinanceiro 2\n"), std::string::npos) << args;
    const std::string text = test::pdfText(dir.path / "pedido.pdf", test::PdfLayout::Folded);
    EXPECT_NE(text.find("Solicitação de Cheque"), std::string::npos) << text;
    for (const char* supplier :
         {"Papelaria Central Ltda", "Maria das Graças Souza", "Transportes Rápido Sul S.A."})
        EXPECT_NE(text.find(supplier), std::string::npos) << supplier << "\n" << text;
}

TEST_F(ChequeRequest, NothingIsMarkedWithoutARequestOnThePrinter) {
    struct Case {
        const char* name;
        bool answer;
        bool failingPrinter;
        bool selectRows;
    } cases[] = {
        {"dialog cancelled", false, false, true},
        {"printer fails", true, true, true},
        {"no row selected", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The command is set again in each case, because the one that always fails would otherwise
        // stay in force for the case after it.
        if (c.failingPrinter)
            setDocumentPrintCommand({"/bin/false"});
        else
            printInto();
        bool failed = false;
        test::showList(screen, [&](HeadlessScreen& s) {
            allTitlesByKey(s);
            if (c.selectRows) select(s, {0, 1}, 0);
            s.Do("request", [&](TCustomForm&) {
                // The exception is caught inside the step so that the window run goes on and the
                // stored marks can be read afterwards. Only the failing printer is expected to
                // raise one; a cancelled dialog and an empty selection end quietly.
                try {
                    F_Titulo_Pagar->b_solicitacaoClick(nullptr);
                } catch (const Exception&) {
                    failed = true;
                }
            });
            s.AnswerPrint(c.answer, "Financeiro 2");
        });
        EXPECT_EQ(failed, c.failingPrinter);
        // Database and directory are shared by the three cases, so a mark or a printed file left
        // by an earlier case would fail here too.
        EXPECT_EQ(requested(), "");
        EXPECT_FALSE(fs::exists(dir.path / "pedido.pdf"));
    }
}

}  // namespace
}  // namespace zv
