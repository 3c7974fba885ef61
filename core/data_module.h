#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/ui/component.h"
#include "platform/ui/translation.h"

namespace zv {

// The grid suite's localizer: a translation file with one [section] per language of
// "name=text" lines.
class TcxLocalizer {
  public:
    // Raises EFOpenError when the file exists but cannot be read.
    void LoadFromFile(const std::string& path);
    std::vector<std::string> Languages;
    // 0-based, clamped to the languages present.
    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int index);
    bool Active = false;
    // The text of `name` in the selected language; `fallback` when the file has none.
    std::string Text(const std::string& name, const std::string& fallback = {}) const;

  private:
    std::map<std::string, std::map<std::string, std::string>> texts_;
    int languageIndex_ = 0;
};

// The library's single data module: the connection every query runs on (alias "Data_Base"), the
// translation dispatcher and the grid localizer.
class TDataModule_Library : public TComponent {
  public:
    // Runs the creation step (the grid translations).
    explicit TDataModule_Library(TComponent* AOwner = nullptr);
    ~TDataModule_Library() override;
    void AfterConstruction() {}

    TsiLangDispatcher* siLangDispatcher_Main;
    TDatabase* const Database1;
    TcxLocalizer cxLocalizer;

    void DataModuleCreate();
    // Loads "traducaodevexpress.ini" from `folder` when it is there.
    void loadGridTranslations(const std::string& folder);
    // After a login of Database1 by itself (never after adopting a handle): the application
    // role, the session's language settings, the current company.
    void Database1AfterConnect(TDatabase& database);
    void SetEmpresa(std::int64_t empresa);

  private:
    std::unique_ptr<TDatabase> database_;
};

extern TDataModule_Library* DataModule_Library;

// Reads the host's "*BDE*" rows of zorva.zorva_session as "NAME=value" lines (CR LF ended), in
// order of N_VALUE, and deletes them, in one transaction. Their values may hold a login: they are
// never logged or shown.
std::string LeParametrosSessao();

// The parameter "LANGUAGE" of a connection's list: 1 when missing or not a number.
int languageParameter(const TSQLStrings& params);
// The parameter "DEFAULT COMPANY": 1 when missing or not a number.
std::int64_t defaultCompanyParameter(const TSQLStrings& params);

// The installation's settings file (ZORVAFIN_CONFIG, else zorvafin.ini beside the program):
// `key` of `[section]`, empty when absent. Without ZORVAFIN_CONFIG a missing file gives the
// defaults; a file ZORVAFIN_CONFIG names that is missing, or any file that cannot be read, raises
// EFOpenError.
std::string settingValue(const std::string& section, const std::string& key);
// Raises as settingValue would, reading nothing else.
void checkSettingsFile();
// The application role's password of the settings ([database] role_password): 29 upper-case
// letters and digits, the one form it has; raises EDatabaseError, without showing it, when it is
// missing or of another form. Every connection that sets the role reads it here.
std::string SenhaPapelZorvaUser();
// Raises EFOpenError naming the file and the chmod to run when users other than its owner can
// write `path`, or, when it holds a secret (a password, a private key), read it. `what` names the
// kind of file ("arquivo de chave"). A missing file passes: its reader tells.
void checkPrivateFile(const std::string& path, bool holdsSecret, const std::string& what);
// The folder of the running program, ending without a separator.
std::string executableFolder();

}  // namespace zv
