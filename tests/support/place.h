#pragma once

#include <string>

#include "platform/ui/controls.h"

namespace zv::test {

// A control of type T owned by `owner`, named and placed on `parent`.
template <class T>
T* place(TComponent* owner, TWinControl* parent, const std::string& name) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    return c;
}

}  // namespace zv::test
