#pragma once
// Where the library's text-mode jobs and spool files go, as the installation's settings file
// says (section [impressao]):
//
//     pasta = /var/spool/zorvafin      every job kept in a spool folder (text dump and PDF)
//     comando = lp -d "Matricial 1" -o raw   a print command, run with the job's file as its last
//     argument
//     tempo_limite = 120               seconds the command may take before it is killed and the
//                                      job fails (default 120)
//
// A folder wins over a command; with neither, the spool folder the host program chose (the
// platform's defaultSpoolFolder), else the platform's default print command.

#include <memory>
#include <string>
#include <vector>

namespace zv {

class TPrintSink;

// The words of a command line: split at blanks, a double-quoted stretch kept as one word (the
// quotes removed). No shell is involved. Raises EConvertError on an unclosed quote.
std::vector<std::string> PalavrasComando(const std::string& linha);

// A new sink from the settings file, read at every call. Raises EConvertError naming the entry for
// a time-out that is not a whole number of seconds from 1 to 86400.
std::unique_ptr<TPrintSink> SinkImpressaoConfigurado();

}  // namespace zv
