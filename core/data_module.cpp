/*
 * Reads the program's settings from an INI file, sets up the shared database connection and loads
 * the grid translations. Each settingValue call reads the file again, so an edit is seen at the
 * next call, but the connection parameters keep what the TDataModule_Library constructor copied
 * into them. The constructor also hooks Database1AfterConnect, which prepares each new session
 * with its role, NLS parameters and company. SetEmpresa later changes the company on the same
 * database.
 */
#include "core/data_module.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "core/library_texts.h"
#include "platform/db/query.h"
#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/trusted_file.h"

namespace zv {

// The constructor does not assign this, so whoever creates the module must. The destructor clears
// it only if it points to the module being destroyed.
TDataModule_Library* DataModule_Library = nullptr;

namespace {

// Names are folded to upper case when stored, so lookups must fold theirs too. The section list is
// separate because the map sorts its keys and loses the file's order and spelling.
struct IniFile {
    // section (upper case) -> key (upper case) -> value
    std::map<std::string, std::map<std::string, std::string>> values;
    std::vector<std::string> sections;  // as written, in order
};

// Lines that are neither a section nor key=value are skipped without an error. Keys before the
// first section go under an empty section name, and a repeated key keeps its last value.
IniFile parseIni(std::string_view text) {
    IniFile ini;
    std::string section;
    for (std::size_t at = 0; at < text.size();) {
        // Without a final line break, find gives npos and min turns it into the text's end; the
        // next start then lies past the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string t = Trim(std::string(text.substr(at, end - at)));
        at = end + 1;
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            section = Trim(t.substr(1, t.size() - 2));
            ini.sections.push_back(section);
            continue;
        }
        auto eq = t.find('=');
        if (eq == std::string::npos) continue;
        // Splits at the first equals sign only, so "password=a=b" gives the key PASSWORD and the
        // value "a=b".
        ini.values[UpperCase(section)][UpperCase(Trim(t.substr(0, eq)))] = Trim(t.substr(eq + 1));
    }
    return ini;
}

// A password or client secret with a value: the file is then for its owner's eyes only.
bool holdsSecret(const IniFile& ini) {
    // Keys are already upper case here and only their ending counts, so "role_password" matches
    // too.
    for (const auto& [section, keys] : ini.values)
        for (const auto& [key, value] : keys)
            if (!value.empty() && (key.ends_with("PASSWORD") || key.ends_with("SECRET")))
                return true;
    return false;
}

// The settings file; `named` tells whether ZORVAFIN_CONFIG chose it.
std::string settingsPath(bool& named) {
    const char* p = std::getenv("ZORVAFIN_CONFIG");
    // An empty ZORVAFIN_CONFIG counts as not set.
    named = p != nullptr && *p != 0;
    return named ? std::string(p) : executableFolder() + "/zorvafin.ini";
}

// The most a settings file holds.
constexpr std::size_t kSettingsMaxBytes = std::size_t{1} << 20;

// The settings, read through the trusted-file open (a settings file another user owns or can
// change would run their print command as this user); nullopt when there is none to read: the
// file beside the program may be missing (the defaults hold), the one ZORVAFIN_CONFIG names must
// be there.
std::optional<IniFile> readSettings() {
    bool named = false;
    const std::string path = settingsPath(named);
    TrustedFileOptions o;
    o.what = "o arquivo de configurações";
    o.maxBytes = kSettingsMaxBytes;
    bool secret = false;
    // The content itself decides whether the file counts as secret. The assignment inside the
    // return is intended: it keeps the answer for the step after the read.
    o.secretWhen = [&secret](std::string_view bytes) {
        return secret = holdsSecret(parseIni(bytes));
    };
    try {
        IniFile ini = parseIni(readTrustedFile(path, o).bytes);
        // Its passwords are in this process from now on.
        if (secret) keepSecretsOutOfDumps();
        return ini;
    } catch (const ETrustedFileError& e) {
        // Only a missing file can lead to the defaults; every other error goes to the caller.
        if (e.error() != ENOENT) throw;
        if (!named) return std::nullopt;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::path(path).parent_path(), ec))
            throw;  // a folder on the way that is not there
        throw EFOpenError("O arquivo de configurações \"" + path +
                          "\" (ZORVAFIN_CONFIG) não existe: confira o caminho ou crie o arquivo");
    }
}

}  // namespace

// Reads the file only for the checks made on the way and drops the bytes. The limit is 4 MiB, four
// times that of the settings. `what` follows the article "o" in messages, so it must be a
// masculine noun.
void checkPrivateFile(const std::string& path, bool holdsSecret, const std::string& what) {
    TrustedFileOptions o;
    o.what = "o " + what;
    o.secret = holdsSecret;
    o.maxBytes = kSettingsMaxBytes * 4;
    try {
        readTrustedFile(path, o);
    } catch (const ETrustedFileError& e) {
        if (e.error() != ENOENT) throw;  // a missing file passes: its reader tells
    }
}

std::string executableFolder() {
    std::error_code ec;
    // This link names the running binary, so the result does not depend on the current folder; the
    // fallback "." does.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

void checkSettingsFile() {
    // The result is dropped: the call serves to raise a settings error at a moment the caller
    // chooses.
    readSettings();
}

// A missing file, section or key and an empty value all give "", so callers cannot tell them
// apart.
std::string settingValue(const std::string& section, const std::string& key) {
    const std::optional<IniFile> ini = readSettings();
    if (!ini) return {};
    auto s = ini->values.find(UpperCase(section));
    if (s == ini->values.end()) return {};
    auto k = s->second.find(UpperCase(key));
    return k == s->second.end() ? std::string() : k->second;
}

std::string SenhaPapelZorvaUser() {
    std::string senha = settingValue("database", "role_password");
    if (senha.empty())
        throw EDatabaseError("A senha do papel ZORVA_USER não está nas configurações");
    // It goes into the statement's text, so the form is checked before any connection uses it.
    bool valida = senha.size() == 29;
    // Letters and digits alone cannot end or extend the statement they are placed in. The ranges
    // are written out so that the locale has no say.
    for (char c : senha)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) valida = false;
    if (!valida)
        throw EDatabaseError(
            "A senha do papel ZORVA_USER nas configurações deve ter 29 letras maiúsculas e "
            "dígitos");
    return senha;
}

// ---- grid localizer ---------------------------------------------------------------------------

void TcxLocalizer::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFOpenError("Não é possível abrir o arquivo \"" + path +
                          "\": " + std::strerror(errno));
    IniFile ini =
        parseIni(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    Languages = ini.sections;
    texts_.clear();
    // Languages keep the file's spelling while the parsed sections are in upper case, hence the
    // fold. A section without keys still gets an empty table, which Text needs for its at().
    for (const auto& l : Languages) texts_[l] = ini.values[UpperCase(l)];
    // Fits the index chosen earlier to the new list, which may be shorter.
    SetLanguageIndex(languageIndex_);
}

void TcxLocalizer::SetLanguageIndex(int index) {
    int n = static_cast<int>(Languages.size());
    // With two languages, 5 becomes 1 and -1 becomes 0. An empty list is handled apart because
    // clamp needs an upper bound not below the lower one.
    languageIndex_ = n == 0 ? 0 : std::clamp(index, 0, n - 1);
}

std::string TcxLocalizer::Text(const std::string& name, const std::string& fallback) const {
    if (!Active || Languages.empty()) return fallback;
    const auto& table = texts_.at(Languages[static_cast<std::size_t>(languageIndex_)]);
    auto it = table.find(UpperCase(name));
    return it == table.end() ? fallback : it->second;
}

// ---- data module ------------------------------------------------------------------------------

TDataModule_Library::TDataModule_Library(TComponent* AOwner)
    : TComponent(AOwner),
      siLangDispatcher_Main(new TsiLangDispatcher(this)),
      Database1(new TDatabase("Data_Base")),
      database_(Database1) {
    SetName("DataModule_Library");
    siLangDispatcher_Main->SetName("siLangDispatcher_Main");
    siLangDispatcher_Main->LangNames = {"Portuguese", "Spanish", "English"};
    siLangDispatcher_Main->SetActiveLanguage(1);
    addLibraryTexts(*siLangDispatcher_Main);
    Database1->DriverName = "SQLITE";
    Database1->SessionName = "Default";
    Database1->LoginPrompt = false;
    // The driver settings of the original are kept for whoever reads them; the login and server
    // come from the installation's settings.
    TSQLStrings& p = Database1->Params();
    p.BeginUpdate();
    p.Add("SERVER NAME=" + settingValue("database", "server_name"));
    for (const char* line :
         {"NET PROTOCOL=TNS", "OPEN MODE=READ/WRITE", "SCHEMA CACHE SIZE=8", "LANGDRIVER=BLLT1PT0",
          "SQLQRYMODE=SERVER", "SQLPASSTHRU MODE=SHARED AUTOCOMMIT", "SCHEMA CACHE TIME=-1",
          "MAX ROWS=-1", "BATCH COUNT=200", "ENABLE SCHEMA CACHE=FALSE",
          "SCHEMA CACHE DIR=", "ENABLE BCD=FALSE", "ENABLE INTEGERS=FALSE", "LIST SYNONYMS=NONE",
          "ROWSET SIZE=20", "BLOBS TO CACHE=6144", "BLOB SIZE=8192"})
        p.Add(line);
    p.Add("USER NAME=" + settingValue("database", "user_name"));
    p.Add("PASSWORD=" + settingValue("database", "password"));
    p.Add("DEFAULT COMPANY=1");
    p.EndUpdate();
    // Hooked before this constructor opens any connection, so the first session is prepared too.
    // The lambda holds `this`, so the database must not connect once the module is gone.
    Database1->AfterConnect = [this](TDatabase& d) { Database1AfterConnect(d); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // An exception leaving a destructor would end the program, so a failed close is dropped.
    try {
        Database1->Close();
    } catch (...) {
    }
    if (DataModule_Library == this) DataModule_Library = nullptr;
}

void TDataModule_Library::DataModuleCreate() {
    loadGridTranslations(executableFolder());
}

void TDataModule_Library::loadGridTranslations(const std::string& folder) {
    std::string path = folder + "/traducaodevexpress.ini";
    // The file is optional: without it the localizer is not activated here.
    if (!std::filesystem::exists(path)) return;
    cxLocalizer.LoadFromFile(path);
    // Selects the second language in the file, or the first if there is only one. This must follow
    // the load, since an empty list would turn the index into 0.
    cxLocalizer.SetLanguageIndex(1);
    cxLocalizer.Active = true;
}

void TDataModule_Library::Database1AfterConnect(TDatabase& database) {
    // One query runs all the steps, so its text is cleared between them or the statements would
    // pile up. If a step raises, the later ones do not run and the company stays unset.
    TQuery q(database.DatabaseName());
    q.SQL().Add("SET ROLE ZORVA_USER IDENTIFIED BY " + SenhaPapelZorvaUser());
    q.ExecSQL();
    q.SQL().Clear();
    q.SQL().Add("BEGIN ZORVA.SET_NLS_PARAMETERS; END;");
    q.ExecSQL();
    q.SQL().Clear();
    q.SQL().Add("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;");
    q.ParamByName("empresa").SetAsLargeInt(defaultCompanyParameter(database.Params()));
    q.ExecSQL();
}

// The company belongs to the database session: a new connection starts again with the DEFAULT
// COMPANY parameter, so the choice must then be repeated.
void TDataModule_Library::SetEmpresa(std::int64_t empresa) {
    TQuery q(Database1->DatabaseName());
    q.SQL().Add("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;");
    q.ParamByName("empresa").SetAsLargeInt(empresa);
    q.ExecSQL();
}

int languageParameter(const TSQLStrings& params) {
    int v = 1;
    // A missing, blank or non-numeric value gives 1, whatever the failed conversion left in v.
    return TryStrToInt(Trim(params.Values("LANGUAGE")), v) ? v : 1;
}

std::int64_t defaultCompanyParameter(const TSQLStrings& params) {
    const std::string text = Trim(params.Values("DEFAULT COMPANY"));
    // A whole number, also with a zero fraction ("1.0", "1,0"); anything else names no company.
    detail::Decimal d;
    // Each attempt accepts one decimal mark: "2,0" fails with the point and passes with the comma,
    // giving 2. "2.5" keeps a fraction and gives 1, as does an empty text.
    if (!detail::parseDecimal(text, d, '.') && !detail::parseDecimal(text, d, ',')) return 1;
    if (detail::fractionLength(d) > 0) return 1;
    std::int64_t v = 0;
    // A number too large raises instead of becoming 1, which would silently select another
    // company.
    if (!detail::toScaled(d, 0, v))
        throw EConvertError("O parâmetro DEFAULT COMPANY '" + text +
                            "' excede o maior código de empresa");
    return v;
}

// Reading consumes the rows: they are deleted in the same transaction, so a later call returns
// only what was written since. A row named "*BDE*LANGUAGE" with the value 2 becomes the line
// "LANGUAGE=2".
std::string LeParametrosSessao() {
    TDatabase& db = TDatabase::byAlias("Data_Base");
    TQuery q("Data_Base");
    q.SQL().Add("select * from zorva.zorva_session where name like '*BDE*%' order by n_value");
    // Connecting runs the session statements of the AfterConnect hook, so it is done before the
    // transaction starts.
    db.ensureConnected();
    std::string text;
    db.runInTransaction([&] {
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            std::string name =
                StringReplace(q.FieldByName("name").AsString(), "*BDE*", "", rfReplaceAll);
            text += name + "=" + q.FieldByName("c_value").AsString() + "\r\n";
        }
        // The cursor is closed before the same query takes the delete statement.
        q.Close();
        q.SQL().Clear();
        q.SQL().Add("delete zorva.zorva_session where name like '*BDE*%'");
        q.ExecSQL();
    });
    return text;
}

}  // namespace zv
