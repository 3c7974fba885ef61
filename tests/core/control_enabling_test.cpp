#include "core/control_enabling.h"

#include <gtest/gtest.h>

#include "platform/db/query.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/form.h"
#include "tests/core/window_db_fixture.h"

namespace zv {
namespace {

template <class T>
T* place(TComponent* owner, TWinControl* parent) {
    auto* c = new T(owner);
    c->SetParent(parent);
    return c;
}

// A window as the record windows lay them out: a panel with several editors, a panel holding a
// single data-aware edit, loose buttons and check boxes.
struct Tree {
    TForm form;
    TPanel* Panel1 = place<TPanel>(&form, &form);
    TEdit* Edit1 = place<TEdit>(&form, Panel1);
    TMaskEdit* Mask1 = place<TMaskEdit>(&form, Panel1);
    TDBMemo* Memo1 = place<TDBMemo>(&form, Panel1);
    TcxDBDateEdit* Date1 = place<TcxDBDateEdit>(&form, Panel1);
    TcxDBMemo* CxMemo1 = place<TcxDBMemo>(&form, Panel1);
    TDBComboBox* Combo1 = place<TDBComboBox>(&form, Panel1);
    TcxDBRadioGroup* Radio1 = place<TcxDBRadioGroup>(&form, Panel1);
    TPanel* Panel2 = place<TPanel>(&form, &form);
    TDBEdit* DBEdit1 = place<TDBEdit>(&form, Panel2);
    TSpeedButton* Button1 = place<TSpeedButton>(&form, &form);
    TCheckBox* Check1 = place<TCheckBox>(&form, &form);
    TcxGrid* Grid1 = place<TcxGrid>(&form, &form);
};

TEST(HabilitaControles, EditsBecomeReadOnlyAndOtherInputsDisabledThroughEveryContainer) {
    Tree t;
    HabilitaControles(&t.form, false);
    EXPECT_TRUE(t.Edit1->Enabled);
    EXPECT_TRUE(t.Edit1->ReadOnly);
    EXPECT_TRUE(t.DBEdit1->Enabled);  // entered although its panel holds one control
    EXPECT_TRUE(t.DBEdit1->ReadOnly);
    EXPECT_FALSE(t.Mask1->Enabled);  // any other edit is disabled
    EXPECT_FALSE(t.Mask1->ReadOnly);
    EXPECT_FALSE(t.Memo1->Enabled);
    EXPECT_FALSE(t.Date1->Enabled);
    EXPECT_FALSE(t.Button1->Enabled);
    EXPECT_FALSE(t.Check1->Enabled);
    EXPECT_FALSE(t.Grid1->Enabled);
    EXPECT_TRUE(t.Combo1->Enabled);  // not one of its classes
    HabilitaControles(&t.form, true);
    EXPECT_FALSE(t.Edit1->ReadOnly);
    EXPECT_TRUE(t.Mask1->Enabled);
    EXPECT_TRUE(t.Button1->Enabled);
}

TEST(HabilitaEdicao, LockedWindowKeepsNoEditableField) {
    Tree t;
    HabilitaEdicao(&t.form, false);
    for (TCustomEdit* e : std::vector<TCustomEdit*>{t.Edit1, t.Mask1, t.Memo1, t.DBEdit1}) {
        EXPECT_TRUE(e->ReadOnly);
        EXPECT_EQ(e->Color, clMenu);
    }
    EXPECT_TRUE(t.DBEdit1->Enabled);  // read-only, never disabled
    EXPECT_FALSE(t.Edit1->TabStop);
    EXPECT_TRUE(t.Memo1->TabStop);  // memos keep their tab stop
    EXPECT_TRUE(t.Date1->Properties.ReadOnly);
    EXPECT_FALSE(t.Date1->TabStop);
    EXPECT_EQ(t.Date1->Style.Color, clMenu);
    EXPECT_TRUE(t.CxMemo1->Properties.ReadOnly);
    EXPECT_TRUE(t.CxMemo1->TabStop);
    EXPECT_TRUE(t.Combo1->ReadOnly);
    EXPECT_TRUE(t.Radio1->Properties.ReadOnly);
    EXPECT_FALSE(t.Button1->Enabled);
    EXPECT_FALSE(t.Check1->Enabled);
    EXPECT_FALSE(t.Date1->InnerEdit()->TabStop);  // inner areas are left to their editor

    HabilitaEdicao(&t.form, true);
    for (TCustomEdit* e : std::vector<TCustomEdit*>{t.Edit1, t.Mask1, t.Memo1, t.DBEdit1}) {
        EXPECT_FALSE(e->ReadOnly);
        EXPECT_TRUE(e->TabStop);
        EXPECT_EQ(e->Color, clWhite);
    }
    EXPECT_FALSE(t.Date1->Properties.ReadOnly);
    EXPECT_TRUE(t.Date1->TabStop);
    EXPECT_FALSE(t.Radio1->Properties.ReadOnly);
    EXPECT_TRUE(t.Button1->Enabled);
    EXPECT_FALSE(t.Date1->InnerEdit()->TabStop);
}

TEST(ConfiguraEdicaoControle, EditableFormEnablesAndReadOnlyFormLeavesEnabledAlone) {
    TForm form;
    auto* e = place<TEdit>(&form, &form);
    e->Enabled = false;
    ConfiguraEdicaoControle(e, false);
    EXPECT_FALSE(e->Enabled);
    ConfiguraEdicaoControle(e, true);
    EXPECT_TRUE(e->Enabled);
    auto* memo = place<TcxDBMemo>(&form, &form);
    memo->Enabled = false;
    memo->TabStop = false;
    ConfiguraEdicaoControle(static_cast<TWinControl*>(memo), true);
    EXPECT_FALSE(memo->Enabled);  // the grid-suite memo keeps its enabled state and tab stop
    EXPECT_FALSE(memo->TabStop);
    EXPECT_EQ(memo->Style.Color, clWhite);
    auto* label = place<TLabel>(&form, &form);
    ConfiguraEdicaoControle(label, false);
    EXPECT_EQ(label->Color, clBtnFace);
}

class RegistroAlteradoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        q.SQL().Add("select codigo, nome, obs from banco");
        q.SetCachedUpdates(true);
        q.Open();
    }
    test::WindowDatabase db{
        "create table banco (codigo integer, nome varchar(40), obs clob);"
        "insert into banco values (1, 'Banco', null);"};
    TQuery q;
};

TEST_F(RegistroAlteradoTest, EditStateComparesNewAndOldTexts) {
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&q));  // browsing
    q.Edit();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.FieldByName("NOME").SetAsString("Outro");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.FieldByName("NOME").SetAsString("Banco");  // set back: the texts are equal again
    EXPECT_FALSE(RegistroAlterado(&q));
    q.FieldByName("OBS").SetAsString("nota");  // a memo counts by its modified flag
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();
    q.Close();
    EXPECT_FALSE(RegistroAlterado(&q));
}

TEST_F(RegistroAlteradoTest, InsertStateCountsAnyValueAsAChange) {
    q.OnNewRecord = [](TDataSet& d) { d.FieldByName("CODIGO").SetAsInteger(0); };
    q.Insert();
    EXPECT_TRUE(RegistroAlterado(&q));  // a defaulted field is a change
    q.Cancel();
    q.OnNewRecord = nullptr;
    q.Insert();
    EXPECT_FALSE(RegistroAlterado(&q));
}

}  // namespace
}  // namespace zv
