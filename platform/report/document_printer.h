#pragma once
// Printing a Document: rendered to a temporary PDF and handed to the configured print command.

#include <string>
#include <vector>

namespace zv {

class Document;

struct TDocumentPrintJob {
    std::string PrinterName;  // empty: the system's default printer
    int Copies = 1;
    int FromPage = 0;  // 0: every page
    int ToPage = 0;
    std::string Title = "documento";  // the spool file's name, when the job is spooled
};

// The command documents are printed with; the job's options and the file's path are appended
// ("-d" printer, "-n" copies, "-P" pages, then the file). Default {"lp"}.
void setDocumentPrintCommand(std::vector<std::string> command);
const std::vector<std::string>& documentPrintCommand();

// Without a command set here and with a default spool folder (print_sink.h), the document is
// written as the folder's next PDF job instead, and that file's path returned (empty when the
// command printed it). Raises EInOutError when the command fails.
std::string printDocument(const Document& doc, const TDocumentPrintJob& job = {});

}  // namespace zv
