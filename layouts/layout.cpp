/*
 * Checks record tables, merges replacement fields into a base table, and cuts lines back into
 * fields by position. Both constructors that build a table end in verify, so fields run without
 * gaps from 1 to the record length, and the reading code slices by first and width relying on
 * that. parse yields a record owning copies of its fields, readInPlace one that may only view the
 * caller's line, and the accessors of ParsedRecord choose between the two. A bad table or an
 * unknown field name throws LayoutError; a line whose content does not fit throws RecordError.
 */
#include "layouts/layout.h"

#include <algorithm>
#include <set>

#include "platform/rtl/utf8.h"

namespace zv::layouts {

RecordError::~RecordError() = default;
LayoutError::~LayoutError() = default;
RecordShape::~RecordShape() = default;

namespace {

int64_t lengthChars(std::string_view s) {
    return static_cast<int64_t>(utf8::length(s));
}

}  // namespace

int64_t textLength(std::string_view s) {
    return lengthChars(s);
}

char fillChar(Fill fill) {
    return fill == Fill::Zeros || fill == Fill::ZerosRight ? '0' : ' ';
}

// With a width of 8, "123" becomes "00000123" under Zeros and "12300000" under ZerosRight: the two
// share their fill character and differ only here.
bool valueOnLeft(Fill fill) {
    return fill == Fill::Blanks || fill == Fill::ZerosRight;
}

std::string fillField(const FieldDef& def, std::string_view value) {
    // A longer value is kept whole: overflow is the caller's to report.
    std::string out;
    // A negative width is raised to 0 first, since cast to size_t it would become an enormous
    // reservation.
    out.reserve(static_cast<size_t>(std::max<int64_t>(def.width, 0)) + value.size());
    appendFilled(out, def, value, valueLength(value));
    return out;
}

// Reports the first problem met, walking the fields in table order with `next` as the position the
// coming field must start at. After a field at 1-3, `next` is 4: a start at 5 is a gap, a start at
// 3 an overlap.
std::string RecordShape::verify(std::string_view name, int length,
                                const std::vector<FieldDef>& fields) {
    const std::string where = "layout " + std::string(name) + ": ";
    if (length <= 0) return where + "record length must be positive";
    int next = 1;
    std::set<std::string> names;
    for (const auto& f : fields) {
        if (f.width <= 0) return where + "field " + f.name + " has no width";
        if (f.first != next)
            return where + "field " + (f.name.empty() ? "at " + std::to_string(f.first) : f.name) +
                   " starts at " + std::to_string(f.first) + ", expected " + std::to_string(next) +
                   (f.first > next ? " (gap)" : " (overlap)");
        // Unnamed fields are fillers and may repeat; a named one must be unique because lookups
        // stop at the first match.
        if (!f.name.empty() && !names.insert(f.name).second)
            return where + "field " + f.name + " appears twice";
        if (!f.constant.empty() && lengthChars(f.constant) != f.width)
            return where + "constant \"" + f.constant + "\" at " + std::to_string(f.first) +
                   " is not " + std::to_string(f.width) + " characters wide";
        next = f.last() + 1;
    }
    // `next` stands one past the last field, so `next - 1` is the total covered. An empty table
    // totals 0 and fails here, the length being positive.
    if (next - 1 != length)
        return where + "fields add up to " + std::to_string(next - 1) + ", record length is " +
               std::to_string(length);
    return {};
}

RecordShape::RecordShape(std::string name, int length, std::vector<FieldDef> fields)
    : name_(std::move(name)), length_(length), fields_(std::move(fields)) {
    // The members are checked, not the parameters, which have been moved from by now. Throwing
    // here means no shape with an unsound table comes into being.
    if (std::string problem = verify(name_, length_, fields_); !problem.empty())
        throw LayoutError(problem);
}

namespace {

std::vector<FieldDef> mergedDefs(const RecordShape& base,
                                 const std::vector<FieldDef>& replacements) {
    std::vector<FieldDef> out;
    // A negative entry encodes a replacement, offset by one so that index 0 stays distinct from
    // base field 0: -1 is replacement 0, -2 is replacement 1.
    for (const int from : mergeOrder(base, replacements))
        out.push_back(from < 0 ? replacements[static_cast<size_t>(-1 - from)]
                               : base.fields()[static_cast<size_t>(from)]);
    return out;
}

}  // namespace

// Delegating sends the merged table through verify, which catches replacements that overlap each
// other or run past the base's length.
RecordShape::RecordShape(std::string name, const RecordShape& base,
                         std::vector<FieldDef> replacements)
    : RecordShape(std::move(name), base.length(), mergedDefs(base, replacements)) {}

// With base fields at 1-5, 6-10 and 11-20 and one replacement at 6-10, the result is 0, -1, 2.
std::vector<int> mergeOrder(const RecordShape& base, const std::vector<FieldDef>& replacements) {
    std::vector<int> kept;
    const auto& defs = base.fields();
    for (size_t i = 0; i < defs.size(); ++i) {
        int hits = 0;
        // Counts the positions of this base field that some replacement covers, each once even if
        // two replacements share it. A field at 10-14 replaced by 10-12 and 13-14 scores 5 and is
        // dropped; with 10-12 alone it scores 3 and is refused.
        for (int pos = defs[i].first; pos <= defs[i].last(); ++pos)
            for (const auto& r : replacements)
                if (r.first <= pos && pos <= r.last()) {
                    ++hits;
                    break;
                }
        if (hits == 0)
            kept.push_back(static_cast<int>(i));
        else if (hits != defs[i].width)
            throw LayoutError(base.name() + ": field " + defs[i].name + " is only partly replaced");
    }
    std::vector<std::pair<int, int>> placed;  // first position, source
    for (const int from : kept) placed.emplace_back(defs[static_cast<size_t>(from)].first, from);
    for (size_t r = 0; r < replacements.size(); ++r)
        placed.emplace_back(replacements[r].first, -1 - static_cast<int>(r));
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    for (const auto& p : placed) out.push_back(p.second);
    return out;
}

const FieldDef& RecordShape::field(std::string_view fieldName) const {
    for (const auto& f : fields_)
        if (f.name == fieldName) return f;
    throw LayoutError("layout " + name_ + " has no field " + std::string(fieldName));
}

ParsedRecord RecordShape::parse(std::string_view line, int64_t lineNumber) const {
    // The length is compared in characters, so an accented letter taking two bytes still counts as
    // one position.
    if (lengthChars(line) != length_)
        throw RecordError("Linha " + std::to_string(lineNumber) + " (" + name_ + "): tamanho " +
                          std::to_string(lengthChars(line)) + ", esperado " +
                          std::to_string(length_));
    std::vector<std::string> values;
    values.reserve(fields_.size());
    // The character count already equals length_, so an equal byte count lets fields be cut by
    // plain byte offsets; otherwise each cut goes through utf8::substr.
    const bool ascii = static_cast<int64_t>(line.size()) == length_;  // one byte per character
    for (const auto& f : fields_)
        values.push_back(ascii ? std::string(line.substr(static_cast<size_t>(f.first - 1),
                                                         static_cast<size_t>(f.width)))
                               : std::string(utf8::substr(line, static_cast<size_t>(f.first - 1),
                                                          static_cast<size_t>(f.width))));
    return ParsedRecord(*this, std::move(values), lineNumber);
}

ParsedRecord RecordShape::readInPlace(std::string_view line, int64_t lineNumber) const {
    // As many bytes as characters only when every byte is ASCII: a longer UTF-8 line has more.
    if (static_cast<int64_t>(line.size()) != length_ || !asciiOnly(line))
        return parse(line, lineNumber);
    return ParsedRecord(*this, line, lineNumber);
}

int RecordShape::indexOf(std::string_view fieldName) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == fieldName) return static_cast<int>(i);
    return -1;
}

// The record keeps the address of its shape, so the shape must outlive it. `values` runs parallel
// to the shape's fields, one entry for each index.
ParsedRecord::ParsedRecord(const RecordShape& shape, std::vector<std::string> values,
                           int64_t lineNumber)
    : shape_(&shape), values_(std::move(values)), lineNumber_(lineNumber) {}

ParsedRecord::ParsedRecord(const RecordShape& shape, std::string_view asciiLine, int64_t lineNumber)
    : shape_(&shape), inPlace_(true), line_(asciiLine), lineNumber_(lineNumber) {}

int ParsedRecord::fieldIndex(std::string_view fieldName) const {
    const int i = shape_->indexOf(fieldName);
    if (i < 0)
        throw LayoutError("layout " + shape_->name() + " has no field " + std::string(fieldName));
    return i;
}

std::string_view ParsedRecord::valueAt(int i) const {
    if (!inPlace_) return values_[static_cast<size_t>(i)];
    const FieldDef& f = shape_->fields()[static_cast<size_t>(i)];
    // Positions are 1-based and offsets 0-based: a field at 374 of width 40 is substr(373, 40).
    return line_.substr(static_cast<size_t>(f.first - 1), static_cast<size_t>(f.width));
}

// Returns a reference, so a record read in place needs a string of its own to refer to. The first
// four distinct fields asked for get a slot each and are found there again; view avoids the copy.
const std::string& ParsedRecord::text(std::string_view fieldName) const {
    const int i = fieldIndex(fieldName);
    if (!inPlace_) return values_[static_cast<size_t>(i)];
    for (int k = 0; k < kKept; ++k) {
        if (keptField_[k] == i) return kept_[k];
        // Slots fill in order, so the first free one proves the field has not been kept yet.
        if (keptField_[k] < 0) {
            keptField_[k] = i;
            return kept_[k] = std::string(valueAt(i));
        }
    }
    // With the slots taken by other fields, each request adds a node. A forward_list never moves
    // its nodes, so references returned earlier stay valid.
    return keptMore_.emplace_front(valueAt(i));
}

std::string_view ParsedRecord::view(std::string_view fieldName) const {
    return valueAt(fieldIndex(fieldName));
}

std::optional<int64_t> strictWholeNumber(std::string_view s) {
    // Eighteen nines stay below the int64_t maximum of about 9.22e18, while nineteen digits could
    // pass it; this limit is why the loop needs no overflow check. Leading zeros count towards the
    // 18.
    if (s.empty() || s.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Reads through valueAt, so no text is kept for the field. A blank field is an error here, not
// zero.
int64_t ParsedRecord::number(std::string_view fieldName) const {
    const int i = fieldIndex(fieldName);
    const std::string_view t = valueAt(i);
    if (auto v = strictWholeNumber(t)) return *v;
    const FieldDef& f = shape_->fields()[static_cast<size_t>(i)];
    throw RecordError("Arquivo com erro na linha " + std::to_string(lineNumber_) + ", campo " +
                      f.name + " (posições " + std::to_string(f.first) + "-" +
                      std::to_string(f.last()) + "): '" + std::string(t) + "' não é um número.");
}

}  // namespace zv::layouts
