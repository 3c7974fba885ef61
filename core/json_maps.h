#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// The JSON type of a mapped value.
enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One map entry: a dataset column, the JSON field it fills and the field's JSON type.
class TDeDadosParaJSON {
  public:
    TDeDadosParaJSON(std::string nomeColunaDataSet, std::string nomeColunaAPI, TJSONTipoCampo tipo);

    const std::string& NomeColunaDataSet() const { return nomeColunaDataSet_; }
    const std::string& NomeColunaAPI() const { return nomeColunaAPI_; }
    TJSONTipoCampo TipoDoCampoJSON() const { return tipo_; }
    void setNomeColunaDataSet(std::string v) { nomeColunaDataSet_ = std::move(v); }
    void setNomeColunaAPI(std::string v) { nomeColunaAPI_ = std::move(v); }
    void setTipoDoCampoJSON(TJSONTipoCampo v) { tipo_ = v; }

  private:
    std::string nomeColunaDataSet_;
    std::string nomeColunaAPI_;
    TJSONTipoCampo tipo_;
};

// A list of item texts, each carrying the entry it owns.
class TListaMapa {
  public:
    int Add(std::string text, std::unique_ptr<TDeDadosParaJSON> entry);
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Strings(int index) const;
    const TDeDadosParaJSON& Objects(int index) const;
    // First item with that text (exact match), -1 when none.
    int IndexOf(std::string_view text) const;

  private:
    std::vector<std::pair<std::string, std::unique_ptr<TDeDadosParaJSON>>> items_;
};

// Built when the library loads, released when it unloads, read-only in between.
extern TListaMapa* MapaTitulo;
extern TListaMapa* MapaImpressao;
extern TListaMapa* MapaCedente;
extern TListaMapa* MapaConta;
extern TListaMapa* MapaConvenio;

// Frees the list and its entries and clears the reference; a missing list is skipped.
void LiberaListaMapa(TListaMapa*& lista);

}  // namespace zv
