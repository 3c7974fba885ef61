#pragma once
// The host's text-mode printing component, handed to the boleto and duplicata printers: page size
// in lines and columns, default font size, line spacing, and Abrir, Imp, ImpF, Novapagina, Setup
// and Fechar.

#include "platform/report/text_printer.h"

namespace zv {

class TRDprint : public TTextPrinter {
  public:
    using TTextPrinter::TTextPrinter;
    ~TRDprint() override = default;
};

}  // namespace zv
