#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zv {

// An ordered list of text lines, as the SQL of a query or the parameter list of a database
// ("NAME=value" lines). Every change fires OnChange, which is how a query learns its text moved.
class TSQLStrings {
  public:
    TSQLStrings() = default;
    TSQLStrings(const TSQLStrings& other) : lines_(other.lines_) {}
    TSQLStrings& operator=(const TSQLStrings& other);

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int i) const;
    const std::string& Strings(int i) const { return (*this)[i]; }
    void SetStrings(int i, std::string line);
    const std::vector<std::string>& lines() const { return lines_; }

    void Add(std::string line);
    void Insert(int i, std::string line);
    void Delete(int i);
    void Clear();
    // Replaces every line; `text` is split at CR LF, LF or CR.
    void SetText(const std::string& text);
    void Assign(const std::vector<std::string>& lines);
    // The lines, each ended by CR LF.
    std::string Text() const;
    // The lines joined by LF, as the SQL is sent.
    std::string joined() const;

    // Name=value access; names compare case-insensitively.
    int IndexOfName(const std::string& name) const;
    std::string Values(const std::string& name) const;
    void SetValues(const std::string& name, const std::string& value);
    std::string Names(int i) const;
    std::string ValueFromIndex(int i) const;

    // Several changes fire a single OnChange.
    void BeginUpdate();
    void EndUpdate();

    std::function<void()> OnChange;

  private:
    void changed();

    std::vector<std::string> lines_;
    int updateCount_ = 0;
    bool pending_ = false;
};

}  // namespace zv
