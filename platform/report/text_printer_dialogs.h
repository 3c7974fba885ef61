#pragma once
// The screen side of the text printer: its set-up dialog and its preview.

namespace zv {

class Document;
class TTextPrinter;

bool showTextPrinterSetup(TTextPrinter& printer);
void showTextPrinterPreview(TTextPrinter& printer, const Document& pages);

}  // namespace zv
