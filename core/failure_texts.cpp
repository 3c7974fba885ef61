/*
 * Recognizes database and file-system failures by fragments of their technical text and words them
 * for the user in Portuguese. failureMessage walks the ordered list of causes(), and the first
 * cause that applies supplies a sentence whose "{}" takes either the technical text or a name cut
 * out of it by nameAfter or deniedFile. A text no cause recognizes gives nullopt, and the caller
 * may then use unknownDatabaseFailure. failureTexts hands out the same sentences in three
 * languages, so a change of wording has to be made in both tables.
 */
#include "core/failure_texts.h"

#include <cctype>
#include <string>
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
    {"o usuário não tem permissão para o arquivo {}: peça ao dono do arquivo (ou ao "
     "administrador) a permissão de leitura e gravação, ou use outro caminho, e rode de novo",
     "el usuario no tiene permiso para el archivo {}: pida al dueño del archivo (o al "
     "administrador) el permiso de lectura y escritura, o use otra ruta, y ejecute de nuevo",
     "the user has no permission to the file {}: ask the file's owner (or the administrator) "
     "for permission to read and write it, or use another path, and run again"},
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
    {"falta a tabela {} no banco de dados: crie o banco de novo com: zorvafin-host init",
     "falta la tabla {} en la base de datos: cree la base de nuevo con: zorvafin-host init",
     "the table {} is missing from the database: create the database again with: zorvafin-host "
     "init"},
    {"falta a coluna {} no banco de dados: crie o banco de novo com: zorvafin-host init",
     "falta la columna {} en la base de datos: cree la base de nuevo con: zorvafin-host init",
     "the column {} is missing from the database: create the database again with: zorvafin-host "
     "init"},
    {"há registros que se referem a este, ou ele se refere a um registro que não existe: nada foi "
     "gravado; confira os dados e grave de novo",
     "hay registros que se refieren a este, o él se refiere a un registro que no existe: no se "
     "grabó nada; revise los datos y grabe de nuevo",
     "other records refer to this one, or it refers to a record that does not exist: nothing was "
     "saved; check the data and save again"},
    {"já existe um registro com o mesmo {}: nada foi gravado; mude o valor e grave de novo",
     "ya existe un registro con el mismo {}: no se grabó nada; cambie el valor y grabe de nuevo",
     "a record with the same {} already exists: nothing was saved; change the value and save "
     "again"},
    {"falta o valor obrigatório {}: nada foi gravado; preencha-o e grave de novo",
     "falta el valor obligatorio {}: no se grabó nada; complételo y grabe de nuevo",
     "the required value {} is missing: nothing was saved; fill it in and save again"},
    {"um valor não obedece às regras do banco de dados: nada foi gravado; confira os dados e "
     "grave de novo",
     "un valor no cumple las reglas de la base de datos: no se grabó nada; revise los datos y "
     "grabe de nuevo",
     "a value breaks the database's rules: nothing was saved; check the data and save again"},
    {"erro no banco de dados: confira os dados e rode de novo, ou chame o suporte com esta "
     "mensagem: {}",
     "error en la base de datos: revise los datos y ejecute de nuevo, o llame al soporte con este "
     "mensaje: {}",
     "database error: check the data and run again, or call support with this message: {}"},
};

// The search is case-sensitive: "Permission denied" does not match "access permission denied",
// which is why causes() lists the two separately.
bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The name the engine's text gives after `sign` ("no such table: ZORVA_FIN__X", "UNIQUE
// constraint failed: ZORVA_FIN__X.COL"), as the user reads it: "zorva_fin.x", "COL".
std::string nameAfter(const std::string& technical, const char* sign, bool column) {
    // Only the first occurrence of the sign counts. An absent sign gives an empty name, which
    // failureMessage uses to pass over a cause that needs one.
    std::size_t at = technical.find(sign);
    if (at == std::string::npos) return {};
    at += std::string(sign).size();
    std::size_t end = at;
    // The name runs up to the first character that cannot belong to it. In "UNIQUE constraint
    // failed: T.A, T.B" the comma ends it at "T.A". The cast to unsigned char is required because
    // isalnum is undefined for negative values, which the bytes of accented UTF-8 letters can be
    // where char is signed.
    while (end < technical.size() &&
           (std::isalnum(static_cast<unsigned char>(technical[end])) || technical[end] == '_' ||
            technical[end] == '.' || technical[end] == '"'))
        ++end;
    std::string name = technical.substr(at, end - at);
    // Quotes are accepted by the scan and dropped here, so that "T"."COL" is read as one name,
    // T.COL, and not cut at the first quote.
    std::erase(name, '"');
    if (column) {
        // A column of a table ("T.COL", or "T.A, T.B" of which the first tells) by its own name.
        const std::size_t dot = name.rfind('.');
        // The last dot is the one that counts, so a name with a schema in front also comes down to
        // its column. The column keeps its letter case, unlike a table name.
        return dot == std::string::npos ? name : name.substr(dot + 1);
    }
    // The schema and the table are joined by a double underscore. In ZORVA_FIN__X it is found at
    // position 9 and becomes a dot, while the single underscore of ZORVA_FIN stays. Only the first
    // pair is replaced, so a later one remains part of the table's name.
    const std::size_t schema = name.find("__");
    if (schema != std::string::npos) name.replace(schema, 2, ".");
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// These four wrappers fix the sign and the kind of name, giving nameAfter the one-argument shape
// that Cause::shown calls for. Each sign ends with its colon and space, because the name is read
// from the very next character.
std::string missingTable(const std::string& t) {
    return nameAfter(t, "no such table: ", false);
}
std::string missingColumn(const std::string& t) {
    return nameAfter(t, "no such column: ", true);
}
std::string repeatedKey(const std::string& t) {
    return nameAfter(t, "UNIQUE constraint failed: ", true);
}
std::string emptyRequired(const std::string& t) {
    return nameAfter(t, "NOT NULL constraint failed: ", true);
}

// The file a refused open names: the database the platform could not open ('banco de dados
// "x.db"') or the file whose path could not be looked at ("status: Permission denied [x.db]").
std::string deniedFile(const std::string& t) {
    // Each pair is the text before the path and the character that closes it. The path is taken
    // whole up to that character, so spaces and slashes are kept, unlike in nameAfter. With
    // "status: Permission denied [x.db]" the search stops after the bracket and returns x.db.
    for (const auto& [before, after] :
         {std::pair<std::string, char>{"abrir o banco de dados \"", '"'},
          {"status: Permission denied [", ']'}}) {
        std::size_t at = t.find(before);
        if (at == std::string::npos) continue;
        at += before.size();
        const std::size_t end = t.find(after, at);
        // An unclosed or empty path does not count as found, and the next pair is tried. When
        // neither fits, the empty result makes the named permission cause give way to the general
        // one.
        if (end != std::string::npos && end > at) return t.substr(at, end - at);
    }
    return {};
}

// A failure told by the technical text it carries.
struct Cause {
    // One matching sign is enough for the cause to apply.
    std::vector<const char*> signs;
    const char* words;  // ends with " ({})", where the technical text goes
    // A message that already says what to do with this cause is left as it is.
    const char* remedySaid = nullptr;
    // The engine's words are not shown: "{}" takes the name this finds in them, if any.
    std::string (*shown)(const std::string&) = nullptr;
    // Only when `shown` finds its name.
    bool named = false;
};

// The first cause whose sign the text holds; the more particular first.
const std::vector<Cause>& causes() {
    // Order decides where signs overlap. "Permission denied" stands in two rows: the first needs a
    // file name from deniedFile, and the second takes the texts without one. "Cannot open file
    // a.db: Permission denied" has neither of the forms deniedFile knows, so it gets the general
    // permission sentence, and not the later "Cannot open file" one. The last row has empty words
    // because its sign already contains its remedySaid, so the message is returned untouched
    // before the words are used. The list is built on the first call and reused.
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
        {{"Permission denied", "Operation not permitted"},
         "o usuário não tem permissão para o arquivo {}: peça ao dono do arquivo (ou ao "
         "administrador) a permissão de leitura e gravação, ou use outro caminho, e rode de novo",
         nullptr,
         deniedFile,
         true},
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
        {{"no such table: ", "falta a tabela "},
         "falta a tabela {} no banco de dados: crie o banco de novo com: zorvafin-host init",
         "zorvafin-host init",
         missingTable},
        {{"no such column: "},
         "falta a coluna {} no banco de dados: crie o banco de novo com: zorvafin-host init",
         nullptr,
         missingColumn},
        {{"FOREIGN KEY constraint failed"},
         "há registros que se referem a este, ou ele se refere a um registro que não existe: nada "
         "foi gravado; confira os dados e grave de novo"},
        {{"UNIQUE constraint failed: ", "PRIMARY KEY constraint failed"},
         "já existe um registro com o mesmo {}: nada foi gravado; mude o valor e grave de novo",
         nullptr,
         repeatedKey},
        {{"NOT NULL constraint failed: "},
         "falta o valor obrigatório {}: nada foi gravado; preencha-o e grave de novo",
         nullptr,
         emptyRequired},
        {{"CHECK constraint failed"},
         "um valor não obedece às regras do banco de dados: nada foi gravado; confira os dados e "
         "grave de novo"},
        // The refusal of a save that would write over another user's: its own words.
        {{"o registro foi alterado ou excluído por outro usuário"}, "", "por outro usuário"},
    };
    return list;
}

}  // namespace

// Tests the causes in order and stops at the first that applies. For "UNIQUE constraint failed:
// ZORVA_FIN__X.COL" the sentence about a repeated record is chosen, repeatedKey gives COL, and the
// result begins "já existe um registro com o mesmo COL".
std::optional<std::string> failureMessage(const std::string& technical) {
    for (const Cause& cause : causes()) {
        bool found = false;
        for (const char* sign : cause.signs) found = found || contains(technical, sign);
        if (!found) continue;
        // A matching sign is not enough for a named cause: without a name the search goes on to
        // the later rows. A row that sets named must also set shown, which is called here without
        // a test.
        if (cause.named && cause.shown(technical).empty()) continue;
        // Keeps advice from being wrapped in the same advice. A message already worded here for a
        // locked database still holds "database is locked", but also "espere ele terminar", so a
        // second pass returns it unchanged.
        if (cause.remedySaid != nullptr && contains(technical, cause.remedySaid)) return technical;
        std::string words = cause.words;
        // The placeholder is looked up in the cause's own words before the technical text goes in,
        // so a "{}" inside the technical text is left as it is.
        const std::size_t place = words.rfind("{}");
        // Sentences without a placeholder, such as the foreign key one, are complete and leave the
        // technical text out.
        if (place == std::string::npos) return words;
        // Without a shown function the whole technical text fills the placeholder.
        return words.replace(place, 2, cause.shown ? cause.shown(technical) : technical);
    }
    // Lets the caller choose what comes next; TF_Erro::Translate goes on to ask the database's
    // error package.
    return std::nullopt;
}

// Builds the same sentence as the last entry of kTexts, with the technical text in place of "{}".
// failureMessage does not fall back to it by itself.
std::string unknownDatabaseFailure(const std::string& technical) {
    return "erro no banco de dados: confira os dados e rode de novo, ou chame o suporte com esta "
           "mensagem: " +
           technical;
}

// The span refers to a constant array with static lifetime, so callers may keep it.
std::span<const TranslatedText> failureTexts() {
    return kTexts;
}

}  // namespace zv
