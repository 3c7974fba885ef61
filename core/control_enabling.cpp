/*
 * Locks and unlocks form controls by their class, and tells whether a record has pending changes.
 * HabilitaControles and HabilitaEdicao both walk a container recursively; the first only flips
 * flags, while the second hands editors to ConfiguraEdicaoControle, which also sets their colour.
 * A control is handled by the first class test it passes, so the order of the branches matters.
 * RegistroAlterado stands apart and only reads the dataset.
 */
#include "core/control_enabling.h"

#include "platform/db/dataset.h"
#include "platform/rtl/variant.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

namespace {

template <class... T>
bool isAny(const TControl* c) {
    return (InheritsFrom<T>(c) || ...);
}

// Null and controls without a window count as childless. A true result is what makes the walkers'
// static_cast to TWinControl* valid.
bool hasChildren(TControl* c) {
    auto* w = dynamic_cast<TWinControl*>(c);
    return w && w->ControlCount() > 0;
}

// Locking leaves Enabled as it was, but unlocking sets it, so a control disabled elsewhere comes
// back too. With keepTabStop, a locked memo keeps the tab stop it had.
void plainEdit(TCustomEdit* e, bool on, bool keepTabStop) {
    if (on) {
        e->Enabled = true;
        e->ReadOnly = false;
        e->TabStop = true;
        e->Color = clWhite;
    } else {
        e->ReadOnly = true;
        if (!keepTabStop) e->TabStop = false;
        e->Color = clMenu;
    }
}

// The same rules as plainEdit, for editors that hold these flags in Properties and Style.
void cxEditor(TcxCustomEdit* e, bool on) {
    if (on) {
        e->Enabled = true;
        e->Properties.ReadOnly = false;
        e->TabStop = true;
        e->Style.Color = clWhite;
    } else {
        e->Properties.ReadOnly = true;
        e->TabStop = false;
        e->Style.Color = clMenu;
    }
}

// Works for any class with these four members, so its callers need no common base.
template <class C>
void readOnlyControl(C* c, bool on) {
    if (on) {
        c->Enabled = true;
        c->ReadOnly = false;
        c->TabStop = true;
        c->Color = clWhite;
    } else {
        c->ReadOnly = true;
        c->TabStop = false;
        c->Color = clMenu;
    }
}

}  // namespace

void HabilitaControles(TWinControl* container, bool habilita) {
    if (!container) return;
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* c = container->Controls(i);
        // A control with children is entered and then tested itself too, since it may be both a
        // container and an input.
        if (hasChildren(c)) HabilitaControles(static_cast<TWinControl*>(c), habilita);
        // Plain edits become read-only but stay enabled; other edits are disabled. The narrow test
        // must come first, or the general one would take them all.
        if (isAny<TEdit, TDBEdit>(c))
            static_cast<TCustomEdit*>(c)->ReadOnly = !habilita;
        else if (isAny<TCustomEdit>(c))
            c->Enabled = habilita;
        else if (isAny<TButton, TSpeedButton, TCustomRadioGroup, TCheckBox, TDBCheckBox,
                       TcxRadioGroup, TcxDBRadioGroup, TcxDateEdit, TcxDBDateEdit,
                       TDBLookupComboBox, TcxGrid, TcxDBCheckBox, TcxDBSpinEdit>(c))
            c->Enabled = habilita;
    }
}

void HabilitaEdicao(TWinControl* container, bool habilita) {
    if (!container) return;
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* c = container->Controls(i);
        // An editor's inner text area follows its editor.
        if (InheritsFrom<TcxCustomInnerTextEdit>(c)) continue;
        if (hasChildren(c)) HabilitaEdicao(static_cast<TWinControl*>(c), habilita);
        // Unlike the other groups, a TcxDBRadioGroup is made read-only below, not disabled.
        if (isAny<TCustomEdit>(c))
            ConfiguraEdicaoControle(c, habilita);
        else if (isAny<TButton, TSpeedButton, TCustomRadioGroup, TCheckBox, TDBCheckBox,
                       TcxRadioGroup>(c))
            c->Enabled = habilita;
        else if (auto* rg = dynamic_cast<TcxDBRadioGroup*>(c))
            rg->Properties.ReadOnly = !habilita;
        else if (isAny<TcxCustomEdit, TDBLookupComboBox, TCustomComboBox>(c))
            ConfiguraEdicaoControle(c, habilita);
    }
}

// General classes come after the special cases on purpose: were TCustomEdit tested first, it would
// take memos and clear their tab stop.
void ConfiguraEdicaoControle(TControl* c, bool habilita) {
    if (!c) return;
    if (isAny<TEdit, TDBEdit>(c)) {
        plainEdit(static_cast<TCustomEdit*>(c), habilita, false);
    } else if (auto* memo = dynamic_cast<TCustomMemo*>(c)) {
        plainEdit(memo, habilita, true);
    } else if (isAny<TcxDateEdit, TcxDBDateEdit, TcxDBCalcEdit>(c)) {
        cxEditor(static_cast<TcxCustomEdit*>(c), habilita);
    } else if (auto* lookup = dynamic_cast<TDBLookupComboBox*>(c)) {
        readOnlyControl(lookup, habilita);
    } else if (auto* date = dynamic_cast<TDBDateEdit*>(c)) {
        readOnlyControl(date, habilita);
    } else if (auto* combo = dynamic_cast<TDBComboBox*>(c)) {
        readOnlyControl(combo, habilita);
    } else if (auto* cxMemo = dynamic_cast<TcxCustomMemo*>(c)) {
        // Tab stop and Enabled are left alone in both directions.
        cxMemo->Properties.ReadOnly = !habilita;
        cxMemo->Style.Color = habilita ? clWhite : clMenu;
    } else if (auto* edit = dynamic_cast<TCustomEdit*>(c)) {
        // Mask edits, numeric edits and the like lock as a plain edit.
        plainEdit(edit, habilita, false);
    } else if (auto* editor = dynamic_cast<TcxCustomEdit*>(c)) {
        cxEditor(editor, habilita);
    } else if (auto* other = dynamic_cast<TCustomComboBox*>(c)) {
        other->Enabled = habilita;
        other->Color = habilita ? clWhite : clMenu;
    }
}

// Callers that see only the header's forward declarations cannot convert TWinControl* to
// TControl*, so they need this overload. Without the cast it would call itself endlessly.
void ConfiguraEdicaoControle(TWinControl* control, bool habilita) {
    ConfiguraEdicaoControle(static_cast<TControl*>(control), habilita);
}

bool RegistroAlterado(TDataSet* query) {
    // An empty set has no record while browsing, but does while one is being inserted, so IsEmpty
    // counts only with dsBrowse.
    if (!query || !query->Active() || (query->State() == dsBrowse && query->IsEmpty()))
        return false;
    TDataSetState state = query->State();
    for (int i = 0; i < query->FieldCount(); ++i) {
        TField& f = query->Fields(i);
        if (f.IsBlob()) {
            if (f.Modified()) return true;
        } else if (state == dsEdit) {
            // Compares values as text, so a field typed back to its old value counts as unchanged.
            if (VarToStr(f.Value()) != VarToStr(f.OldValue())) return true;
        } else if (state == dsInsert) {
            // A new record has no old values to compare, so one filled field is enough, even if a
            // default filled it.
            if (!f.IsNull()) return true;
        }
    }
    return false;
}

}  // namespace zv
