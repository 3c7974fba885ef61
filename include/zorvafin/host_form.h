#pragma once
// Shared base of the host's forms that the library's jobs read.
//
// The host owns these forms; the library reads and writes the members its jobs are documented to
// use and never creates or frees them. Components are owned by the form (the owner rule);
// datasets, which are not components, are owned by the form as well and freed with it.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/query.h"
#include "platform/ui/form.h"

namespace zv {

class THostForm : public TForm {
  public:
    explicit THostForm(TComponent* AOwner, std::string databaseName)
        : TForm(AOwner), databaseName_(std::move(databaseName)) {}
    ~THostForm() override = default;

    // The alias the form's queries run on.
    const std::string& DatabaseName() const { return databaseName_; }

  protected:
    TQuery* newQuery(const char* name) {
        queries_.push_back(std::make_unique<TQuery>(databaseName_));
        queries_.back()->Name = name;
        return queries_.back().get();
    }

  private:
    std::string databaseName_;
    std::vector<std::unique_ptr<TQuery>> queries_;
};

}  // namespace zv
