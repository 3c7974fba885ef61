/*
 * Checks how values travel between a dataset and the controls bound to it, and how a grid footer
 * adds up a column. The dataset reaches the controls through a TDataSource; an edit shows the
 * current record and writes its field when it is left, and a value the field refuses keeps the
 * user in the edit. The steps queued on the HeadlessScreen run only inside ShowModal, so a script
 * is written before that call and its Do steps look at the state while the window is open. The
 * footer test needs no window and asks a table view for its text directly.
 */
#include <gtest/gtest.h>

#include "platform/db/memory_dataset.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_screen.h"
#include "tests/support/place.h"

namespace zv {
namespace {

using test::place;

// Two banks in a memory dataset, shown by data-aware controls on one window.
class DataControlsTest : public ::testing::Test {
  protected:
    // The fields must be defined before Open, and the controls are bound once the rows are in
    // place and the first is current. ABERTURA is never filled, so the date edit starts out blank.
    void SetUp() override {
        rows.addFieldDef("CODIGO", ftInteger);
        rows.addFieldDef("NOME", ftString, 30);
        rows.addFieldDef("ATIVO", ftString, 1);
        rows.addFieldDef("ABERTURA", ftDate);
        rows.Open();
        for (auto [codigo, nome] : {std::pair{1, "Brasil"}, {237, "Bradesco"}}) {
            rows.Append();
            rows.FieldByName("CODIGO").SetAsInteger(codigo);
            rows.FieldByName("NOME").SetAsString(nome);
            rows.FieldByName("ATIVO").SetAsString("S");
            rows.Post();
        }
        rows.First();
        source.SetDataSet(&rows);
        form = new TForm(nullptr);
        nome = place<TDBEdit>(form, form, "Nome");
        nome->SetDataSource(&source);
        nome->SetDataField("NOME");
        ativo = place<TDBCheckBox>(form, form, "Ativo");
        // These two values translate between the tick and the text in the column. Both rows hold
        // "S", so the box starts checked and one click has to write "N".
        ativo->ValueChecked = "S";
        ativo->ValueUnchecked = "N";
        ativo->SetDataSource(&source);
        ativo->SetDataField("ATIVO");
        abertura = place<TcxDBDateEdit>(form, form, "Abertura");
        abertura->Bind(&source, "ABERTURA");
        grid = place<TDBGrid>(form, form, "Grid");
        grid->SetDataSource(&source);
        // The form comes from a plain new, so the step that completes its creation is called here
        // by hand.
        form->AfterConstruction();
    }
    // The form goes first, while the source and dataset its controls use are still alive as
    // members. The check on Failures then catches a script step that went wrong even where the
    // test body does not look.
    void TearDown() override {
        form->Free();
        EXPECT_TRUE(screen.Failures().empty());
    }

    HeadlessScreen screen;
    TMemoryDataset rows;
    // Declared after rows and so destroyed before it: the source holds a pointer to the dataset.
    TDataSource source;
    TForm* form = nullptr;
    TDBEdit* nome = nullptr;
    TDBCheckBox* ativo = nullptr;
    TcxDBDateEdit* abertura = nullptr;
    TDBGrid* grid = nullptr;
};

// Each Do step stops between two user actions, to tell what is still only in the control from what
// has reached the field.
TEST_F(DataControlsTest, ControlsFollowTheCurrentRecordAndWriteBackOnExit) {
    screen
        .Do("shown",
            [&](TCustomForm&) {
                EXPECT_EQ(nome->Text(), "Brasil");
                EXPECT_TRUE(ativo->Checked());
                EXPECT_EQ(grid->FieldCount(), 4);
            })
        .Type("Nome", "Banco do Brasil")
        .Do("editing, not yet written",
            [&](TCustomForm&) {
                // Typing alone puts the dataset into dsEdit, but the field keeps "Brasil" until
                // the edit loses the focus.
                EXPECT_EQ(rows.State(), dsEdit);
                EXPECT_EQ(rows.FieldByName("NOME").AsString(), "Brasil");
            })
        .Type("Abertura", "02/01/2026")  // leaving the edit writes its field
        .Do("written",
            [&](TCustomForm&) {
                EXPECT_EQ(rows.FieldByName("NOME").AsString(), "Banco do Brasil");
            })
        .Click("Ativo")  // a check box writes at once
        .Focus("Grid")
        .Do("all written",
            [&](TCustomForm&) {
                EXPECT_EQ(rows.FieldByName("ATIVO").AsString(), "N");
                EXPECT_EQ(rows.FieldByName("ABERTURA").AsDateTime(), EncodeDate(2026, 1, 2));
                // Ends the edit of the first record before the next step moves to another row.
                rows.Post();
            })
        .SelectRow("Grid", 1)
        .Do("second row",
            [&](TCustomForm&) {
                // Rows count from 0, so SelectRow with 1 lands on the second bank. Its ATIVO is
                // still "S", which shows that the click changed only the first record.
                EXPECT_EQ(nome->Text(), "Bradesco");
                EXPECT_TRUE(ativo->Checked());
                EXPECT_EQ(abertura->Text(), "");
            })
        .CloseWindow();
    form->ShowModal();
    // Going back to the first record after the window has closed shows that the posted change
    // stayed in the dataset.
    rows.First();
    EXPECT_EQ(rows.FieldByName("NOME").AsString(), "Banco do Brasil");
}

TEST_F(DataControlsTest, ReadOnlyEditorsRefuseTypingAndAClosedDatasetShowsNothing) {
    // The date edit keeps its read-only flag in Properties, the plain edit on itself; both have to
    // stop the typing.
    abertura->Properties.ReadOnly = true;
    nome->ReadOnly = true;
    screen.Type("Nome", "x")
        .Type("Abertura", "01/01/2020")
        .Do("unchanged",
            [&](TCustomForm&) {
                EXPECT_EQ(nome->Text(), "Brasil");
                EXPECT_EQ(abertura->Text(), "");
                // Refused typing does not even open an edit: the dataset stays in dsBrowse, so
                // there is nothing to post or cancel.
                EXPECT_EQ(rows.State(), dsBrowse);
                // Closed while the window is still up, so the controls must drop their values at
                // once, without a new show or a move of the focus.
                rows.Close();
                EXPECT_EQ(nome->Text(), "");
                EXPECT_EQ(grid->FieldCount(), 0);
            })
        .CloseWindow();
    form->ShowModal();
}

// An edit bound to a text column takes at most its width, typed or pasted; one the window gave
// a length of its own keeps it.
TEST_F(DataControlsTest, ATextEditTakesAtMostItsColumnsWidth) {
    // This 30 is the width given to NOME in SetUp, taken over when the edit was bound.
    EXPECT_EQ(nome->MaxLength, 30);
    auto* ativoEdit = place<TDBEdit>(form, form, "AtivoTexto");
    // Set before the binding, so that binding to ATIVO, which is 1 wide, finds a length already
    // there and leaves it at 3.
    ativoEdit->MaxLength = 3;
    ativoEdit->SetDataSource(&source);
    ativoEdit->SetDataField("ATIVO");
    EXPECT_EQ(ativoEdit->MaxLength, 3);
    const std::string longo = "Banco Cooperativo do Sul de Minas";  // 33 characters
    screen.Type("Nome", longo)
        .Do("typed",
            [&](TCustomForm&) {
                EXPECT_EQ(nome->Text(), longo.substr(0, 30));
                nome->SelectAll();
                nome->SetSelText("Ação Cooperativa Crédito do Sul ltda");
                // The limit counts characters, not bytes: the 30 kept here take 33 bytes in UTF-8,
                // because ç, ã and é need two each.
                EXPECT_EQ(nome->Text(), "Ação Cooperativa Crédito do Su");
            })
        .CloseWindow();
    form->ShowModal();
}

// An amount the field refuses names the field as the window does: by the label whose
// FocusControl the edit is, else by the field's own label; the value read stays.
TEST(DataControls, ARefusedAmountIsNamedByTheEditsLabel) {
    HeadlessScreen screen;
    TMemoryDataset rows;
    rows.addFieldDef("VALOR", ftBCD, 2);
    rows.addFieldDef("JUROS", ftBCD, 2);
    rows.Open();
    rows.Append();
    rows.FieldByName("VALOR").SetAsInteger(10);
    rows.Post();
    // With 2 decimals, a precision of 15 leaves 13 digits before the comma. The largest amount is
    // thus 9.999.999.999.999,99, and the 14-digit 10000000000000 typed below is one digit too
    // long.
    for (const char* f : {"VALOR", "JUROS"}) rows.FieldByName(f).Precision = 15;
    TDataSource source;
    source.SetDataSet(&rows);
    TForm* form = new TForm(nullptr);
    auto* rotulo = place<TLabel>(form, form, "Label1");
    // The message uses this caption without the accelerator mark and the closing colon: 'Valor do
    // título'. No label points at the second edit, so its message says 'JUROS'.
    rotulo->Caption = "&Valor do título:";
    auto* valor = place<TDBEdit>(form, form, "Valor");
    valor->TabStop = true;
    rotulo->FocusControl = valor;
    auto* juros = place<TDBEdit>(form, form, "Juros");
    juros->TabStop = true;
    for (auto [edit, field] : {std::pair{valor, "VALOR"}, {juros, "JUROS"}}) {
        edit->SetDataSource(&source);
        edit->SetDataField(field);
    }
    form->AfterConstruction();
    // The amount is checked when the edit is left, so the Focus step brings up the message box and
    // the Answer must come right after it.
    screen.Type("Valor", "10,005")
        .Focus("Juros")
        .Answer(IDOK,
                "'10,005' tem mais casas decimais do que o campo 'Valor do título' guarda (2)")
        .Do("the typing kept, to be mended",
            [&](TCustomForm&) {
                EXPECT_EQ(valor->Text(), "10,005");
                // The refused text is still in the edit; selecting it lets the next Type replace
                // it instead of adding to it.
                valor->SelectAll();
            })
        .Type("Valor", "10,5")
        .Type("Juros", "10000000000000")
        .Focus("Valor")
        .Answer(IDOK,
                "'10000000000000' é grande demais para o campo 'JUROS' (máximo "
                "9.999.999.999.999,99)")
        .Do("mend", [&](TCustomForm&) { juros->SelectAll(); })
        .Type("Juros", "0,25")
        .Focus("Valor")
        .Do("only what fits taken",
            [&](TCustomForm&) {
                // Currency::parse takes a point as the decimal mark, while the edits are typed
                // with a comma.
                EXPECT_EQ(rows.FieldByName("VALOR").AsCurrency(), Currency::parse("10.5"));
                EXPECT_EQ(rows.FieldByName("JUROS").AsCurrency(), Currency::parse("0.25"));
            })
        .CloseWindow();
    form->ShowModal();
    form->Free();
    EXPECT_TRUE(screen.Failures().empty());
}

// A footer adds money up as money: through a double the cent of a 16-digit sum was lost.
TEST(GridFooter, MoneyColumnsAddUpEveryCent) {
    TMemoryDataset valores;
    valores.addFieldDef("VALOR", ftBCD);
    valores.Open();
    // The sum is 1000000000000001 cents, or 10000000000000,01. The smaller amount is just 2 cents,
    // so any rounding on the way shows in the last digits.
    for (std::int64_t centavos : {std::int64_t{999999999999999}, std::int64_t{2}}) {
        valores.Append();
        valores.FieldByName("VALOR").SetAsCurrency(Currency::fromCents(centavos));
        valores.Post();
    }
    TDataSource source;
    source.SetDataSet(&valores);
    TcxGridDBTableView view;
    view.DataController.DataSource = &source;
    // The average is half of 1000000000000001 cents, so it needs a third decimal:
    // 5000000000000,005. The two sums differ only in format: the second groups the thousands and
    // keeps the words around the number.
    const struct {
        TcxSummaryKind kind;
        const char* format;
        const char* texto;
    } casos[] = {{skSum, "", "10000000000000,01"},
                 {skSum, "Total: ,0.00", "Total: 10.000.000.000.000,01"},
                 {skMin, "", "0,02"},
                 {skAverage, "", "5000000000000,005"},
                 {skCount, "", "2"}};
    for (const auto& c : casos) {
        // Each case replaces the whole list with a single item, which is why the text is read at
        // index 0.
        view.DataController.Summary.FooterSummaryItems = {{c.kind, nullptr, "VALOR", c.format}};
        EXPECT_EQ(view.FooterText(0), c.texto) << c.format;
    }
}

}  // namespace
}  // namespace zv
