/*
 * Turns a line-based text description of a SOAP service into a ServiceArea, and later replays that
 * area into the SOAP registries. The parser cuts the text into tokens, creates the named types in
 * a first pass and fills in elements, bases, fields and methods in a second, so a line may use a
 * type declared further down. It writes straight into the area's lists, and a bad line stops it
 * with an EContractFileError that names source and line. Each Decl in order_ is a kind plus an
 * index into one of those lists, and registerWith follows that order.
 */
#include "services/contract_file.h"

#include <algorithm>
#include <optional>

#include "services/soap_hosts.h"

namespace zv {

EContractFileError::~EContractFileError() = default;
ServiceArea::ServiceArea() = default;
ServiceArea::~ServiceArea() = default;

namespace {

// A line of the file that holds at least one token. number counts from 1 and is used in error
// messages; indented marks a line that belongs to the block above it. Quoted tokens keep their
// quotes, so that an XML name can be told from a bare word.
struct Line {
    int number = 0;
    bool indented = false;
    std::vector<std::string> tokens;
};

// The comparison is exact and case-sensitive, and several spellings lead to one kind: "Integer"
// and "int" are both TypeKind::Integer. An empty result is no error here, since resolveType then
// looks among the area's own types.
std::optional<TypeKind> scalarKind(std::string_view name) {
    static const std::pair<std::string_view, TypeKind> scalars[] = {
        {"string", TypeKind::String},     {"text", TypeKind::String},
        {"Integer", TypeKind::Integer},   {"int", TypeKind::Integer},
        {"Int64", TypeKind::Int64},       {"long", TypeKind::Int64},
        {"Smallint", TypeKind::Smallint}, {"short", TypeKind::Smallint},
        {"Byte", TypeKind::Byte},         {"byte", TypeKind::Byte},
        {"Boolean", TypeKind::Boolean},   {"boolean", TypeKind::Boolean},
        {"Double", TypeKind::Double},     {"double", TypeKind::Double},
        {"dateTime", TypeKind::DateTime}, {"decimal", TypeKind::Decimal},
        {"base64", TypeKind::Base64},     {"Variant", TypeKind::Variant},
        {"variant", TypeKind::Variant},   {"XMLDocument", TypeKind::XmlDocument},
    };
    for (const auto& [n, k] : scalars)
        if (n == name) return k;
    return std::nullopt;
}

// An empty result makes the options line fail with the unknown word in its message.
std::optional<TIntfInvokeOption> invokeOption(std::string_view name) {
    static const std::pair<std::string_view, TIntfInvokeOption> options[] = {
        {"ioDefault", ioDefault},
        {"ioDocument", ioDocument},
        {"ioLiteral", ioLiteral},
        {"ioHasDefaultSOAPAction", ioHasDefaultSOAPAction},
        {"ioHasReturnParamNames", ioHasReturnParamNames},
        {"ioHasNamespace", ioHasNamespace},
        {"ioIsAppServerSOAP", ioIsAppServerSOAP},
        {"ioHasUDDIInfo", ioHasUDDIInfo},
        {"ioHasAllSOAPActions", ioHasAllSOAPActions},
        {"ioSOAP12", ioSOAP12},
    };
    for (const auto& [n, o] : options)
        if (n == name) return o;
    return std::nullopt;
}

std::string namespaceText(const std::string& nameSpace) {
    return "[Namespace=\"" + nameSpace + "\"]";
}

std::string arrayText(const std::string& nameSpace, const std::string& item) {
    return "[Namespace=\"" + nameSpace + "\", ArrayItemName=\"" + item + "\"]";
}

}  // namespace

// Fills one ServiceArea from one text. The constructor splits the text and run makes the two
// passes. lines_ is not changed after the constructor, which is why the pending lists can carry
// pointers to its elements from the first pass to the second; adding lines later could leave those
// pointers dangling.
class ContractFileParser {
  public:
    ContractFileParser(ServiceArea& area, std::string_view text) : area_(area) { split(text); }

    void run() {
        declareTypes();
        defineTypes();
    }

  private:
    struct PendingField {
        const Line* line;
        RemotableClass* cls;
    };

    // Builds the message from source name, line number, field and reason, and throws. Because it
    // never returns, functions such as number and resolveNamespace can end with a call to it
    // instead of a return value.
    [[noreturn]] void fail(const Line& line, std::string_view field, const std::string& what) {
        throw EContractFileError(area_.sourceName_ + ", linha " + std::to_string(line.number) +
                                 ", campo " + std::string(field) + ": " + what);
    }

    // Cuts the text at newlines and each line at spaces and tabs. The last line needs no newline,
    // and an empty text gives no lines, hence an empty area.
    void split(std::string_view text) {
        int number = 0;
        std::size_t pos = 0;
        while (pos <= text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view raw = text.substr(pos, end - pos);
            pos = end + 1;
            ++number;
            // With CRLF line ends the carriage return would otherwise stick to the last token and
            // spoil comparisons.
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            Line line;
            line.number = number;
            line.indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
            std::size_t i = 0;
            while (i < raw.size()) {
                while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
                if (i >= raw.size()) break;
                // A # opens a comment only where the first token would begin, indented or not.
                // Further along the line it is ordinary text.
                if (line.tokens.empty() && raw[i] == '#') break;
                std::size_t start = i;
                // A quoted token runs to the next quote on the same line and may contain spaces.
                // There is no escape, so a quoted name cannot itself contain a quote.
                if (raw[i] == '"') {
                    std::size_t close = raw.find('"', i + 1);
                    if (close == std::string_view::npos)
                        fail(line, "texto", "aspas sem fechamento");
                    i = close + 1;
                } else {
                    while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') ++i;
                }
                line.tokens.emplace_back(raw.substr(start, i - start));
            }
            // Blank and comment lines are dropped here, with two effects: every stored line has a
            // tokens[0], and such lines do not end an indented block. The number is counted before
            // this, so messages still match the file.
            if (!line.tokens.empty()) lines_.push_back(std::move(line));
            if (end == text.size()) break;
        }
    }

    // The first character is enough to decide, because split refuses a quote that is not closed.
    // unquote cuts one character from each end without looking, so callers must test with quoted
    // first.
    static bool quoted(const std::string& t) { return t.size() >= 2 && t.front() == '"'; }
    static std::string unquote(const std::string& t) { return t.substr(1, t.size() - 2); }

    // The bounds-checked way to reach a token that may be missing. The field name serves only the
    // error message, so a short line is reported as "ausente" for the part that was expected.
    const std::string& token(const Line& line, std::size_t i, std::string_view field) {
        if (i >= line.tokens.size()) fail(line, field, "ausente");
        return line.tokens[i];
    }

    // The host of a [soap] setting, read once per file; a provider's host that is not set
    // leaves its "{key}" in place and the area unregistered.
    std::string host(const Line& line, const std::string& key) {
        // A misspelled key is an error in the file and stops the parse, while a known key without
        // a value is only noted below.
        if (!isSoapHostKey(key)) fail(line, "namespace", "host desconhecido {" + key + "}");
        auto it = hosts_.find(key);
        // The result is stored even when it is empty, so an unset host is also asked for only
        // once.
        if (it == hosts_.end()) it = hosts_.emplace(key, soapHost(key)).first;
        if (it->second) return *it->second;
        auto& missing = area_.missingSettings_;
        // Many lines may use the same host, so the key is listed only if it is not there yet.
        if (std::find(missing.begin(), missing.end(), key) == missing.end()) missing.push_back(key);
        return "{" + key + "}";
    }

    // Expands the short forms of a namespace and passes full ones through. The tests run from
    // special to general: the "{key}" form must come before the plain "://" test, which would
    // otherwise return it with the key unresolved. Text that fits no form is an error.
    std::string resolveNamespace(const Line& line, const std::string& ns) {
        if (ns == "service") return "http://" + host(line, "service_namespace_host") + "/";
        // With "dc:Foo" the part from index 3 on, Foo, becomes the last piece of the path. A bare
        // "dc:" fails the length test and ends up as an unknown namespace.
        if (ns.rfind("dc:", 0) == 0 && ns.size() > 3)
            return "http://" + host(line, "datacontract_host") + "/2004/07/" + ns.substr(3);
        if (ns == "ms:Arrays")
            return "http://" + host(line, "microsoft_schemas_host") +
                   "/2003/10/Serialization/Arrays";
        if (ns == "ms:Message")
            return "http://" + host(line, "microsoft_schemas_host") + "/Message";
        if (ns.rfind("urn:", 0) == 0) return ns;
        if (ns.rfind("http://{", 0) == 0) {
            std::size_t close = ns.find('}');
            if (close == std::string::npos) fail(line, "namespace", "falta \"}\"");
            return "http://" + host(line, ns.substr(8, close - 8)) + ns.substr(close + 1);
        }
        if (ns.find("://") != std::string::npos) return ns;
        fail(line, "namespace", "namespace desconhecido \"" + ns + "\"");
    }

    // Accepts only a whole, non-negative int. "12x" converts to 12 but uses 2 of 3 characters,
    // "-1" fails the sign test, and text without digits or out of range makes stoi throw; all of
    // them fall through to the same error.
    int number(const Line& line, const std::string& text, std::string_view field) {
        try {
            std::size_t used = 0;
            int v = std::stoi(text, &used);
            if (used == text.size() && v >= 0) return v;
        } catch (const std::exception&) {
        }
        fail(line, field, "número inválido \"" + text + "\"");
    }

    // Enters a new type under its name. Simple type names are refused because resolveType tries
    // those first and would never reach the new type. types_ takes ownership while byName_ keeps a
    // plain pointer, so raw has to be read before the move.
    template <class T>
    T* declare(const Line& line, const std::string& name, std::unique_ptr<T> type) {
        if (scalarKind(name)) fail(line, "nome", "\"" + name + "\" é um tipo simples");
        if (area_.byName_.count(name)) fail(line, "nome", "\"" + name + "\" já declarado");
        T* raw = type.get();
        area_.byName_.emplace(name, raw);
        area_.types_.push_back(std::move(type));
        return raw;
    }

    // Pass 1: every named type exists before any element refers to it.
    void declareTypes() {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            // Indented lines are read by the header line of their block, so here they are only
            // checked. The search goes back to the nearest line that is not indented; if that is
            // an enum, array or text line, or there is none, nothing would ever read this line.
            if (line.indented) {
                bool insideBlock = false;
                for (std::size_t j = i; j-- > 0;)
                    if (!lines_[j].indented) {
                        const std::string& head = lines_[j].tokens[0];
                        insideBlock = head == "class" || head == "interface" || head == "register";
                        break;
                    }
                if (!insideBlock)
                    fail(line, "declaração", "linha recuada fora de class, interface ou register");
                continue;
            }
            const std::string& kw = line.tokens[0];
            const std::string& name = token(line, 1, "nome");
            if (kw == "enum") {
                std::size_t at = 2;
                std::string xml = name;
                // The quoted XML name is optional, so at moves one token further when it is
                // present. Without it the namespace is token 2 and "=" token 3; with it they are 3
                // and 4. The array branch counts the same way.
                if (quoted(token(line, at, "namespace"))) xml = unquote(line.tokens[at++]);
                std::string ns = resolveNamespace(line, token(line, at++, "namespace"));
                if (token(line, at++, "membros") != "=") fail(line, "membros", "falta \"=\"");
                std::vector<std::string> members(line.tokens.begin() + at, line.tokens.end());
                if (members.empty()) fail(line, "membros", "enumeração sem membros");
                // Each pair of members is compared once, so the message can name the repeated one.
                for (std::size_t a = 0; a < members.size(); ++a)
                    for (std::size_t b = a + 1; b < members.size(); ++b)
                        if (members[a] == members[b])
                            fail(line, "membros", "membro repetido \"" + members[a] + "\"");
                auto* e = declare(line, name, std::make_unique<EnumType>(name, std::move(members)));
                area_.nameSpaces_[e] = ns;
                area_.enums_.push_back({e, xml, ns});
                area_.order_.push_back({ServiceArea::DeclKind::Enum, area_.enums_.size() - 1});
            } else if (kw == "array") {
                std::size_t at = 2;
                std::string xml = name;
                if (quoted(token(line, at, "namespace"))) xml = unquote(line.tokens[at++]);
                std::string ns = resolveNamespace(line, token(line, at++, "namespace"));
                if (token(line, at, "of") != "of") fail(line, "of", "falta \"of\"");
                token(line, at + 1, "tipo do item");
                if (line.tokens.size() > at + 2) {
                    if (token(line, at + 2, "item") != "item") fail(line, "item", "falta \"item\"");
                    token(line, at + 3, "nome do item");
                    if (line.tokens.size() != at + 4) fail(line, "fim", "texto a mais");
                }
                // The array starts with an empty element type, since its item may be declared
                // further down. defineTypes sets it from the line remembered below.
                auto* a = declare(line, name, std::make_unique<ArrayType>(name, FieldType{}));
                area_.nameSpaces_[a] = ns;
                area_.arrays_.push_back({a, xml, ns});
                area_.order_.push_back({ServiceArea::DeclKind::Array, area_.arrays_.size() - 1});
                pendingArrays_.push_back({&line, a});
            } else if (kw == "class") {
                const std::string& xmlTok = token(line, 2, "nome XML");
                if (!quoted(xmlTok)) fail(line, "nome XML", "nome XML entre aspas esperado");
                std::string ns = resolveNamespace(line, token(line, 3, "namespace"));
                // The element class is left out where the service has a single class.
                std::size_t at = 4;
                std::string aliasName;
                if (line.tokens.size() > at && line.tokens[at] == "alias") {
                    aliasName = token(line, at + 1, "alias");
                    at += 2;
                }
                // "extends" and the base name must be the last two tokens, whether or not an alias
                // comes before them. defineBase relies on this when it takes the base name from
                // the end of the line.
                if (line.tokens.size() == at + 2 && line.tokens[at] == "extends")
                    pendingBases_.push_back({&line, name});
                else if (line.tokens.size() != at)
                    fail(line, "fim", "texto a mais");
                auto* cls = declare(line, name, std::make_unique<RemotableClass>(name));
                RemotableClass* alias = nullptr;
                // The alias is declared after cls because it is built from it. It gets its own
                // entry in byName_, so it counts as a type of its own in the register blocks.
                if (!aliasName.empty())
                    alias =
                        declare(line, aliasName, std::make_unique<RemotableClass>(aliasName, cls));
                area_.nameSpaces_[cls] = ns;
                if (alias) area_.nameSpaces_[alias] = ns;
                // The contract class and its alias share one entry, one XML name and one
                // namespace. The item names start empty and are added by defineField.
                area_.contracts_.push_back({cls, alias, unquote(xmlTok), ns, {}});
                area_.order_.push_back({ServiceArea::DeclKind::Class, area_.contracts_.size() - 1});
                // The block is the run of indented lines that follows in lines_. They are only
                // collected, because their types may not exist yet.
                for (std::size_t j = i + 1; j < lines_.size() && lines_[j].indented; ++j)
                    pendingFields_.push_back({&lines_[j], cls});
            } else if (kw == "text") {
                std::string ns = resolveNamespace(line, token(line, 2, "namespace"));
                if (line.tokens.size() != 3) fail(line, "fim", "texto a mais");
                // A text type has no separate XML name: the declared name is stored for both.
                auto* t = declare(line, name, std::make_unique<XSTypeInfo>(TypeKind::String, name));
                area_.nameSpaces_[t] = ns;
                area_.texts_.push_back({t, name, ns});
                area_.order_.push_back({ServiceArea::DeclKind::Text, area_.texts_.size() - 1});
            } else if (kw == "register") {
                if (line.tokens.size() != 2) fail(line, "fim", "texto a mais");
                ServiceArea::RegistrationStep step{name, {}};
                std::vector<const Line*> body;
                for (std::size_t j = i + 1; j < lines_.size() && lines_[j].indented; ++j)
                    body.push_back(&lines_[j]);
                // pendingSteps_ and steps_ grow together, so one index finds both the body lines
                // and the step they belong to.
                pendingSteps_.push_back(std::move(body));
                area_.steps_.push_back(std::move(step));
            } else if (kw == "interface") {
                ServiceArea::InterfaceDecl decl;
                std::string guid;
                decl.nameSpace = resolveNamespace(line, token(line, 2, "namespace"));
                decl.encoding = token(line, 3, "codificação");
                if (decl.encoding == "none") decl.encoding.clear();  // the run time's default
                if (line.tokens.size() == 6 && line.tokens[4] == "guid")
                    guid = line.tokens[5];
                else if (line.tokens.size() != 4)
                    fail(line, "fim", "texto a mais");
                // Interfaces are not entered in byName_, so declare cannot notice a repeated one
                // and the check is made here. For the same reason a register block cannot list an
                // interface.
                for (const auto& other : area_.interfaces_)
                    if (other.intf->name() == name) fail(line, "nome", "interface repetida");
                decl.intf = std::make_shared<InvokableInterface>(name, guid);
                area_.interfaces_.push_back(std::move(decl));
                area_.order_.push_back(
                    {ServiceArea::DeclKind::Interface, area_.interfaces_.size() - 1});
                std::vector<const Line*> body;
                for (std::size_t j = i + 1; j < lines_.size() && lines_[j].indented; ++j)
                    body.push_back(&lines_[j]);
                // The index is kept instead of a pointer, because interfaces_ may move its
                // elements as later interfaces are added.
                pendingInterfaces_.push_back({area_.interfaces_.size() - 1, std::move(body)});
            } else {
                fail(line, "declaração", "declaração desconhecida \"" + kw + "\"");
            }
        }
    }

    // Simple names win over declared ones and give a FieldType with a null info; typeText depends
    // on that null to leave out the namespace. For a declared type the kind is taken from the type
    // itself, so an alias also resolves as a class.
    FieldType resolveType(const Line& line, const std::string& name, std::string_view field) {
        if (auto k = scalarKind(name)) return FieldType{*k, nullptr};
        auto it = area_.byName_.find(name);
        if (it == area_.byName_.end()) fail(line, field, "tipo desconhecido \"" + name + "\"");
        return FieldType{it->second->kind(), it->second};
    }

    // The second pass, whose order matters. Arrays get their elements first because defineField
    // and defineInterface compare or inspect them, and bases are set before any fields are added.
    void defineTypes() {
        for (const auto& [line, arr] : pendingArrays_) {
            // The item type is token 4, or token 5 when a quoted XML name shifts it. The first
            // pass has already checked that it is there.
            std::size_t at = quoted(line->tokens[2]) ? 5 : 4;
            FieldType element = resolveType(*line, line->tokens[at], "tipo do item");
            if (element.kind == TypeKind::Array)
                fail(*line, "tipo do item", "array de arrays não é suportado");
            arr->setElement(element);
        }
        for (const auto& [line, name] : pendingBases_) defineBase(*line, name);
        for (const auto& [line, cls] : pendingFields_) defineField(*line, *cls);
        for (auto& [index, body] : pendingInterfaces_) defineInterface(index, body);
        // Without a register block order_ stays in the order of declaration.
        if (!area_.steps_.empty()) defineRegistrationOrder();
    }

    // A contract derived from another: the base's elements come first on the wire.
    void defineBase(const Line& line, const std::string& name) {
        // The cast is valid because the name comes from a class line, and declare has stored a
        // RemotableClass under it. A base declared later in the file is found as well, since the
        // first pass is complete.
        auto* cls = static_cast<RemotableClass*>(area_.byName_.find(name)->second);
        const std::string& baseName = line.tokens.back();
        FieldType base = resolveType(line, baseName, "extends");
        // An alias is of class kind too, so the kind test alone would let it through as a base.
        if (base.kind != TypeKind::Class || isElementClass(base.info))
            fail(line, "extends", "\"" + baseName + "\" não é uma classe de contrato");
        try {
            // A refusal by setParent arrives as ESOAPError without a position; catching it here
            // adds the line of the file.
            cls->setParent(base.classType());
        } catch (const ESOAPError& e) {
            fail(line, "extends", e.Message());
        }
    }

    // Tells whether a type is the alias of some contract. The test of c.alias keeps a null type
    // from matching contracts that have no alias.
    bool isElementClass(const XSTypeInfo* type) const {
        for (const auto& c : area_.contracts_)
            if (c.alias && c.alias == type) return true;
        return false;
    }

    // The registration order the file states: every type of the area once, each contract
    // class before its element class. A name given twice would register two entries for one
    // type, so it is refused here, at load, with its name.
    void defineRegistrationOrder() {
        std::map<std::string, const Line*, std::less<>> seen;
        std::vector<ServiceArea::Decl> types;
        for (std::size_t s = 0; s < area_.steps_.size(); ++s) {
            for (const Line* line : pendingSteps_[s]) {
                for (const std::string& name : line->tokens) {
                    auto it = area_.byName_.find(name);
                    if (it == area_.byName_.end())
                        fail(*line, "registro", "tipo desconhecido \"" + name + "\"");
                    // The map remembers the line of the first mention, so that a repeated name can
                    // be reported with both places.
                    auto [at, fresh] = seen.emplace(name, line);
                    if (!fresh)
                        fail(*line, "registro",
                             "\"" + name + "\" registrado duas vezes (a primeira na linha " +
                                 std::to_string(at->second->number) + ")");
                    // seen already holds this name and all earlier ones when declOf is called, and
                    // that is how declOf can tell whether a contract class came before its alias.
                    types.push_back(declOf(*line, it->second, seen));
                    area_.steps_[s].names.push_back(name);
                }
            }
        }
        // The reverse check: a declared type that no register block names would silently stay
        // unregistered. Aliases are in byName_ as well, so they must be listed too.
        for (const auto& [name, type] : area_.byName_)
            if (!seen.count(name))
                fail(*pendingSteps_.back().back(), "registro",
                     "\"" + name + "\" não está na ordem de registro");
        // Interfaces go first, in the order of declaration, followed by the types as listed. This
        // replaces the Class entries of the first pass by separate Contract and Element entries,
        // so each of the two classes can have its own place.
        std::vector<ServiceArea::Decl> order;
        for (const auto& d : area_.order_)
            if (d.kind == ServiceArea::DeclKind::Interface) order.push_back(d);
        order.insert(order.end(), types.begin(), types.end());
        area_.order_ = std::move(order);
    }

    // Finds the list and index of a type by comparing pointers. A class gives Contract or Element,
    // never Class, because with a stated order the contract and its alias are registered one at a
    // time.
    ServiceArea::Decl declOf(const Line& line, const XSTypeInfo* type,
                             const std::map<std::string, const Line*, std::less<>>& seen) {
        for (std::size_t i = 0; i < area_.enums_.size(); ++i)
            if (area_.enums_[i].type == type) return {ServiceArea::DeclKind::Enum, i};
        for (std::size_t i = 0; i < area_.arrays_.size(); ++i)
            if (area_.arrays_[i].type == type) return {ServiceArea::DeclKind::Array, i};
        for (std::size_t i = 0; i < area_.texts_.size(); ++i)
            if (area_.texts_[i].type == type) return {ServiceArea::DeclKind::Text, i};
        for (std::size_t i = 0; i < area_.contracts_.size(); ++i) {
            const auto& c = area_.contracts_[i];
            if (c.cls == type) return {ServiceArea::DeclKind::Contract, i};
            if (c.alias && c.alias == type) {
                if (!seen.count(c.cls->name()))
                    fail(line, "registro",
                         "a classe " + c.alias->name() + " vem antes de " + c.cls->name());
                return {ServiceArea::DeclKind::Element, i};
            }
        }
        // Each type passed to declare is also put in one of the four lists searched above, so this
        // point is reached only if a new kind of declaration is added without a search here.
        fail(line, "registro", "tipo sem declaração \"" + type->name() + "\"");
    }

    // Reads a field line: name, type, an optional "of T item X" for arrays, then marks. With that
    // clause the marks start at token 6, without it at token 2.
    void defineField(const Line& line, RemotableClass& cls) {
        FieldInfo field;
        field.name = line.tokens[0];
        field.type = resolveType(line, token(line, 1, "tipo"), "tipo");
        std::size_t at = 2;
        std::string item;
        if (field.type.kind == TypeKind::Array && line.tokens.size() > 2 &&
            line.tokens[2] == "of") {
            FieldType of = resolveType(line, token(line, 3, "tipo do item"), "tipo do item");
            // The item type is written again on the field line and must equal the one the array
            // was declared with, so the two places cannot drift apart.
            if (!(of == field.type.arrayType()->element()))
                fail(line, "tipo do item",
                     "o array " + field.type.displayName() + " é de " +
                         field.type.arrayType()->element().displayName() + ", não " +
                         of.displayName());
            if (token(line, 4, "item") != "item") fail(line, "item", "falta \"item\"");
            item = token(line, 5, "nome do item");
            at = 6;
        } else if (field.type.kind == TypeKind::Class && isElementClass(field.type.info)) {
            // Fields must name the contract class itself. An alias is only a second class for the
            // same contract and is refused here as a field's type.
            fail(line, "tipo", "o elemento usa o alias " + field.type.displayName());
        }
        for (; at < line.tokens.size(); ++at) {
            const std::string& f = line.tokens[at];
            int bit = f == "opt"           ? efOptional
                      : f == "nil"         ? efNillable
                      : f == "unbounded"   ? efUnbounded
                      : f == "unqualified" ? efUnqualified
                      : f == "ref"         ? efReference
                                           : 0;
            if (!bit) fail(line, "marcas", "marca desconhecida \"" + f + "\"");
            // Each mark is one bit in flags, so repeating one would change nothing; it is refused
            // as a slip in the file.
            if (field.flags & bit) fail(line, "marcas", "marca repetida \"" + f + "\"");
            field.flags |= bit;
        }
        try {
            cls.addField(field);
        } catch (const ESOAPError& e) {
            fail(line, "nome", e.Message());
        }
        // The item name is stored with the contract that owns the class, found by pointer, and
        // registerWith passes it on after registering the class. It is added only once addField
        // has accepted the field.
        if (!item.empty())
            for (auto& c : area_.contracts_)
                if (c.cls == &cls) c.itemNames.emplace_back(field.name, item);
    }

    // Reads the body of an interface. Each op line opens a method, and the param and result lines
    // after it belong to that method until the next op. Names and registration data go to
    // decl.methods, types and modes to signatures; the two lists grow in step.
    void defineInterface(std::size_t index, const std::vector<const Line*>& body) {
        ServiceArea::InterfaceDecl& decl = area_.interfaces_[index];
        ServiceArea::MethodDecl* method = nullptr;
        InvokableMethod* signature = nullptr;
        std::vector<InvokableMethod> signatures;
        for (const Line* l : body) {
            const Line& line = *l;
            const std::string& kw = line.tokens[0];
            if (kw == "action") {
                // Set even for "none", because registerWith goes by this flag and not by the text.
                // An empty action is thus different from having no action line.
                decl.hasAction = true;
                if (token(line, 1, "namespace") == "none") {
                    if (line.tokens.size() > 2) fail(line, "fim", "texto a mais");
                    continue;  // an empty action, registered as such
                }
                std::string ns = resolveNamespace(line, line.tokens[1]);
                // The action is the resolved namespace with the optional third token joined on
                // directly, so any separator must be part of one of them.
                decl.action = ns + (line.tokens.size() > 2 ? line.tokens[2] : std::string());
                if (line.tokens.size() > 3) fail(line, "fim", "texto a mais");
            } else if (kw == "credentials-in-url") {
                if (line.tokens.size() != 1) fail(line, "fim", "texto a mais");
                decl.credentialsInUrl = true;
            } else if (kw == "options") {
                for (std::size_t i = 1; i < line.tokens.size(); ++i) {
                    auto o = invokeOption(line.tokens[i]);
                    if (!o) fail(line, "opções", "opção desconhecida \"" + line.tokens[i] + "\"");
                    decl.options += {*o};
                }
            } else if (kw == "op") {
                ServiceArea::MethodDecl m;
                m.name = token(line, 1, "nome");
                for (const auto& other : decl.methods)
                    if (other.name == m.name) fail(line, "nome", "operação repetida");
                InvokableMethod sig;
                sig.name = m.name;
                // Attributes come in pairs of key and value, hence the step of 2. A key at the end
                // of the line without a value is caught by token, which names the key.
                for (std::size_t i = 2; i < line.tokens.size(); i += 2) {
                    const std::string& key = line.tokens[i];
                    const std::string& value = token(line, i + 1, key);
                    if (key == "returns") {
                        sig.result = resolveType(line, value, "returns");
                    } else if (key == "flags") {
                        // Writing the attribute is what requests the method registration, so
                        // "flags 0" still causes one.
                        m.hasMethodInfo = true;
                        m.flags = number(line, value, "flags");
                    } else if (key == "return") {
                        m.returnName = value;
                    } else {
                        fail(line, key, "atributo desconhecido");
                    }
                }
                decl.methods.push_back(std::move(m));
                // Both pointers are taken again after each push_back, because a growing vector may
                // move its elements and leave the old pointers invalid.
                method = &decl.methods.back();
                signatures.push_back(std::move(sig));
                signature = &signatures.back();
            } else if (kw == "param" || kw == "result") {
                if (!method) fail(line, kw, "fora de uma operação");
                if (kw == "result") {
                    if (method->resultRegistered) fail(line, "result", "resultado repetido");
                    // registerWith dereferences the result type of every registered result, so an
                    // operation without "returns" must be stopped here.
                    if (!signature->result)
                        fail(line, "result", "a operação " + method->name + " não tem resultado");
                    if (token(line, 1, "reg") != "reg") fail(line, "reg", "falta \"reg\"");
                    method->resultRegistered = true;
                    method->resultFlags = number(line, token(line, 2, "reg"), "reg");
                    for (std::size_t i = 3; i < line.tokens.size(); ++i) {
                        if (line.tokens[i] == "bare")
                            method->resultBare = true;
                        else if (line.tokens[i] == "item")
                            method->resultItem = token(line, ++i, "item");
                        else
                            fail(line, line.tokens[i], "atributo desconhecido");
                    }
                    continue;
                }
                ServiceArea::ParamDecl p;
                p.name = token(line, 1, "nome");
                for (const auto& other : signature->params)
                    if (other.name == p.name) fail(line, "nome", "parâmetro repetido");
                FieldType type = resolveType(line, token(line, 2, "tipo"), "tipo");
                ParamMode mode = ParamMode::In;
                for (std::size_t i = 3; i < line.tokens.size(); i += 2) {
                    const std::string& key = line.tokens[i];
                    if (key == "bare") {
                        p.bare = true;
                        // A single word has no value, so stepping back by one turns the loop's
                        // step of 2 into 1. For "param p T bare reg 4", i goes from 3 to 4, where
                        // reg takes token 5 as its value, and then to 6, the end.
                        --i;
                        continue;
                    }
                    if (key == "inout" || key == "out") {
                        mode = key == "out" ? ParamMode::Out : ParamMode::InOut;
                        --i;
                        continue;
                    }
                    const std::string& value = token(line, i + 1, key);
                    if (key == "item")
                        p.item = value;
                    else if (key == "reg") {
                        p.registered = true;
                        p.flags = number(line, value, "reg");
                    } else
                        fail(line, key, "atributo desconhecido");
                }
                // An array needs an item name and other types must not have one, so the two
                // conditions have to agree. Byte arrays are exempt and may come with or without
                // it.
                bool byteArray = type.kind == TypeKind::Array &&
                                 type.arrayType()->element().kind == TypeKind::Byte;
                if (!byteArray && (type.kind == TypeKind::Array) != !p.item.empty())
                    fail(line, "item",
                         type.kind == TypeKind::Array
                             ? "parâmetro de array sem nome de item"
                             : "nome de item num parâmetro que não é array");
                method->params.push_back(p);
                // Added side by side with method->params, so one index fits both lists.
                // registerWith relies on this to find a parameter's type.
                signature->params.push_back(InvokableParam{p.name, type, mode});
            } else {
                fail(line, "declaração", "declaração desconhecida \"" + kw + "\"");
            }
        }
        // The signatures are handed over only now, because their parameters arrive on lines after
        // the op line.
        for (auto& sig : signatures) decl.intf->addMethod(std::move(sig));
    }

    ServiceArea& area_;
    // An entry with an empty value means the host was asked for and is not set.
    std::map<std::string, std::optional<std::string>> hosts_;
    std::vector<Line> lines_;
    std::vector<std::pair<const Line*, ArrayType*>> pendingArrays_;
    std::vector<PendingField> pendingFields_;
    std::vector<std::pair<std::size_t, std::vector<const Line*>>> pendingInterfaces_;
    std::vector<std::pair<const Line*, std::string>> pendingBases_;
    std::vector<std::vector<const Line*>> pendingSteps_;
};

// The area must be held by a shared_ptr from the start, since interfaceNamed calls
// shared_from_this. If the parser throws, the half-filled area is released and the caller gets
// nothing.
std::shared_ptr<const ServiceArea> ServiceArea::parse(std::string_view text,
                                                      std::string sourceName) {
    auto area = std::make_shared<ServiceArea>();
    area->sourceName_ = std::move(sourceName);
    ContractFileParser(*area, text).run();
    return area;
}

// Gives null both for an unknown name and for a type of another kind; the kind test is also what
// makes the cast valid. Aliases are found here like any other class.
std::shared_ptr<const RemotableClass> ServiceArea::classNamed(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end() || it->second->kind() != TypeKind::Class) return nullptr;
    return share(static_cast<const RemotableClass*>(it->second));
}

std::shared_ptr<const EnumType> ServiceArea::enumNamed(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end() || it->second->kind() != TypeKind::Enumeration) return nullptr;
    return share(static_cast<const EnumType*>(it->second));
}

std::shared_ptr<const ArrayType> ServiceArea::arrayNamed(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end() || it->second->kind() != TypeKind::Array) return nullptr;
    return share(static_cast<const ArrayType*>(it->second));
}

std::shared_ptr<const InvokableInterface> ServiceArea::interfaceNamed(std::string_view name) const {
    // The returned pointer refers to the interface but shares ownership of the whole area, so the
    // area stays alive as long as someone holds the interface.
    for (const auto& i : interfaces_)
        if (i.intf->name() == name)
            return std::shared_ptr<const InvokableInterface>(shared_from_this(), i.intf.get());
    return nullptr;
}

// An unknown type gives an empty string, not an error.
std::string ServiceArea::nameSpaceOf(const XSTypeInfo& type) const {
    auto it = nameSpaces_.find(&type);
    return it == nameSpaces_.end() ? std::string() : it->second;
}

// Unlike classNamed, an unknown name or one that is not a class throws here, with the source of
// the area in the message.
std::unique_ptr<TRemotable> ServiceArea::create(std::string_view className) const {
    auto cls = classNamed(className);
    if (!cls) throw ESOAPError(sourceName_ + " não declara a classe " + std::string(className));
    return makeRemotable(std::move(cls));
}

void ServiceArea::registerWith(TInvokableClassRegistry& invokables,
                               TRemotableTypeRegistry& types) const {
    // Nothing calls a service whose namespace cannot be written; it is left out whole.
    if (!missingSettings_.empty()) return;
    // Builds the option text for a parameter or result: nothing for a simple type, the namespace
    // for a declared one, and for an array with an item name that name as well.
    auto typeText = [this](const FieldType& type, const std::string& item) -> std::string {
        if (!type.info) return {};
        std::string ns = nameSpaceOf(*type.info);
        return type.kind == TypeKind::Array && !item.empty() ? arrayText(ns, item)
                                                             : namespaceText(ns);
    };
    for (const Decl& d : order_) {
        switch (d.kind) {
            case DeclKind::Interface: {
                const InterfaceDecl& decl = interfaces_[d.index];
                auto intf = interfaceNamed(decl.intf->name());
                invokables.RegisterInterface(intf, decl.nameSpace, decl.encoding, "", "");
                // The interface itself is registered first; its action, options, methods and
                // parameters all refer to it afterwards.
                if (decl.hasAction) invokables.RegisterDefaultSOAPAction(*intf, decl.action);
                if (!(decl.options == TIntfInvokeOptions()))
                    invokables.RegisterInvokeOptions(*intf, decl.options);
                for (const MethodDecl& m : decl.methods) {
                    const InvokableMethod* sig = intf->method(m.name);
                    // Without a "return" attribute, an operation named Get has the result name
                    // GetResult. The same name is used for the method and for its result
                    // parameter, so both registrations agree.
                    std::string resultName =
                        m.returnName.empty() ? m.name + "Result" : m.returnName;
                    // A bare parameter or result leaves out the namespace and keeps only the item
                    // name, if it has one.
                    auto info = [&](bool bare, const FieldType& type, const std::string& item) {
                        if (!bare) return typeText(type, item);
                        return item.empty() ? std::string() : "[ArrayItemName=\"" + item + "\"]";
                    };
                    if (m.hasMethodInfo)
                        invokables.RegisterMethodInfo(
                            *intf, m.name, "", "[ReturnName=\"" + resultName + "\"]", m.flags);
                    for (std::size_t i = 0; i < m.params.size(); ++i) {
                        const ParamDecl& p = m.params[i];
                        // Parameters without "reg" are skipped, but i still counts them, which
                        // keeps it in line with sig->params.
                        if (!p.registered) continue;
                        invokables.RegisterParamInfo(*intf, m.name, p.name, "",
                                                     info(p.bare, sig->params[i].type, p.item),
                                                     p.flags);
                    }
                    if (m.resultRegistered)
                        invokables.RegisterParamInfo(*intf, m.name, resultName, "",
                                                     info(m.resultBare, *sig->result, m.resultItem),
                                                     m.resultFlags);
                }
                break;
            }
            case DeclKind::Enum:
            case DeclKind::Array:
            case DeclKind::Text: {
                const TypeDecl& t = d.kind == DeclKind::Enum    ? enums_[d.index]
                                    : d.kind == DeclKind::Array ? arrays_[d.index]
                                                                : texts_[d.index];
                const std::string& name = t.type->name();
                // The external name is passed only when it differs from the registered one; an
                // empty string stands for no difference.
                types.RegisterXSInfo(share(t.type), t.nameSpace, name,
                                     t.xmlName == name ? std::string() : t.xmlName);
                break;
            }
            case DeclKind::Class:
            case DeclKind::Contract:
            case DeclKind::Element: {
                const Contract& c = contracts_[d.index];
                // The comparison is made for each class separately. For a contract A with XML name
                // A and alias B, A gets an empty external name while B gets "A".
                auto external = [&c](const RemotableClass* k) {
                    return k->name() == c.xmlName ? std::string() : c.xmlName;
                };
                // Contract registers only the contract class, Element only the alias, and Class
                // both of them, the contract class first. The item names belong to the contract
                // class and follow its registration.
                if (d.kind != DeclKind::Element) {
                    types.RegisterXSClass(share(c.cls), c.nameSpace, c.cls->name(), external(c.cls),
                                          false, TObjMultiOptions::ocDefault);
                    for (const auto& [element, item] : c.itemNames)
                        types.RegisterExternalPropName(share(c.cls), element,
                                                       "[ArrayItemName=\"" + item + "\"]");
                }
                if (d.kind != DeclKind::Contract && c.alias)
                    types.RegisterXSClass(share(c.alias), c.nameSpace, c.alias->name(),
                                          external(c.alias), false, TObjMultiOptions::ocDefault);
                break;
            }
        }
    }
}

}  // namespace zv
