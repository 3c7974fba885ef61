#pragma once
// Building blocks for windows that lay out their components in code.

#include <string>
#include <type_traits>

#include "platform/ui/component.h"
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"

namespace zv::form_parts {

// A component owned by `owner`, named, placed on `parent` when it is a control and captioned when
// it has a caption.
template <class T>
T* make(TComponent* owner, TWinControl* parent, const std::string& name,
        const std::string& caption = {}) {
    auto* c = new T(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>)
        if (parent) c->SetParent(parent);
    if constexpr (requires { c->Caption; }) c->Caption = caption;
    return c;
}

// A menu item with its shortcut ("Ctrl+F", "Ins"; empty for none), appended to `menu`.
inline TMenuItem* item(TComponent* owner, TPopupMenu* menu, const std::string& name,
                       const std::string& caption, const std::string& shortcut) {
    auto* i = make<TMenuItem>(owner, nullptr, name, caption);
    i->ShortCut = TextToShortCut(shortcut);
    menu->Items()->Add(i);
    return i;
}

}  // namespace zv::form_parts
