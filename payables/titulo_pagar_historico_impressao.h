#pragma once
// The printed payment history of a payable title: its header data, one line per settlement and
// the summary of its original, updated, settled and open values.

#include <memory>
#include <string>

#include "platform/report/quick_report.h"

namespace zv {

class TF_Titulo_Pagar_Detalhe;

// Which settled lines the screen shows, and their captions.
struct LinhasLiquidado {
    bool nacional = true;
    bool estrangeira = true;
    std::string rotuloNacional = "Liquidado";
    std::string rotuloEstrangeira = "Liquidado";
};

// The report over the window's settlements (open) and the list's current title.
std::unique_ptr<TQuickRep> MontaHistoricoPagamento(TF_Titulo_Pagar_Detalhe& detalhe,
                                                   const LinhasLiquidado& linhas);

}  // namespace zv
