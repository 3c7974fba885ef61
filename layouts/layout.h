#pragma once
// Record layouts as tables of fields. A writer renders a record from its table; the post-write
// check, the return readers and the tests read a line back through the same table. Every table is
// proved at load time: fields contiguous from position 1, no overlap, adding up to the record
// length.

#include <cstdint>
#include <cstring>
#include <forward_list>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv::layouts {

// How a field's value reaches its width.
enum class Fill {
    Zeros,       // "0" on the left (PreencherZeros); the field reads back as a number
    Blanks,      // blanks on the right (PreencherEspacos)
    BlanksLeft,  // blanks on the left: a text standing to the right
    ZerosRight,  // "0" on the right: digits standing to the left (a postal code)
};

// The character a picture fills with, and whether the value stands on the left of the fill.
char fillChar(Fill fill);
bool valueOnLeft(Fill fill);

struct FieldDef {
    std::string name;
    int first = 0;  // 1-based position
    int width = 0;
    Fill fill = Fill::Blanks;
    // A field the record always carries as this text: it takes no rule, and the start-up check
    // proves it as wide as the field.
    std::string constant{};
    int last() const { return first + width - 1; }
};

// A value longer than its field: the record would be longer than its layout.
struct FieldOverflow {
    std::string record;
    std::string field;
    int first = 0;
    int width = 0;
    std::string value;
};

// A line that does not match its layout as read back.
class RecordError : public Exception {
  public:
    using Exception::Exception;
    ~RecordError() override;
};

class LayoutError : public Exception {
  public:
    using Exception::Exception;
    ~LayoutError() override;
};

class ParsedRecord;

// The shape of one record: name, length and fields, without the rules that make the values.
class RecordShape {
  public:
    RecordShape(std::string name, int length, std::vector<FieldDef> fields);
    // Another bank's record told as its differences from `base`: each replacing field takes the
    // place of the base fields it covers, which it must cover whole.
    RecordShape(std::string name, const RecordShape& base, std::vector<FieldDef> replacements);
    virtual ~RecordShape();

    const std::string& name() const { return name_; }
    int length() const { return length_; }
    const std::vector<FieldDef>& fields() const { return fields_; }
    const FieldDef& field(std::string_view name) const;

    // Empty when the table is sound, else what is wrong with it.
    static std::string verify(std::string_view name, int length,
                              const std::vector<FieldDef>& fields);

    // Splits a line into its fields; throws RecordError when its length is not the layout's.
    ParsedRecord parse(std::string_view line, int64_t lineNumber = 0) const;
    // The same record read in place: an ASCII line is not copied, so the record must not outlive
    // the line (a line of other characters is parsed as above).
    ParsedRecord readInPlace(std::string_view line, int64_t lineNumber = 0) const;
    // The index of field `name` in fields(), or -1.
    int indexOf(std::string_view name) const;

  private:
    std::string name_;
    int length_;
    std::vector<FieldDef> fields_;
};

class ParsedRecord {
  public:
    ParsedRecord(const RecordShape& shape, std::vector<std::string> values, int64_t lineNumber);

    const RecordShape& shape() const { return *shape_; }
    int64_t lineNumber() const { return lineNumber_; }
    const std::string& text(std::string_view field) const;
    // The text of a field without a copy, valid as long as the record (and a line read in place).
    std::string_view view(std::string_view field) const;
    // Strict whole number (digits only, leading zeros allowed); a RecordError naming line, field
    // and positions otherwise.
    int64_t number(std::string_view field) const;

  private:
    friend class RecordShape;
    ParsedRecord(const RecordShape& shape, std::string_view asciiLine, int64_t lineNumber);
    int fieldIndex(std::string_view field) const;
    std::string_view valueAt(int i) const;

    const RecordShape* shape_;
    std::vector<std::string> values_;  // a parsed record's copies
    bool inPlace_ = false;
    std::string_view line_;  // a record read in place: its line, one byte a character
    // The texts asked of a record read in place, kept where their references stay valid.
    static constexpr int kKept = 4;
    mutable int keptField_[kKept] = {-1, -1, -1, -1};
    mutable std::string kept_[kKept];
    mutable std::forward_list<std::string> keptMore_;
    int64_t lineNumber_;
};

// Whether every byte is below 0x80, so that each is one character.
inline bool asciiOnly(std::string_view s) {
    const char* p = s.data();
    size_t n = s.size();
    uint64_t bits = 0;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        bits |= w;
    }
    for (; n > 0; ++p, --n) bits |= static_cast<unsigned char>(*p);
    return (bits & 0x8080808080808080ULL) == 0;
}

// Strict whole-number reading of a field text: 1 to 18 digits 0-9 and nothing else (no blank, no
// sign), so the value always fits; nullopt when it is not one.
std::optional<int64_t> strictWholeNumber(std::string_view s);

// The fields of `base` with `replacements` in the places they cover, in position order: for each,
// the index of the base field kept, or -1 - i for replacement i. A base field only partly covered
// is a LayoutError.
std::vector<int> mergeOrder(const RecordShape& base, const std::vector<FieldDef>& replacements);

// Fills a made value to its field: the one place widths are applied.
std::string fillField(const FieldDef& def, std::string_view value);
int64_t textLength(std::string_view s);
// The characters of a value: its bytes when it is plain ASCII, as record values mostly are.
inline int64_t valueLength(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return textLength(s);
    return static_cast<int64_t>(s.size());
}
// Appends the value of `chars` characters filled to its field (fillField, without a copy).
inline void appendFilled(std::string& line, const FieldDef& def, std::string_view value,
                         int64_t chars) {
    const int64_t missing = def.width - chars;
    if (missing <= 0) {
        line += value;
    } else if (valueOnLeft(def.fill)) {
        line += value;
        line.append(static_cast<size_t>(missing), fillChar(def.fill));
    } else {
        line.append(static_cast<size_t>(missing), fillChar(def.fill));
        line += value;
    }
}

// A rule that makes the same text for every record: the layout fills it once, when it is built.
struct FixedText {
    std::string text;
    template <class Ctx>
    std::string operator()(const Ctx&) const {
        return text;
    }
};

// The text a rule always makes, when it is one.
template <class M>
std::optional<std::string> fixedTextOf([[maybe_unused]] const M& make) {
    if constexpr (std::is_same_v<M, FixedText>)
        return make.text;
    else
        return std::nullopt;
}

// A field with the rule making its value, before it joins the table of one context: a rule
// written for any context serves every table it can be called from.
template <class M>
struct FieldPlan {
    FieldDef def;
    M make;
};

// A rule bound to a field of a shape by the field's name; an unused field is written empty.
template <class M>
struct FieldRule {
    std::string field;
    M make;
    bool unused = false;
};

// A record layout with the rule making each field's value from a context Ctx.
template <class Ctx>
class RecordLayout : public RecordShape {
  public:
    using Maker = std::function<std::string(const Ctx&)>;
    struct Field {
        Field(FieldDef d, Maker m, std::optional<std::string> fixedText = std::nullopt)
            : def(std::move(d)), make(std::move(m)), fixed(std::move(fixedText)) {}
        template <class M>
        requires std::is_invocable_r_v<std::string, const M&, const Ctx&> Field(FieldPlan<M> plan)
            : def(std::move(plan.def)), fixed(fixedTextOf(plan.make)) {
            make = std::move(plan.make);
        }

        FieldDef def;
        Maker make;
        std::optional<std::string> fixed;  // the text `make` always makes
    };
    struct Rule {
        template <class M>
        requires std::is_invocable_r_v<std::string, const M&, const Ctx&> Rule(FieldRule<M> r)
            : field(std::move(r.field)), unused(r.unused), fixed(fixedTextOf(r.make)) {
            make = std::move(r.make);
        }

        std::string field;
        Maker make;
        bool unused;
        std::optional<std::string> fixed;
    };

    RecordLayout(std::string name, int length, std::vector<Field> fields)
        : RecordShape(std::move(name), length, definitionsOf(fields)) {
        for (auto& f : fields) {
            makers_.push_back(std::move(f.make));
            fixed_.push_back(std::move(f.fixed));
        }
        planSteps();
    }

    // Another bank's record told as its differences from `base`: each replacing field takes the
    // place of the base fields it covers, which it must cover whole.
    RecordLayout(std::string name, const RecordLayout& base, std::vector<Field> replacements)
        : RecordLayout(std::move(name), base.length(), merged(base, std::move(replacements))) {}

    // The record of `shape` with a rule bound to each of its fields by name. A field whose rule is
    // Unused keeps its place and picture but is written empty, as a filler of this record. The
    // shape's constants and its unnamed fields (fillers) take no rule.
    RecordLayout(std::string name, const RecordShape& shape, std::vector<Rule> rules)
        : RecordLayout(std::move(name), shape.length(), bound(shape, std::move(rules))) {}

    // The record's line. Overflowing fields are reported to `overflows` (the line is then not
    // to be written); without a collector an overflow throws RecordError.
    std::string render(const Ctx& ctx, std::vector<FieldOverflow>* overflows = nullptr) const {
        std::string line;
        renderInto(line, ctx, overflows);
        return line;
    }
    // The same into `line`, whose buffer serves record after record.
    void renderInto(std::string& line, const Ctx& ctx,
                    std::vector<FieldOverflow>* overflows = nullptr) const;

  private:
    // A run of fields whose text never changes (constants, fillers, fixed texts), already filled,
    // or the field at `field` whose rule makes its value.
    struct Step {
        std::string text;
        int field = -1;
    };
    void planSteps() {
        for (size_t i = 0; i < fields().size(); ++i) {
            const FieldDef& def = fields()[i];
            std::optional<std::string> text;
            if (!def.constant.empty())
                text = def.constant;
            else if (!makers_[i])
                text = fillField(def, {});
            else if (fixed_[i] && valueLength(*fixed_[i]) <= def.width)
                text = fillField(def, *fixed_[i]);
            if (!text) {
                steps_.push_back({{}, static_cast<int>(i)});
            } else if (!steps_.empty() && steps_.back().field < 0) {
                steps_.back().text += *text;
            } else {
                steps_.push_back({std::move(*text), -1});
            }
        }
    }
    static std::vector<Field> merged(const RecordLayout& base, std::vector<Field> replacements) {
        std::vector<Field> out;
        for (const int from : mergeOrder(base, definitionsOf(replacements))) {
            const auto i = static_cast<size_t>(from < 0 ? -1 - from : from);
            if (from < 0)
                out.push_back(std::move(replacements[i]));
            else
                out.emplace_back(base.fields()[i], base.makers_[i], base.fixed_[i]);
        }
        return out;
    }
    static std::vector<Field> bound(const RecordShape& shape, std::vector<Rule> rules) {
        std::vector<Field> out;
        std::vector<bool> used(rules.size(), false);
        for (const FieldDef& def : shape.fields()) {
            if (def.name.empty() || !def.constant.empty()) {
                out.emplace_back(def, Maker{});
                continue;
            }
            size_t r = 0;
            while (r < rules.size() && (used[r] || rules[r].field != def.name)) ++r;
            if (r == rules.size())
                throw LayoutError("layout " + shape.name() + ": field " + def.name + " at " +
                                  std::to_string(def.first) + " has no rule");
            used[r] = true;
            FieldDef d = def;
            if (rules[r].unused) d.name.clear();
            out.emplace_back(std::move(d), std::move(rules[r].make), std::move(rules[r].fixed));
        }
        for (size_t r = 0; r < rules.size(); ++r) {
            if (used[r]) continue;
            const char* problem = " has no field";
            for (const FieldDef& def : shape.fields())
                if (def.name == rules[r].field)
                    problem = def.constant.empty() ? " given twice" : " names a constant";
            throw LayoutError("layout " + shape.name() + ": rule for " + rules[r].field + problem);
        }
        return out;
    }
    static std::vector<FieldDef> definitionsOf(const std::vector<Field>& fields) {
        std::vector<FieldDef> out;
        out.reserve(fields.size());
        for (const auto& f : fields) out.push_back(f.def);
        return out;
    }
    std::vector<Maker> makers_;
    std::vector<std::optional<std::string>> fixed_;
    std::vector<Step> steps_;
};

template <class Ctx>
void RecordLayout<Ctx>::renderInto(std::string& line, const Ctx& ctx,
                                   std::vector<FieldOverflow>* overflows) const {
    line.clear();
    line.reserve(static_cast<size_t>(length()) + 8);
    for (const Step& step : steps_) {
        if (step.field < 0) {
            line += step.text;
            continue;
        }
        const auto i = static_cast<size_t>(step.field);
        const FieldDef& def = fields()[i];
        const std::string value = makers_[i](ctx);
        const int64_t chars = valueLength(value);
        if (chars > def.width) {
            FieldOverflow o{name(), def.name, def.first, def.width, value};
            if (!overflows)
                throw RecordError("Registro " + name() + ", campo " + def.name + " (posição " +
                                  std::to_string(def.first) + ", tamanho " +
                                  std::to_string(def.width) + "): valor '" + value +
                                  "' maior que o campo");
            overflows->push_back(std::move(o));
            line.append(static_cast<size_t>(def.width), fillChar(def.fill));
            continue;
        }
        appendFilled(line, def, value, chars);
    }
}

}  // namespace zv::layouts
