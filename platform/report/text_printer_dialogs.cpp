#include "platform/report/text_printer_dialogs.h"

#include "platform/report/preview.h"
#include "platform/report/text_printer.h"
#include "platform/ui/dialogs.h"

namespace zv {

bool showTextPrinterSetup(TTextPrinter&) {
    TPrinterSetupDialog dialog(nullptr);
    return dialog.Execute();
}

void showTextPrinterPreview(TTextPrinter& printer, const Document& pages) {
    previewDocument(pages, printer.Titulo);
}

}  // namespace zv
