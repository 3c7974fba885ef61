#include "platform/ui/translation.h"

#include <algorithm>

#include "platform/rtl/strutils.h"
#include "platform/ui/controls.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/form.h"

namespace zv {

namespace {

std::vector<TsiLangDispatcher*>& liveDispatchers() {
    static auto* v = new std::vector<TsiLangDispatcher*>();
    return *v;
}

std::string upper(std::string_view s) {
    return UpperCase(s);
}

std::string key(const std::string& a, const std::string& b, const std::string& c = {}) {
    return upper(a) + '\x1f' + upper(b) + '\x1f' + upper(c);
}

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

}  // namespace

TsiLangDispatcher::TsiLangDispatcher(TComponent* AOwner) : TComponent(AOwner) {
    liveDispatchers().push_back(this);
}

TsiLangDispatcher::~TsiLangDispatcher() {
    auto& v = liveDispatchers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    for (TsiLang* l : links_) l->dispatcher_ = nullptr;
}

TsiLangDispatcher* TsiLangDispatcher::Default() {
    auto& v = liveDispatchers();
    return v.empty() ? nullptr : v.back();
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
    if (language < 1 || language > static_cast<int>(LangNames.size())) language = 1;
    active_ = language;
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
    if (it == messages_.end()) it = messages_.find(key({}, id));
    return it == messages_.end() ? fallback : pick(it->second);
}

void TsiLangDispatcher::TranslateComponent(TComponent& form) const {
    std::string prefix = upper(form.Name()) + '\x1f';
    for (const auto& [k, texts] : strings_) {
        if (k.compare(0, prefix.size(), prefix) != 0) continue;
        auto rest = k.substr(prefix.size());
        auto sep = rest.find('\x1f');
        std::string comp = rest.substr(0, sep);
        std::string prop = rest.substr(sep + 1);
        TComponent* target = comp.empty() ? &form : form.FindComponentDeep(comp);
        if (target) applyProperty(*target, prop, pick(texts));
    }
}

TsiLang::TsiLang(TComponent* AOwner, TsiLangDispatcher* dispatcher) : TComponent(AOwner) {
    SetDispatcher(dispatcher ? dispatcher : TsiLangDispatcher::Default());
}

TsiLang::~TsiLang() {
    SetDispatcher(nullptr);
}

void TsiLang::SetDispatcher(TsiLangDispatcher* d) {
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
    props_.push_back({{component, property}, std::move(texts)});
}

void TsiLang::AddMessage(const std::string& id, std::vector<std::string> texts) {
    messages_[upper(id)] = std::move(texts);
}

std::string TsiLang::pick(const std::vector<std::string>& texts) const {
    auto i = static_cast<std::size_t>(ActiveLanguage() - 1);
    if (i < texts.size() && !texts[i].empty()) return texts[i];
    return texts.empty() ? std::string() : texts[0];
}

std::string TsiLang::GetTextOrDefault(const std::string& id) const {
    if (auto it = messages_.find(upper(id)); it != messages_.end()) return pick(it->second);
    return dispatcher_ ? dispatcher_->Message(formName(), id) : std::string();
}

void TsiLang::Translate() {
    TComponent* form = Owner();
    if (!form) return;
    if (dispatcher_) dispatcher_->TranslateComponent(*form);
    for (const auto& [target, texts] : props_) {
        TComponent* c = target.first.empty() ? form : form->FindComponentDeep(target.first);
        if (c) applyProperty(*c, target.second, pick(texts));
    }
}

}  // namespace zv
