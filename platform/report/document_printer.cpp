/*
 * Prints a document either as a PDF job in the spool folder or by rendering a temporary PDF for an
 * external command. The command and the flag that one was chosen are shared by the whole process,
 * so a command has to be set before the first print it should serve.
 */
#include "platform/report/document_printer.h"

#include "platform/report/document.h"
#include "platform/report/print_sink.h"
#include "platform/report/renderer.h"

namespace zv {

namespace {
std::vector<std::string>& command() {
    static std::vector<std::string> c{"lp"};
    return c;
}
// Kept apart from the command itself, so that setting {"lp"} explicitly still counts as a choice
// and bypasses the spool folder.
bool& commandChosen() {
    static bool chosen = false;
    return chosen;
}
}  // namespace

void setDocumentPrintCommand(std::vector<std::string> c) {
    command() = std::move(c);
    commandChosen() = true;
}
const std::vector<std::string>& documentPrintCommand() {
    return command();
}

std::string printDocument(const Document& doc, const TDocumentPrintJob& job) {
    // No printer named anywhere: the job goes to the spool folder, as the text printer's do.
    if (!commandChosen() && !defaultSpoolFolder().empty())
        return TSpoolFolderSink(defaultSpoolFolder()).printDocument(doc, job.Title);
    // Has to outlive runPrintCommand, which hands over only the path and waits for the command to
    // end.
    TTempPrintFile file("zorvafin-report-", ".pdf");
    renderPdf(doc, file.path());
    std::vector<std::string> args = command();
    if (!job.PrinterName.empty()) args.insert(args.end(), {"-d", job.PrinterName});
    if (job.Copies > 1) args.insert(args.end(), {"-n", std::to_string(job.Copies)});
    // A last page below the first prints one page: from 3 to 0 becomes "3-3".
    if (job.FromPage > 0) {
        args.insert(
            args.end(),
            {"-P", std::to_string(job.FromPage) + "-" +
                       std::to_string(job.ToPage >= job.FromPage ? job.ToPage : job.FromPage)});
    }
    runPrintCommand(args, file.path());
    return {};
}

}  // namespace zv
