/*
 * Implements ownership between components: an owner lists its components and frees them when it
 * dies, and a component that dies first takes itself off that list. Freeing goes through
 * freeComponent, which runs BeforeDestruction while the object is still whole; a plain delete
 * skips that step. Components must come from new, as they end in delete.
 */
#include "platform/ui/component.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/rtl/strutils.h"

namespace zv {

TObject::~TObject() = default;

std::string TObject::ClassName() const {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->insertComponent(this);
}

TComponent::~TComponent() {
    destroying_ = true;
    // Owned components go last-created first, each with its destruction events.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        // With the owner cleared, the child's destructor does not call removeComponent here. The
        // list is read afresh each round, because freeing one component may change it.
        c->owner_ = nullptr;
        freeComponent(c);
    }
    if (owner_) owner_->removeComponent(this);
}

void TComponent::insertComponent(TComponent* c) {
    c->owner_ = this;
    components_.push_back(c);
}

void TComponent::removeComponent(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
    c->owner_ = nullptr;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    // Without this an empty search would match the first unnamed component.
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}

TComponent* TComponent::FindComponentDeep(const std::string& name) const {
    // Direct children win over deeper ones; below them the search goes depth first, in list order.
    if (TComponent* c = FindComponent(name)) return c;
    for (TComponent* c : components_)
        if (TComponent* found = c->FindComponentDeep(name)) return found;
    return nullptr;
}

void TComponent::Free() {
    freeComponent(this);
}

void freeComponent(TComponent* c) {
    if (!c) return;
    if (!c->beforeDestructionDone_) {
        c->beforeDestructionDone_ = true;
        c->BeforeDestruction();
    }
    delete c;
}

}  // namespace zv
