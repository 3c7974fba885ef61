#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class TextEncoding { Cp1252, Utf8 };

// An ordered list of UTF-8 lines, with the original's name=value and comma-text views.
class TStringList {
  public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines);
    // Copies take the lines and settings but not OnChange, which belongs to the list's owner.
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);

    int Add(std::string s);
    void AddStrings(const TStringList& other);
    void Insert(int index, std::string s);
    // EListError when the index is out of range.
    void Delete(int index);
    void Clear();
    void Assign(const TStringList& other);
    void Exchange(int a, int b);

    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // EListError when the index is out of range.
    const std::string& operator[](int index) const;
    const std::string& Strings(int index) const { return (*this)[index]; }
    void setString(int index, std::string s);

    // Case-insensitive unless CaseSensitive; -1 when absent.
    int IndexOf(std::string_view s) const;
    int IndexOfName(std::string_view name) const;

    // Lines joined, each followed by LineBreak. Setting splits on CR LF, LF or CR.
    std::string Text() const;
    void setText(std::string_view text);

    // "name=value" lines: the value of the first line with that name ("" when none); setting an
    // empty value removes the line, setting a new name appends one.
    std::string Values(std::string_view name) const;
    void setValue(std::string_view name, std::string_view value);
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;

    // Items separated by Delimiter; an item with a blank, the delimiter, the quote or a control
    // character is quoted with QuoteChar (quotes doubled). Setting splits such text back.
    std::string DelimitedText() const;
    void setDelimitedText(std::string_view text);
    // DelimitedText with ',' and '"' (blanks also separate items when set, as the original).
    std::string CommaText() const;
    void setCommaText(std::string_view text);

    // Ascending, case-insensitive unless CaseSensitive.
    void Sort();

    // Files hold Windows-1252 bytes by default. Saving goes through the output file: the file is
    // under its name only when whole, never replaces one there, and is its owner's only (0600):
    // what the library saves carries bank or payer data. EFOpenError / EInOutError name the file.
    void LoadFromFile(const std::string& path, TextEncoding encoding = TextEncoding::Cp1252);
    void SaveToFile(const std::string& path, TextEncoding encoding = TextEncoding::Cp1252) const;

    std::vector<std::string>::const_iterator begin() const { return items_.begin(); }
    std::vector<std::string>::const_iterator end() const { return items_.end(); }
    const std::vector<std::string>& lines() const { return items_; }

    bool CaseSensitive = false;
    char NameValueSeparator = '=';
    char Delimiter = ',';
    char QuoteChar = '"';
    // The original runs on Windows: bank files and printouts expect CR LF.
    std::string LineBreak = "\r\n";
    // Fired after every change (a query drops its prepared statement when its SQL changes).
    std::function<void()> OnChange;

  private:
    void changed();
    void checkIndex(int index) const;
    std::vector<std::string> items_;
};

}  // namespace zv
