/*
 * Keeps a list of lines and reports its changes through OnChange. The methods that alter lines_
 * end in changed(), which either fires the handler at once or, between BeginUpdate() and
 * EndUpdate(), only notes that something is pending. The name=value calls are a view over the same
 * lines: they search and split on each call and write through Add(), SetStrings() and Delete(), so
 * they notify in the same way.
 */
#include "platform/db/sql_strings.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

// Only the lines are copied. The target keeps its own OnChange and update count, and its handler
// is told; assigning a list to itself fires nothing.
TSQLStrings& TSQLStrings::operator=(const TSQLStrings& other) {
    if (this != &other) {
        lines_ = other.lines_;
        changed();
    }
    return *this;
}

const std::string& TSQLStrings::operator[](int i) const {
    if (i < 0 || i >= Count())
        throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return lines_[static_cast<std::size_t>(i)];
}

// Indexing first does the range check, so a bad index raises EListError before anything is
// altered.
void TSQLStrings::SetStrings(int i, std::string line) {
    (void)(*this)[i];
    lines_[static_cast<std::size_t>(i)] = std::move(line);
    changed();
}

void TSQLStrings::Add(std::string line) {
    lines_.push_back(std::move(line));
    changed();
}

void TSQLStrings::Insert(int i, std::string line) {
    // An index equal to Count() is allowed and appends.
    if (i < 0 || i > Count())
        throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    lines_.insert(lines_.begin() + i, std::move(line));
    changed();
}

void TSQLStrings::Delete(int i) {
    (void)(*this)[i];
    lines_.erase(lines_.begin() + i);
    changed();
}

void TSQLStrings::Clear() {
    lines_.clear();
    changed();
}

void TSQLStrings::SetText(const std::string& text) {
    lines_.clear();
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(std::move(line));
            // A moved-from string has no promised content, so it is cleared before the next line
            // is gathered.
            line.clear();
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // Text that ends in a line break adds no empty last line: "a\n" gives one line, "a\n\nb" gives
    // three.
    if (!line.empty()) lines_.push_back(std::move(line));
    changed();
}

void TSQLStrings::Assign(const std::vector<std::string>& lines) {
    lines_ = lines;
    changed();
}

std::string TSQLStrings::Text() const {
    std::string out;
    for (const auto& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::string TSQLStrings::joined() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += lines_[i];
    }
    return out;
}

// The first match wins; later lines with the same name are neither read nor changed by the calls
// built on this one.
int TSQLStrings::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Names(i), name)) return i;
    return -1;
}

std::string TSQLStrings::Values(const std::string& name) const {
    int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

// An empty value removes the line, and does nothing if the name is absent. A line that is replaced
// takes the spelling of name given here.
void TSQLStrings::SetValues(const std::string& name, const std::string& value) {
    int i = IndexOfName(name);
    if (i < 0) {
        if (!value.empty()) Add(name + "=" + value);
    } else if (value.empty()) {
        Delete(i);
    } else {
        SetStrings(i, name + "=" + value);
    }
}

std::string TSQLStrings::Names(int i) const {
    const std::string& l = (*this)[i];
    // The split is at the first '=', so "A=B=C" has the name A and the value B=C. A line without
    // one has an empty name and an empty value.
    auto eq = l.find('=');
    return eq == std::string::npos ? std::string() : l.substr(0, eq);
}

std::string TSQLStrings::ValueFromIndex(int i) const {
    const std::string& l = (*this)[i];
    auto eq = l.find('=');
    return eq == std::string::npos ? std::string() : l.substr(eq + 1);
}

void TSQLStrings::BeginUpdate() {
    ++updateCount_;
}

void TSQLStrings::EndUpdate() {
    // Calls nest, and only the outermost one fires. Without a matching BeginUpdate() the count
    // stays at zero and nothing happens.
    if (updateCount_ > 0 && --updateCount_ == 0 && pending_) {
        // Cleared before the call, so that a change made inside the handler under its own
        // BeginUpdate() is noted afresh.
        pending_ = false;
        if (OnChange) OnChange();
    }
}

void TSQLStrings::changed() {
    if (updateCount_ > 0) {
        pending_ = true;
        return;
    }
    if (OnChange) OnChange();
}

}  // namespace zv
