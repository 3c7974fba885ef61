#pragma once

namespace zv {

class TControl;
class TWinControl;
class TDataSet;

// Makes a whole container editable (true) or read-only: edits become writable or read-only,
// other input controls enabled or disabled; every child container is walked too.
void HabilitaControles(TWinControl* container, bool habilita);

// Gives the editing look of ConfiguraEdicaoControle to every edit and editor below the container
// and enables or disables its buttons and check boxes. Every container is entered, so a locked
// window keeps no editable field.
void HabilitaEdicao(TWinControl* container, bool habilita);

// Read-only state, tab stop, colour and (when editable) enabled state of one control, by its
// class; a control of no editing class is left as it is.
void ConfiguraEdicaoControle(TControl* control, bool habilita);
void ConfiguraEdicaoControle(TWinControl* control, bool habilita);

// True when the current record of the query (which may be none) has unsaved changes.
bool RegistroAlterado(TDataSet* query);

}  // namespace zv
