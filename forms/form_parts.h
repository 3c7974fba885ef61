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

// The top strip of the library's windows, in its published order: the strip panel, its top panel,
// the toolbar, what `tools` puts on the toolbar, then the bevel along the strip's bottom.
template <class F, class Tools>
void topStrip(F& f, Tools&& tools) {
    f.Panel_ToolBar = make<TPanel>(&f, &f, "Panel_ToolBar");
    f.Panel_ToolBar->Align = alTop;
    f.Panel_TopToolBar = make<TPanel>(&f, f.Panel_ToolBar, "Panel_TopToolBar");
    f.Panel_TopToolBar->Align = alTop;
    f.ToolBar1 = make<TToolBar>(&f, f.Panel_ToolBar, "ToolBar1");
    tools();
    f.Bevel_Panel = make<TBevel>(&f, f.Panel_ToolBar, "Bevel_Panel");
    f.Bevel_Panel->Align = alBottom;
}

// The top strip with OK and Cancel on its toolbar.
template <class F>
void okCancelStrip(F& f) {
    topStrip(f, [&f] {
        f.B_OK = make<TSpeedButton>(&f, f.ToolBar1, "B_OK", "&OK");
        f.B_Cancela = make<TSpeedButton>(&f, f.ToolBar1, "B_Cancela", "&Cancela");
    });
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
