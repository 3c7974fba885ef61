#pragma once
// The screen side of the text printer: its set-up dialog and its preview.

#include <string>

namespace zv {

class Document;
class TTextPrinter;

bool showTextPrinterSetup(TTextPrinter& printer);
// The job `titulo` laid out as `pages`.
void showTextPrinterPreview(const std::string& titulo, const Document& pages);

}  // namespace zv
