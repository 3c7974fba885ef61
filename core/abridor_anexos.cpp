/*
 * Copies an attachment into a temporary folder of the user and starts the configured program on
 * the copy. ProgramaDoAnexo decides by extension whether a type may be opened, GravaCopiaAnexo
 * writes the file and returns its path, and AbreCopiaAnexo takes both results. Asking for the
 * program first avoids leaving behind a copy that cannot be opened. No state is kept between
 * calls, and the folder is checked again at each write.
 */
#include "core/abridor_anexos.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/data_module.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/screen.h"

extern char** environ;

namespace zv {

// "C:\docs\nota.pdf" and "docs/nota.pdf" both give "nota.pdf", while "docs/" leaves nothing and
// raises. Trim serves the test only; the returned name keeps its blanks.
std::string NomeBaseArquivo(std::string_view nome) {
    std::size_t corte = nome.find_last_of("/\\");
    std::string base(corte == std::string_view::npos ? nome : nome.substr(corte + 1));
    if (Trim(base).empty() || base == "." || base == "..")
        throw EInOutError("Nome de arquivo inválido: \"" + std::string(nome) + "\"");
    return base;
}

std::string PastaAnexos() {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    // The error_code overload reports a bad temporary folder instead of throwing, and /tmp then
    // takes its place.
    if (ec || tmp.empty()) tmp = "/tmp";
    const std::string pasta = (tmp / ("KORVALDE-" + std::to_string(::getuid()))).string();
    try {
        makeOutputFolder(pasta, "a pasta dos anexos");
    } catch (const EOutputFileError& e) {
        throw EFCreateError(e.Message());
    }
    // lstat judges a link as itself, not as the folder it points to. The mask 077 covers the group
    // and other bits: 0700 passes, 0750 fails.
    struct stat st {};
    // A link, someone else's folder or one others can enter would expose the copies.
    if (::lstat(pasta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        throw EFCreateError("A pasta dos anexos " + pasta +
                            " não é uma pasta de acesso exclusivo do usuário");
    return pasta;
}

std::string ProgramaDoAnexo(const std::string& nomeArquivo) {
    const std::string base = NomeBaseArquivo(nomeArquivo);
    std::size_t ponto = base.rfind('.');
    // Only the part after the last dot counts: "nota.tar.GZ" looks up "gz". A name with no dot, or
    // ending in one, has no type and is refused.
    std::string tipo =
        ponto == std::string::npos ? std::string() : LowerCase(base.substr(ponto + 1));
    std::string programa = tipo.empty() ? std::string() : Trim(settingValue("anexos", tipo));
    if (programa.empty())
        throw EInOutError("O tipo do arquivo \"" + base +
                          "\" não está liberado para abertura nas configurações.");
    return programa;
}

std::string GravaCopiaAnexo(const std::string& nome, std::string_view bytes) {
    return GravaCopiaAnexo(nome, [bytes](const EscreveAnexo& escreve) { escreve(bytes); });
}

std::string GravaCopiaAnexo(const std::string& nome,
                            const std::function<void(const EscreveAnexo&)>& conteudo) {
    const std::string pasta = PastaAnexos();
    const std::string caminho = pasta + "/" + NomeBaseArquivo(nome);
    // Reads errno when called, so call it directly after the system call that failed.
    const auto falha = [&caminho](const char* etapa) {
        return EFCreateError("Não foi possível " + std::string(etapa) + " o anexo " + caminho +
                             ": " + std::strerror(errno));
    };
    // Written through the output file (0600, named only when whole): a failed copy leaves nothing
    // half written and an earlier copy stays whole until the new one is.
    OutputFileOptions opcoes;
    opcoes.what = "o anexo";
    opcoes.stagedSuffix = ".parcial-anexo";
    OutputFile copia(caminho, opcoes);
    conteudo([&](std::string_view bytes) { copia.write(bytes); });
    copia.finish();
    // The earlier copy is removed only when its name is in the way, and by then the new one is
    // complete.
    try {
        copia.publish();
    } catch (const EOutputFileError& e) {
        if (e.error() != EEXIST) throw;
        // The earlier copy of the same attachment, in the user's own folder, gives way.
        if (::unlink(caminho.c_str()) != 0) throw falha("substituir");
        copia.publish();
    }
    return caminho;
}

void AbreCopiaAnexo(const std::string& programa, const std::string& caminho) {
    if (Screen::Current().OpenDocument(programa, caminho)) return;
    std::vector<std::string> args{programa, caminho};
    // These pointers lead into args, which must stay alive and unchanged until the spawn returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // Gives the program an empty standard input, so it cannot consume this process's input.
    posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // Returns its error code instead of setting errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (rc != 0)
        throw EInOutError("Não foi possível abrir o anexo com \"" + programa +
                          "\": " + std::strerror(rc));
}

int BufferAnexo(long long bytes) {
    // Halves round up: 2,621,440 bytes are 2.5 megabytes, so 3, and (3 + 5) × 1024 = 8192. Zero
    // bytes give 5120.
    const long long megas = std::llround(static_cast<double>(bytes) / 1024.0 / 1024.0);
    return static_cast<int>((megas + 5) * 1024);
}

}  // namespace zv
