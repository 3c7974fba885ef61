#include "core/failure_texts.h"

#include <vector>

namespace zv {

namespace {

// Portuguese, Spanish, English; "{}" is the technical text.
constexpr TranslatedText kTexts[] = {
    {"o banco de dados está bloqueado por outro programa: espere ele terminar (ou feche-o) e rode "
     "de novo ({})",
     "la base de datos está bloqueada por otro programa: espere que termine (o ciérrelo) y ejecute "
     "de nuevo ({})",
     "the database is locked by another program: wait for it to finish (or close it) and run "
     "again ({})"},
    {"o arquivo não é um banco de dados do zorvafin: confira --db ou crie um com: zorvafin-host "
     "init ({})",
     "el archivo no es una base de datos de zorvafin: revise --db o cree una con: zorvafin-host "
     "init ({})",
     "the file is not a zorvafin database: check --db or create one with: zorvafin-host init ({})"},
    {"o disco está cheio: libere espaço no disco (ou peça mais cota) e rode de novo ({})",
     "el disco está lleno: libere espacio en el disco (o pida más cuota) y ejecute de nuevo ({})",
     "the disk is full: free space on the disk (or ask for a larger quota) and run again ({})"},
    {"o arquivo chegou ao tamanho máximo que este programa pode gravar: aumente o limite (ulimit "
     "-f) ou libere cota e rode de novo ({})",
     "el archivo llegó al tamaño máximo que este programa puede grabar: aumente el límite (ulimit "
     "-f) o libere cuota y ejecute de nuevo ({})",
     "the file reached the largest size this program may write: raise the limit (ulimit -f) or "
     "free quota and run again ({})"},
    {"sem permissão de acesso ao arquivo ou à pasta: peça a permissão (ou use outro caminho) e "
     "rode de novo ({})",
     "sin permiso de acceso al archivo o a la carpeta: pida el permiso (o use otra ruta) y ejecute "
     "de nuevo ({})",
     "no permission to access the file or the folder: ask for the permission (or use another "
     "path) and run again ({})"},
    {"o caminho passa por um laço de links simbólicos: corrija os links (ou use outro caminho) e "
     "rode de novo ({})",
     "la ruta pasa por un bucle de enlaces simbólicos: corrija los enlaces (o use otra ruta) y "
     "ejecute de nuevo ({})",
     "the path runs through a loop of symbolic links: fix the links (or use another path) and run "
     "again ({})"},
    {"erro de leitura ou gravação no disco: confira o disco e rode de novo ({})",
     "error de lectura o escritura en el disco: revise el disco y ejecute de nuevo ({})",
     "the disk failed to read or write: check the disk and run again ({})"},
    {"não foi possível abrir o arquivo: confira se o caminho existe e está escrito certo e rode de "
     "novo ({})",
     "no fue posible abrir el archivo: revise que la ruta exista y esté bien escrita y ejecute de "
     "nuevo ({})",
     "the file could not be opened: check that the path exists and is written right and run "
     "again ({})"},
    {"erro no banco de dados: confira os dados e rode de novo, ou chame o suporte com esta "
     "mensagem: {}",
     "error en la base de datos: revise los datos y ejecute de nuevo, o llame al soporte con este "
     "mensaje: {}",
     "database error: check the data and run again, or call support with this message: {}"},
};

// A failure told by the technical text it carries.
struct Cause {
    std::vector<const char*> signs;
    const char* words;  // ends with " ({})", where the technical text goes
    // A message that already says what to do with this cause is left as it is.
    const char* remedySaid = nullptr;
};

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The first cause whose sign the text holds; the more particular first.
const std::vector<Cause>& causes() {
    static const std::vector<Cause> list = {
        {{"database is locked", "database is busy", "database table is locked"},
         "o banco de dados está bloqueado por outro programa: espere ele terminar (ou feche-o) e "
         "rode de novo ({})",
         "espere ele terminar"},
        {{"file is not a database"},
         "o arquivo não é um banco de dados do zorvafin: confira --db ou crie um com: "
         "zorvafin-host init ({})",
         "zorvafin-host init"},
        {{"File too large"},
         "o arquivo chegou ao tamanho máximo que este programa pode gravar: aumente o limite "
         "(ulimit -f) ou libere cota e rode de novo ({})",
         "ulimit -f"},
        {{"database or disk is full", "No space left on device", "Disk quota exceeded"},
         "o disco está cheio: libere espaço no disco (ou peça mais cota) e rode de novo ({})",
         "libere espaço"},
        {{"Permission denied", "Operation not permitted", "readonly database",
          "Read-only file system", "access permission denied"},
         "sem permissão de acesso ao arquivo ou à pasta: peça a permissão (ou use outro caminho) "
         "e rode de novo ({})",
         "peça a permissão"},
        {{"Too many levels of symbolic links"},
         "o caminho passa por um laço de links simbólicos: corrija os links (ou use outro "
         "caminho) e rode de novo ({})",
         "corrija os links"},
        {{"disk I/O error", "Input/output error", "I/O error"},
         "erro de leitura ou gravação no disco: confira o disco e rode de novo ({})",
         "confira o disco"},
        {{"unable to open database file", "Cannot open file", "Cannot create file",
          "No such file or directory", "Not a directory", "Is a directory"},
         "não foi possível abrir o arquivo: confira se o caminho existe e está escrito certo e "
         "rode de novo ({})",
         "confira se o caminho existe"},
    };
    return list;
}

}  // namespace

std::optional<std::string> failureMessage(const std::string& technical) {
    for (const Cause& cause : causes()) {
        bool found = false;
        for (const char* sign : cause.signs) found = found || contains(technical, sign);
        if (!found) continue;
        if (cause.remedySaid != nullptr && contains(technical, cause.remedySaid)) return technical;
        std::string words = cause.words;
        return words.replace(words.rfind("{}"), 2, technical);
    }
    return std::nullopt;
}

std::string unknownDatabaseFailure(const std::string& technical) {
    return "erro no banco de dados: confira os dados e rode de novo, ou chame o suporte com esta "
           "mensagem: " +
           technical;
}

std::span<const TranslatedText> failureTexts() {
    return kTexts;
}

}  // namespace zv
