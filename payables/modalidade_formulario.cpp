/*
 * Turns the line-based description of the payment modality window into live controls.
 * leFormularioModalidade reads the text into one TControleDescrito per non-blank line, checking
 * what a line can prove by itself; constroiFormulario then walks that list once, creating,
 * placing, filling and binding each control. List order matters, because a described parent must
 * be built before its children. Both stop at the first bad entry by throwing through erro with the
 * line number.
 */
#include "payables/modalidade_formulario.h"

#include "platform/ui/db_ctrl_grid.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "forms/form_parts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// Keeps empty pieces, so "Panel1|TPanel||||||" with its seven bars gives eight fields. An empty
// string gives no pieces at all, which lets callers test for a missing list with empty().
std::vector<std::string> parte(const std::string& s, char sep) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    std::string cur;
    for (char ch : s) {
        if (ch == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}

[[noreturn]] void erro(int linha, const std::string& msg) {
    throw Exception("Descrição da janela de modalidades, linha " + std::to_string(linha) + ": " +
                    msg);
}

// Column names are compared without regard to case.
bool tem(const std::vector<std::string>& campos, const std::string& c) {
    return std::any_of(campos.begin(), campos.end(),
                       [&](const std::string& x) { return SameText(x, c); });
}

template <class T>
TControl* cria(TComponent* owner) {
    return new T(owner);
}

// Binds the control to the field when it is a T.
template <class T>
bool liga(TComponent* c, TDataSource* ds, const std::string& campo) {
    // The cast also accepts derived classes, so a TDBText binds as a TDBEdit and a
    // TDBRadioGroupItens as a TDBRadioGroup.
    auto* x = dynamic_cast<T*>(c);
    if (!x) return false;
    x->SetDataSource(ds);
    x->SetDataField(campo);
    return true;
}

}  // namespace

// Grows the flags with true first, so untouched items stay enabled: with three items and no flags
// yet, HabilitaItem(1, false) leaves true, false, true. Indexes outside the range are ignored, and
// the current selection is not changed.
void TDBRadioGroupItens::HabilitaItem(int i, bool on) {
    if (i < 0) return;
    if (ItemEnabled.size() < Items.size()) ItemEnabled.resize(Items.size(), true);
    if (i < static_cast<int>(ItemEnabled.size())) ItemEnabled[static_cast<std::size_t>(i)] = on;
}

// A disabled index is dropped silently and the old selection stays. Negative indexes count as
// enabled, so -1 still reaches the base class.
void TDBRadioGroupItens::SetItemIndex(int index) {
    if (!ItemHabilitado(index)) return;
    TDBRadioGroup::SetItemIndex(index);
}

namespace modalidade_ui {
TDBText::TDBText(TComponent* AOwner) : TDBEdit(AOwner) {
    ReadOnly = true;
    TabStop = false;
    FocusOnClick = false;
}
}  // namespace modalidade_ui

std::vector<TControleDescrito> leFormularioModalidade(const std::string& texto) {
    std::vector<TControleDescrito> out;
    std::istringstream in(texto);
    int n = 0;
    for (std::string l; std::getline(in, l);) {
        ++n;
        if (Trim(l).empty()) continue;
        std::vector<std::string> p = parte(l, '|');
        if (p.size() != 8) erro(n, "esperados 8 campos, há " + std::to_string(p.size()));
        TControleDescrito c;
        c.nome = p[0];
        c.classe = p[1];
        c.pai = p[2];
        c.legenda = p[3];
        // Pieces are not trimmed, so spaces around an item become part of it.
        c.itens = parte(p[4], ';');
        c.valores = parte(p[5], ';');
        if (p[6].size() > 1 ||
            (p[6].size() == 1 && std::string("MTG").find(p[6][0]) == std::string::npos))
            erro(n, "fonte de dados desconhecida \"" + p[6] + "\"");
        c.fonte = p[6].empty() ? 0 : p[6][0];
        c.campo = p[7];
        if (c.nome.empty()) erro(n, "controle sem nome");
        if ((c.fonte == 0) != c.campo.empty()) erro(n, c.nome + ": fonte e campo vão juntos");
        // Values may be left out, but when given they pair with the items by position, as
        // "Jurídica;Física" does with "J;F".
        if (!c.valores.empty() && c.valores.size() != c.itens.size())
            erro(n, c.nome + ": itens e valores em números diferentes");
        c.linha = n;
        out.push_back(std::move(c));
    }
    return out;
}

// The form owns each control and the returned map only points to them. An error midway does not
// undo the controls already made.
TControlesConstruidos constroiFormulario(TWinControl& form,
                                         const std::vector<TControleDescrito>& descricao,
                                         const TFontesFormulario& fontes) {
    // Plain TDBRadioGroup entries also get the TDBRadioGroupItens class, so their items can be
    // disabled one by one.
    static const std::map<std::string, std::function<TControl*(TComponent*)>> classes = {
        {"TPanel", cria<TPanel>},
        {"TLabel", cria<TLabel>},
        {"TSpeedButton", cria<TSpeedButton>},
        {"TPageControl", cria<TPageControl>},
        {"TTabSheet", cria<TTabSheet>},
        {"TEdit", cria<TEdit>},
        {"TRadioGroup", cria<TRadioGroup>},
        {"TDBEdit", cria<TDBEdit>},
        {"TDBText", cria<modalidade_ui::TDBText>},
        {"TDBMemo", cria<TDBMemo>},
        {"TDBComboBox", cria<TDBComboBox>},
        {"TDBRadioGroup", cria<TDBRadioGroupItens>},
        {"TDBRadioGroupItens", cria<TDBRadioGroupItens>},
        {"TDBCheckBox", cria<TDBCheckBox>},
        {"TDBLookupComboBox", cria<TDBLookupComboBox>},
        {"TDBCtrlGrid", cria<TDBCtrlGrid>},
        {"TDBTimeEdit", cria<TDBTimeEdit>},
    };
    TControlesConstruidos out;
    for (const TControleDescrito& d : descricao) {
        auto k = classes.find(d.classe);
        if (k == classes.end()) erro(d.linha, d.nome + ": classe desconhecida " + d.classe);
        if (out.porNome.count(d.nome) || form.FindComponent(d.nome))
            erro(d.linha, d.nome + ": nome repetido");
        TWinControl* pai = &form;
        if (!d.pai.empty()) {
            auto p = out.porNome.find(d.pai);
            TComponent* achado = p != out.porNome.end() ? p->second : form.FindComponentDeep(d.pai);
            // A name that was not found and a component that cannot hold children both end as null
            // here, and raise the same error.
            pai = dynamic_cast<TWinControl*>(achado);
            if (!pai) erro(d.linha, d.nome + ": pai desconhecido " + d.pai);
        }
        TControl* c = k->second(&form);
        c->SetName(d.nome);
        // Pages are attached through their page control instead of SetParent.
        if (auto* folha = dynamic_cast<TTabSheet*>(c)) {
            auto* pc = dynamic_cast<TPageControl*>(pai);
            if (!pc) erro(d.linha, d.nome + ": página fora de um controle de páginas");
            folha->SetPageControl(pc);
        } else {
            c->SetParent(pai);
        }
        c->Caption = d.legenda;
        if (auto* rg = dynamic_cast<TCustomRadioGroup*>(c)) rg->Items = d.itens;
        if (auto* rg = dynamic_cast<TDBRadioGroup*>(c)) rg->Values = d.valores;
        if (auto* cb = dynamic_cast<TCustomComboBox*>(c)) {
            cb->Items = d.itens;
            cb->Style = csDropDownList;
        }
        if (d.fonte) {
            // The reader lets through only M, T, G or no source, so the last branch means G.
            TDataSource* ds = d.fonte == 'M'   ? fontes.modalidade
                              : d.fonte == 'T' ? fontes.titulo
                                               : fontes.grid;
            const auto& campos = d.fonte == 'M'   ? fontes.camposModalidade
                                 : d.fonte == 'T' ? fontes.camposTitulo
                                                  : fontes.camposGrid;
            if (!tem(campos, d.campo))
                erro(d.linha, d.nome + ": o campo " + d.campo + " não existe na fonte de dados");
            // The chain stops at the first class that fits; the error is raised only when none
            // does.
            if (!liga<TDBEdit>(c, ds, d.campo) && !liga<TDBMemo>(c, ds, d.campo) &&
                !liga<TDBRadioGroup>(c, ds, d.campo) && !liga<TDBComboBox>(c, ds, d.campo) &&
                !liga<TDBCheckBox>(c, ds, d.campo) && !liga<TDBLookupComboBox>(c, ds, d.campo))
                erro(d.linha, d.nome + ": a classe " + d.classe + " não se liga a campos");
            if (auto* caixa = dynamic_cast<TDBCheckBox*>(c)) {
                caixa->ValueChecked = "1";
                caixa->ValueUnchecked = "0";
            }
            (d.fonte == 'M'   ? out.ligadosModalidade
             : d.fonte == 'T' ? out.ligadosTitulo
                              : out.ligadosGrid)++;
        }
        // Registered last, so only later lines can use this control as a parent.
        out.porNome[d.nome] = c;
    }
    return out;
}

}  // namespace zv
