#pragma once
// Opening an attached file on the workstation: the copy goes to a folder of the temporary folder
// that only the user can read, and is handed to the program the settings give its type. Types
// without a program in the settings are not opened.
//
// Settings, section [anexos]: one line per allowed type, the extension (lower case, without the
// dot) and the program, e.g. "pdf=/usr/bin/evince".

#include <functional>
#include <string>
#include <string_view>

namespace zv {

// The file name without any folder (either separator); raises when nothing is left ("", ".", "..").
std::string NomeBaseArquivo(std::string_view nome);

// The attachments' folder (temporary folder + "KORVALDE-" + user id), created with mode 0700
// when missing; raises when it exists but is not a folder of the user's alone.
std::string PastaAnexos();

// The program the settings give the file's type; raises when the type is not allowed.
std::string ProgramaDoAnexo(const std::string& nomeArquivo);

// Writes `bytes` to `nome` (its base name) in the attachments' folder, mode 0600, replacing an
// earlier copy; returns the full path. Raises with the reason when it cannot.
std::string GravaCopiaAnexo(const std::string& nome, std::string_view bytes);

// Receives the copy's bytes piece by piece.
using EscreveAnexo = std::function<void(std::string_view)>;

// As above, the bytes handed piece by piece by `conteudo` to the writer it is given. The copy
// takes its name only once complete: when `conteudo` or a write raises, nothing is left of it and
// an earlier copy stays as it was.
std::string GravaCopiaAnexo(const std::string& nome,
                            const std::function<void(const EscreveAnexo&)>& conteudo);

// Hands the copy to its program: the screen takes it when it can (the command host, tests),
// else the program runs with the file as its one argument, without a shell and without waiting.
void AbreCopiaAnexo(const std::string& programa, const std::string& caminho);

// The connection buffers of an attachment: (size in whole megabytes, rounded, + 5) × 1024.
int BufferAnexo(long long bytes);

}  // namespace zv
