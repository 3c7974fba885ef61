#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace zv {

class Exception;

// Root of the object model; polymorphic so that class identity can be asked at run time.
class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    // The class's own name as the toolkit spells it ("TEdit", "TF_Erro").
    virtual std::string ClassName() const;
};

// Is-a test: true for the class and its descendants.
template <class T>
bool InheritsFrom(const TObject* o) {
    return dynamic_cast<const T*>(o) != nullptr;
}
// Exact-class test: a descendant does not match.
template <class T>
bool IsExactly(const TObject* o) {
    return o != nullptr && typeid(*o) == typeid(T);
}

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component belongs to its owner, which frees it; freeing a component unlinks it from its owner.
//
// Property convention of the model: plain settings are public members; a property whose setting
// has an effect (events, repaint, data write-back) is a pair `X()` / `SetX(v)`.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* AOwner = nullptr);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int i) const { return components_.at(static_cast<std::size_t>(i)); }
    // Direct owned component by name, ignoring case, as the toolkit does; nullptr when absent.
    TComponent* FindComponent(const std::string& name) const;
    // Any component owned directly or further down, by name (first match, depth first).
    TComponent* FindComponentDeep(const std::string& name) const;
    template <class T>
    T* Find(const std::string& name) const {
        return dynamic_cast<T*>(FindComponentDeep(name));
    }

    // Runs the destruction events (BeforeDestruction) and deletes the component.
    void Free();
    // Hook for events that must run while the whole object is still alive (OnDestroy).
    virtual void BeforeDestruction() {}

    int Tag = 0;

  private:
    void insertComponent(TComponent* c);
    void removeComponent(TComponent* c);

    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;
    bool destroying_ = false;
    bool beforeDestructionDone_ = false;
    friend void freeComponent(TComponent*);
};

// Delete a component the way its owner does (destruction events first); null is ignored.
void freeComponent(TComponent* c);
// Free and clear a reference, like the toolkit's FreeAndNil.
template <class T>
void FreeAndNil(T*& ref) {
    T* p = ref;
    ref = nullptr;
    freeComponent(p);
}

}  // namespace zv
