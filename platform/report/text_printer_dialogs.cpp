/*
 * Stands between the text printer and the screen, so the printer's own code needs no dialog or
 * preview header.
 */
#include "platform/report/text_printer_dialogs.h"

#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"

namespace zv {

bool showTextPrinterSetup(TTextPrinter&) {
    TPrinterSetupDialog dialog(nullptr);
    return dialog.Execute();
}

void showTextPrinterPreview(const std::string& titulo, const Document& pages) {
    previewDocument(pages, titulo);
}

}  // namespace zv
