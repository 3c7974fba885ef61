/*
 * Keeps translated texts and writes them into the properties of a form's components when the
 * language changes. A dispatcher holds strings, messages and text forms; the TsiLang objects
 * linked to it sit on forms and may carry texts of their own. Choosing a language makes the linked
 * objects translate their owners, first from the dispatcher's strings and then from their own.
 * Finished sentences take another path: they are matched against forms with holes, and the hole
 * contents are translated in turn. Live dispatchers stand in a shared list, which supplies the
 * default one and the search across dispatchers.
 */
#include "platform/ui/translation.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/controls.h"
#include "platform/ui/cx_controls.h"

namespace zv {

namespace {

std::vector<TsiLangDispatcher*>& liveDispatchers() {
    // The vector is deliberately not freed, so a dispatcher destroyed during program exit can
    // still remove itself from it.
    static auto* v = new std::vector<TsiLangDispatcher*>();
    return *v;
}

std::string upper(std::string_view s) {
    return UpperCase(s);
}

// Upper case makes lookups ignore case, and the separator keeps "ab" + "c" apart from "a" + "bc".
// Message keys leave the third part empty.
std::string key(const std::string& a, const std::string& b, const std::string& c = {}) {
    return upper(a) + '\x1f' + upper(b) + '\x1f' + upper(c);
}

// The first matching type decides which properties can be set; a property name or component type
// without a branch here is silently ignored.
void applyProperty(TComponent& c, const std::string& property, const std::string& text) {
    std::string p = upper(property);
    if (auto* ctl = dynamic_cast<TControl*>(&c)) {
        if (p == "CAPTION") ctl->Caption = text;
        if (p == "HINT") ctl->Hint = text;
        if (p == "TEXT") {
            if (auto* e = dynamic_cast<TCustomEdit*>(ctl))
                e->SetText(text);
            else if (auto* cb = dynamic_cast<TCustomComboBox*>(ctl))
                cb->SetText(text);
        }
    } else if (auto* m = dynamic_cast<TMenuItem*>(&c)) {
        if (p == "CAPTION") m->Caption = text;
        if (p == "HINT") m->Hint = text;
    } else if (auto* a = dynamic_cast<TAction*>(&c)) {
        if (p == "CAPTION") a->Caption = text;
        if (p == "HINT") a->Hint = text;
    } else if (auto* col = dynamic_cast<TcxGridDBColumn*>(&c)) {
        if (p == "CAPTION") col->Caption = text;
    }
}

constexpr std::string_view kHole = "{}";

// Returns one piece more than there are holes, empty ones included: "{} de {}" gives "", " de ",
// "". Text without a hole comes back as a single piece.
std::vector<std::string> splitAtHoles(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(kHole, start)) != std::string::npos;
         start = at + kHole.size())
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

TsiLangDispatcher::TsiLangDispatcher(TComponent* AOwner) : TComponent(AOwner) {
    liveDispatchers().push_back(this);
}

TsiLangDispatcher::~TsiLangDispatcher() {
    auto& v = liveDispatchers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Links can outlive the dispatcher; clearing their pointer keeps their destructors from
    // reaching into freed memory.
    for (TsiLang* l : links_) l->dispatcher_ = nullptr;
}

// The most recently created dispatcher still alive is the default.
TsiLangDispatcher* TsiLangDispatcher::Default() {
    auto& v = liveDispatchers();
    return v.empty() ? nullptr : v.back();
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
    // Languages count from 1, and a number outside LangNames falls back to 1.
    if (language < 1 || language > static_cast<int>(LangNames.size())) language = 1;
    active_ = language;
    // Iterates over a copy, so that links_ may change while a form is being translated.
    for (TsiLang* l : std::vector<TsiLang*>(links_)) l->Translate();
}

void TsiLangDispatcher::AddString(const std::string& form, const std::string& component,
                                  const std::string& property, std::vector<std::string> texts) {
    strings_[key(form, component, property)] = std::move(texts);
}

void TsiLangDispatcher::AddMessage(const std::string& form, const std::string& id,
                                   std::vector<std::string> texts) {
    messages_[key(form, id)] = std::move(texts);
}

// An empty or absent translation falls back to the first text. With {"Sim", "", "Yes"}, language 2
// gives "Sim" and language 3 gives "Yes".
std::string TsiLangDispatcher::pick(const std::vector<std::string>& texts) const {
    auto i = static_cast<std::size_t>(active_ - 1);
    if (i < texts.size() && !texts[i].empty()) return texts[i];
    return texts.empty() ? std::string() : texts[0];
}

bool TsiLangDispatcher::FindString(const std::string& form, const std::string& component,
                                   const std::string& property, std::string& text) const {
    auto it = strings_.find(key(form, component, property));
    if (it == strings_.end()) return false;
    text = pick(it->second);
    return true;
}

std::string TsiLangDispatcher::Message(const std::string& form, const std::string& id,
                                       const std::string& fallback) const {
    auto it = messages_.find(key(form, id));
    // A message of the form itself wins over one registered with an empty form name; the fallback
    // serves only when neither exists.
    if (it == messages_.end()) it = messages_.find(key({}, id));
    return it == messages_.end() ? fallback : pick(it->second);
}

void TsiLangDispatcher::TranslateComponent(TComponent& form) const {
    // The trailing separator keeps FORM1 from also matching the keys of FORM10.
    std::string prefix = upper(form.Name()) + '\x1f';
    for (const auto& [k, texts] : strings_) {
        if (k.compare(0, prefix.size(), prefix) != 0) continue;
        auto rest = k.substr(prefix.size());
        auto sep = rest.find('\x1f');
        std::string comp = rest.substr(0, sep);
        std::string prop = rest.substr(sep + 1);
        // An empty component part addresses the form itself; names not found on the form are
        // skipped.
        TComponent* target = comp.empty() ? &form : form.FindComponentDeep(comp);
        if (target) applyProperty(*target, prop, pick(texts));
    }
}

// The first text is the pattern that findText matches; its pieces and count of fixed bytes are
// worked out once here. "Total: {} de {}" has the pieces "Total: ", " de " and "", so fixed is 11.
void TsiLangDispatcher::AddText(std::vector<std::string> texts) {
    if (texts.empty()) throw ELogicError("AddText: no Portuguese form");
    TextForm form{splitAtHoles(texts[0]), 0, {}};
    for (std::size_t i = 0; i < form.pieces.size(); ++i) {
        // An empty middle piece would leave nothing to mark where one hole ends and the next
        // begins. The first and last pieces may be empty.
        if (i > 0 && i + 1 < form.pieces.size() && form.pieces[i].empty())
            throw ELogicError("AddText: two holes side by side in \"" + texts[0] + "\"");
        form.fixed += form.pieces[i].size();
    }
    if (form.fixed == 0)
        throw ELogicError("AddText: a form without fixed text: \"" + texts[0] + "\"");
    for (const std::string& t : texts) {
        // Equal hole counts let TranslateText index the translated pieces by hole number. Empty
        // translations pass because pick replaces them with the first text.
        if (!t.empty() && splitAtHoles(t).size() != form.pieces.size())
            throw ELogicError("AddText: \"" + t + "\" does not hold the holes of \"" + texts[0] +
                              "\"");
    }
    form.texts = std::move(texts);
    textForms_.push_back(std::move(form));
}

void TsiLangDispatcher::AddTexts(std::span<const TranslatedText> texts) {
    for (const TranslatedText& t : texts) AddText({t.pt, t.es, t.en});
}

const TsiLangDispatcher::TextForm* TsiLangDispatcher::findText(
    const std::string& text, std::vector<std::string>& holes) const {
    const TextForm* best = nullptr;
    std::vector<std::string> found;
    for (const TextForm& form : textForms_) {
        // The form with the most fixed bytes wins, being the most specific; on a tie the one added
        // earlier stays.
        if (best != nullptr && form.fixed <= best->fixed) continue;
        const std::vector<std::string>& p = form.pieces;
        const std::string& last = p.back();
        if (p.size() == 1) {
            if (text == p[0]) best = &form, holes.clear();
            continue;
        }
        // Each hole takes at least one character; the middle pieces are taken leftmost.
        if (text.size() < form.fixed + p.size() - 1 || !text.starts_with(p[0]) ||
            !text.ends_with(last))
            continue;
        // "Total: 3 de 10" against "Total: {} de {}" starts with pos 7 and end 14. The search from
        // 8 finds " de " at 8, giving the hole "3" and pos 12; the rest up to end gives "10".
        const std::size_t end = text.size() - last.size();
        std::size_t pos = p[0].size();
        found.clear();
        bool fits = true;
        for (std::size_t i = 1; i + 1 < p.size() && fits; ++i) {
            const std::size_t at = text.find(p[i], pos + 1);
            fits = at != std::string::npos && at + p[i].size() <= end;
            if (fits) {
                found.push_back(text.substr(pos, at - pos));
                pos = at + p[i].size();
            }
        }
        // The last hole must not be empty either. For a form with one hole the loop above does not
        // run, and this is the check that remains.
        if (!fits || pos >= end) continue;
        found.push_back(text.substr(pos, end - pos));
        best = &form;
        // Copied only after a full match, so a failed attempt leaves the holes of the best form so
        // far intact.
        holes = found;
    }
    return best;
}

std::string TsiLangDispatcher::TranslateText(const std::string& text) const {
    // The patterns are written in language 1, so the text already stands in it.
    if (active_ == 1) return text;
    std::vector<std::string> holes;
    const TextForm* form = findText(text, holes);
    if (form == nullptr) return text;
    std::vector<std::string> pieces = splitAtHoles(pick(form->texts));
    std::string out = pieces[0];
    // Holes may hold translatable text themselves, hence the recursion. It ends because AddText
    // demands fixed text, which makes each hole shorter than the text around it. Holes keep their
    // order in the translation.
    for (std::size_t i = 0; i < holes.size(); ++i)
        out += TranslateWithAny(holes[i]) + pieces[i + 1];
    return out;
}

// Asks the newest dispatcher first. The first one that recognises the text decides, using its own
// active language, even if that leaves the text unchanged.
std::string TsiLangDispatcher::TranslateWithAny(const std::string& text) {
    const auto& live = liveDispatchers();
    std::vector<std::string> holes;
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        if ((*it)->findText(text, holes) != nullptr) return (*it)->TranslateText(text);
    }
    return text;
}

TsiLang::TsiLang(TComponent* AOwner, TsiLangDispatcher* dispatcher) : TComponent(AOwner) {
    SetDispatcher(dispatcher ? dispatcher : TsiLangDispatcher::Default());
}

TsiLang::~TsiLang() {
    SetDispatcher(nullptr);
}

void TsiLang::SetDispatcher(TsiLangDispatcher* d) {
    // Leaving the old list before joining the new one keeps a single entry per link, also when the
    // same dispatcher is set again.
    if (dispatcher_) {
        auto& v = dispatcher_->links_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    dispatcher_ = d;
    if (dispatcher_) dispatcher_->links_.push_back(this);
}

std::string TsiLang::formName() const {
    return Owner() ? Owner()->Name() : std::string();
}

void TsiLang::AddProperty(const std::string& component, const std::string& property,
                          std::vector<std::string> texts) {
    // Entries are appended without a check for duplicates; Translate applies them in order, so the
    // last one for a property prevails.
    props_.push_back({{component, property}, std::move(texts)});
}

void TsiLang::AddMessage(const std::string& id, std::vector<std::string> texts) {
    messages_[upper(id)] = std::move(texts);
}

std::string TsiLang::pick(const std::vector<std::string>& texts) const {
    // A language number of 0 would wrap to a huge index and so end at the first text.
    auto i = static_cast<std::size_t>(ActiveLanguage() - 1);
    if (i < texts.size() && !texts[i].empty()) return texts[i];
    return texts.empty() ? std::string() : texts[0];
}

// Messages held here take precedence over the dispatcher's, which are looked up under the owner's
// name.
std::string TsiLang::GetTextOrDefault(const std::string& id) const {
    if (auto it = messages_.find(upper(id)); it != messages_.end()) return pick(it->second);
    return dispatcher_ ? dispatcher_->Message(formName(), id) : std::string();
}

void TsiLang::Translate() {
    TComponent* form = Owner();
    if (!form) return;
    // The dispatcher's strings go first so that the texts in props_ override them for the same
    // property.
    if (dispatcher_) dispatcher_->TranslateComponent(*form);
    for (const auto& [target, texts] : props_) {
        TComponent* c = target.first.empty() ? form : form->FindComponentDeep(target.first);
        if (c) applyProperty(*c, target.second, pick(texts));
    }
}

}  // namespace zv
