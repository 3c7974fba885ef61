#pragma once
// What the payable-title detail window hands the tabs and record windows it owns (modalities,
// occurrences, attachments, cost rows): the title row and what the window does for the title.
// They reach the window only through these; a piece not handed over is not called.

#include <functional>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/ui/controls.h"

namespace zv {

struct TLigacoesTitulo {
    // The title row: the window's MainTable, which the list hands over after the tabs are made.
    std::function<TQuery&()> Titulo;
    // The title row's data source as the list shows it (null when no list opened the window).
    std::function<TDataSource*()> FonteTitulo;
    // Keeps the audit text of the title in the list that opened the window (its Log_Zorva).
    std::function<void(const std::string&)> AnotaLogLista;
    // Stores the title and leaves it in edit state (the detail window's Grava).
    std::function<void()> Grava;
    // Posts and applies the title's cached row, then edits it again, without the window's rules.
    std::function<void()> GravaCache;
    // The row as stored, read again.
    std::function<void()> RecarregaTitulo;
    // Reopens the apportionment totals (after a cost row's window closes).
    std::function<void()> ReabreTotalCusto;
    std::function<void()> Calcula_Valor_Liquido;
    // Net value and gross settled value of the title (figures of the detail window).
    std::function<Currency()> ValorLiquidoCalculado;
    std::function<Currency()> ValorBrutoBaixado;
    // Reopens the settlement list of the detail window.
    std::function<void()> ReabreBaixa;
    // The supplier code typed in the detail window.
    std::function<std::string()> CodigoFornecedor;
    // The favored-party edit and its search button, enabled only while the title has no rows.
    TControl* edtFavorecido = nullptr;
    TControl* btnFavorecido = nullptr;
};

}  // namespace zv
