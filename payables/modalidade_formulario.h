#pragma once
// The form description of the payment modality window and the builder that makes its controls:
// each control's name, class, parent, caption, items, values, data source and field. The window
// is refused at creation when the description names an unknown class or parent, binds a field
// that the modality query does not give, or lacks a control the window's rules use.

#include <map>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

extern const char* const kFormularioModalidade;

struct TControleDescrito {
    std::string nome, classe, pai, legenda;
    std::vector<std::string> itens, valores;
    char fonte = 0;  // 'M' modality row, 'T' title, 'G' bar-code field grid
    std::string campo;
    int linha = 0;
};

// The description as lines; a malformed line raises an error naming its line.
std::vector<TControleDescrito> leFormularioModalidade(const std::string& texto);

namespace modalidade_ui {
// A label that shows one field (read only; never takes the focus).
class TDBText : public TDBEdit {
  public:
    explicit TDBText(TComponent* AOwner = nullptr);
};
}  // namespace modalidade_ui

// A radio group whose items are enabled one by one (disabled items cannot be picked).
class TDBRadioGroupItens : public TDBRadioGroup {
  public:
    explicit TDBRadioGroupItens(TComponent* AOwner = nullptr) : TDBRadioGroup(AOwner) {}
    std::string ClassName() const override { return "TDBRadioGroup"; }
    std::vector<bool> ItemEnabled;
    bool ItemHabilitado(int i) const {
        return i < 0 || i >= static_cast<int>(ItemEnabled.size()) ||
               ItemEnabled[static_cast<std::size_t>(i)];
    }
    void HabilitaItem(int i, bool on);
    // A disabled item cannot be picked.
    void SetItemIndex(int index) override;
};

struct TFontesFormulario {
    TDataSource* modalidade = nullptr;
    TDataSource* titulo = nullptr;
    TDataSource* grid = nullptr;
    // Columns each source gives.
    std::vector<std::string> camposModalidade;
    std::vector<std::string> camposTitulo;
    std::vector<std::string> camposGrid;
};

struct TControlesConstruidos {
    std::map<std::string, TComponent*> porNome;
    int ligadosModalidade = 0;
    int ligadosTitulo = 0;
    int ligadosGrid = 0;
};

// Makes the described controls, owned by `form`, with existing components of `form` (ToolBar1)
// usable as parents.
TControlesConstruidos constroiFormulario(TWinControl& form,
                                         const std::vector<TControleDescrito>& descricao,
                                         const TFontesFormulario& fontes);

}  // namespace zv
