#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/component.h"

namespace zv {

class TsiLang;

// A line of a table of whole texts: Portuguese, Spanish, English ("{}" as in AddText).
struct TranslatedText {
    const char* pt;
    const char* es;
    const char* en;
};

// The translation dispatcher: the active language of every translatable window, and the string
// tables keyed by form, component and property, and by message id. Languages are numbered from
// 1 in the order of LangNames.
class TsiLangDispatcher : public TComponent {
  public:
    explicit TsiLangDispatcher(TComponent* AOwner = nullptr);
    ~TsiLangDispatcher() override;

    // The dispatcher windows follow when they name none: the last one created that still lives.
    static TsiLangDispatcher* Default();

    std::vector<std::string> LangNames{"Portuguese", "Spanish", "English"};
    int ActiveLanguage() const { return active_; }
    // Out-of-range numbers select language 1; every linked window is translated again.
    void SetActiveLanguage(int language);

    // Texts per language, in LangNames order; an empty text falls back to language 1.
    void AddString(const std::string& form, const std::string& component,
                   const std::string& property, std::vector<std::string> texts);
    void AddMessage(const std::string& form, const std::string& id, std::vector<std::string> texts);
    // Looks up a property text; false when the table has none.
    bool FindString(const std::string& form, const std::string& component,
                    const std::string& property, std::string& text) const;
    // The message in the active language (a form's own table first, then the common one with
    // form ""); `fallback` when neither has it.
    std::string Message(const std::string& form, const std::string& id,
                        const std::string& fallback = {}) const;
    // Applies the tables of one form to its components (Caption, Hint, Text).
    void TranslateComponent(TComponent& form) const;

    // Whole texts (a message, a line the program writes) found by their Portuguese form, the first
    // of `texts`. "{}" in a form stands for any text of at least one character, given back in
    // the same place, itself translated when some table knows it (a name or a number stays as it
    // is). Raises ELogicError for a form without fixed text or with two "{}" side by side, and
    // for a translation that does not hold as many "{}" as its form.
    void AddText(std::vector<std::string> texts);
    void AddTexts(std::span<const TranslatedText> texts);
    // `text` in the active language; as it is when no form fits. When several fit, the one with
    // the most fixed text.
    std::string TranslateText(const std::string& text) const;
    // `text` through the live dispatchers, the newest first: the first that has a form for it
    // translates it into its own active language.
    static std::string TranslateWithAny(const std::string& text);

  private:
    friend class TsiLang;
    struct TextForm {
        std::vector<std::string> pieces;  // the fixed text around the "{}"s
        std::size_t fixed = 0;            // their length together
        std::vector<std::string> texts;
    };
    std::string pick(const std::vector<std::string>& texts) const;
    // The best form for `text`, with what its "{}"s stand for; nullptr when none fits.
    const TextForm* findText(const std::string& text, std::vector<std::string>& holes) const;
    int active_ = 1;
    std::vector<TextForm> textForms_;
    std::map<std::string, std::vector<std::string>> strings_;
    std::map<std::string, std::vector<std::string>> messages_;
    std::vector<TsiLang*> links_;
};

// The translation component of one window (its owner): holds the window's own texts and
// translates the window at creation and at each language change of its dispatcher.
class TsiLang : public TComponent {
  public:
    explicit TsiLang(TComponent* AOwner, TsiLangDispatcher* dispatcher = nullptr);
    ~TsiLang() override;

    TsiLangDispatcher* Dispatcher() const { return dispatcher_; }
    void SetDispatcher(TsiLangDispatcher* d);
    int ActiveLanguage() const { return dispatcher_ ? dispatcher_->ActiveLanguage() : 1; }

    // `component` "" is the window itself.
    void AddProperty(const std::string& component, const std::string& property,
                     std::vector<std::string> texts);
    void AddMessage(const std::string& id, std::vector<std::string> texts);
    // The message in the active language, or in language 1 when that one is empty.
    std::string GetTextOrDefault(const std::string& id) const;
    void Translate();

  private:
    friend class TsiLangDispatcher;
    std::string formName() const;
    std::string pick(const std::vector<std::string>& texts) const;
    TsiLangDispatcher* dispatcher_ = nullptr;
    std::vector<std::pair<std::pair<std::string, std::string>, std::vector<std::string>>> props_;
    std::map<std::string, std::vector<std::string>> messages_;
};

}  // namespace zv
