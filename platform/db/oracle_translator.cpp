/*
 * Turns a statement written in the Oracle dialect into text that SQLite can run. The text is cut
 * into tokens, the tokens are rewritten range by range, with parentheses handled from the inside
 * out, and the result is joined back with blanks. A range that starts with SELECT also gets its
 * outer-join marks and ROWNUM limits rewritten before its operators become function calls.
 * Constructs known to have no counterpart raise EDatabaseError. Finished translations are shared
 * between callers through a cache guarded by a mutex.
 */
#include "platform/db/oracle_translator.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>

#include "platform/db/catalogue.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// String and QIdent tokens keep their quotes in the text, so a quoted "FROM" cannot be taken for
// the keyword. Outer is the whole "(+)" mark as one token, which keeps it out of the counting of
// parentheses.
enum class Tk { Ident, QIdent, String, Number, Param, Op, Outer };

struct Token {
    Tk kind;
    std::string text;
    std::string up;  // upper-case text of identifiers and keywords
};

using Tokens = std::vector<Token>;

[[noreturn]] void unsupported(const std::string& construct) {
    throw EDatabaseError("SQL construct not supported by the embedded database: " + construct);
}

// For kinds other than Ident, `up` is the text unchanged, because the case of quoted names and
// strings matters.
Token tok(Tk kind, std::string text) {
    Token t{kind, text, kind == Tk::Ident ? UpperCase(text) : text};
    return t;
}

Token ident(const std::string& text) {
    return tok(Tk::Ident, text);
}
Token op(const std::string& text) {
    return tok(Tk::Op, text);
}

// Inner quotes are doubled, so O'Neil becomes 'O''Neil'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// Bytes from 0x80 up count as letters, so a name with UTF-8 characters stays one token.
bool isIdentStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool isIdentChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

// Cuts the text from left to right into tokens, dropping blanks and comments. Token text stays as
// written, quotes included, so joining the tokens gives an equivalent statement. A block comment
// without an end swallows the rest of the text, while an open quote raises.
Tokens tokenize(const std::string& sql) {
    Tokens out;
    std::size_t i = 0, n = sql.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            auto end = sql.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (true) {
                if (j >= n) throw EDatabaseError("Unterminated quoted text in SQL");
                if (sql[j] == static_cast<char>(c)) {
                    // A doubled quote stands for the quote itself and does not end the text:
                    // 'a''b' is one token, kept with both inner quotes.
                    if (j + 1 < n && sql[j + 1] == static_cast<char>(c)) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.push_back(tok(c == '\'' ? Tk::String : Tk::QIdent, sql.substr(i, j - i + 1)));
            i = j + 1;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n &&
                                       std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            std::size_t j = i;
            while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            // In "1..10" the number ends at 1, because a dot followed by another dot is no decimal
            // point.
            if (j < n && sql[j] == '.' && !(j + 1 < n && sql[j + 1] == '.')) {
                ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            }
            // The letter e belongs to the number when a digit follows, with or without a sign
            // before it. So "1e5" and "1e-5" are one token, while "2e" is the number 2 and then a
            // name.
            if (j < n && (sql[j] == 'e' || sql[j] == 'E') && j + 1 < n &&
                (std::isdigit(static_cast<unsigned char>(sql[j + 1])) ||
                 ((sql[j + 1] == '+' || sql[j + 1] == '-') && j + 2 < n &&
                  std::isdigit(static_cast<unsigned char>(sql[j + 2]))))) {
                j += 2;
                while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            }
            out.push_back(tok(Tk::Number, sql.substr(i, j - i)));
            i = j;
        } else if (c == '?') {
            // Digits directly after the mark stay with it, so the numbered parameter "?12" is one
            // token.
            std::size_t j = i + 1;
            while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            out.push_back(tok(Tk::Param, sql.substr(i, j - i)));
            i = j;
        } else if (isIdentStart(c)) {
            std::size_t j = i;
            while (j < n && isIdentChar(static_cast<unsigned char>(sql[j]))) ++j;
            out.push_back(tok(Tk::Ident, sql.substr(i, j - i)));
            i = j;
        } else if (c == '(') {
            // "(+)", the outer-join mark, blanks allowed inside.
            std::size_t j = i + 1;
            while (j < n && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
            if (j < n && sql[j] == '+') {
                std::size_t k = j + 1;
                while (k < n && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
                if (k < n && sql[k] == ')') {
                    out.push_back(tok(Tk::Outer, "(+)"));
                    i = k + 1;
                    continue;
                }
            }
            out.push_back(op("("));
            ++i;
        } else {
            // Pairs are tried before single characters, or "<=" would come out as "<" and "=" and
            // be joined with a blank between them.
            static const char* const two[] = {"||", "<=", ">=", "<>", "!=", ":=", "=>", "**"};
            bool matched = false;
            for (const char* t : two) {
                if (sql.compare(i, 2, t) == 0) {
                    out.push_back(op(t));
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                out.push_back(op(std::string(1, static_cast<char>(c))));
                ++i;
            }
        }
    }
    return out;
}

// The blank between tokens keeps neighbouring words apart. SQLite also accepts it around dots, so
// "A . B" still names a column.
std::string join(const Tokens& t) {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i) out += ' ';
        out += t[i].text;
    }
    return out;
}

bool isOp(const Token& t, const char* s) {
    return t.kind == Tk::Op && t.text == s;
}
bool isKw(const Token& t, const char* s) {
    return t.kind == Tk::Ident && t.up == s;
}

// Index of the ')' matching the '(' at `open`.
std::size_t matching(const Tokens& t, std::size_t open, std::size_t end) {
    // The token at `open` must be the "(" itself: it takes the depth to 1, and the ")" that brings
    // it back to 0 is the match.
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
        if (isOp(t[i], "(")) ++depth;
        if (isOp(t[i], ")") && --depth == 0) return i;
    }
    throw EDatabaseError("Unbalanced parentheses in SQL");
}

// Pieces of [b, e) split at commas outside parentheses.
std::vector<std::pair<std::size_t, std::size_t>> splitArgs(const Tokens& t, std::size_t b,
                                                           std::size_t e) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    int depth = 0;
    std::size_t start = b;
    for (std::size_t i = b; i < e; ++i) {
        if (isOp(t[i], "(")) ++depth;
        if (isOp(t[i], ")")) --depth;
        if (depth == 0 && isOp(t[i], ",")) {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    // An empty list gives no pieces, so a call with "()" has no arguments. Once a comma was seen
    // the last piece is added even when empty, so "a," counts as two.
    if (start < e || !out.empty()) out.emplace_back(start, e);
    return out;
}

// A dotted name starting with one of these upper-case words is read as a server table or routine;
// with another first part it stays an alias and a column. Look the words up in upper case.
const std::set<std::string>& schemas() {
    static const std::set<std::string> s = {"ZORVA", "ZORVA_FIN", "ZORVA_MAT", "ZORVA_FIS",
                                            "ZORVA_VEN", "ZORVA_RH", "ZORVA_GER", "ZORVA_PCP",
                                            "ZORVA_PEC", "ZORVA_ACAD", "ZORVA_COOP",
                                            // The server's own package of large objects.
                                            "DBMS_LOB"};
    return s;
}

// Words that can neither be an alias nor start an operand. A word added here ends an expression in
// the arithmetic pass, and after DUAL it no longer counts as an alias; a word taken out has the
// opposite effect. CASE is listed but let through by startsOperand.
const std::set<std::string>& keywords() {
    static const std::set<std::string> k = {
        "SELECT",     "FROM",    "WHERE",     "AND",     "OR",       "NOT",        "THEN",
        "WHEN",       "ELSE",    "END",       "CASE",    "AS",       "ON",         "BY",
        "HAVING",     "IN",      "IS",        "LIKE",    "BETWEEN",  "SET",        "VALUES",
        "UNION",      "ALL",     "ORDER",     "GROUP",   "JOIN",     "LEFT",       "RIGHT",
        "INNER",      "OUTER",   "CROSS",     "FULL",    "DISTINCT", "ASC",        "DESC",
        "LIMIT",      "OFFSET",  "INTO",      "EXISTS",  "ESCAPE",   "UPDATE",     "DELETE",
        "INSERT",     "EXCEPT",  "INTERSECT", "WITH",    "OVER",     "PARTITION",  "USING",
        "NATURAL",    "COLLATE", "DEFAULT",   "PRIMARY", "KEY",      "REFERENCES", "CHECK",
        "CONSTRAINT", "UNIQUE",  "CREATE",    "TABLE",   "INDEX",    "NULLS",      "ANY",
        "SOME",       "MINUS",   "PRIOR",     "CONNECT", "START",    "FOR",        "RETURNING"};
    return k;
}

bool isKeyword(const Token& t) {
    return t.kind == Tk::Ident && keywords().count(t.up);
}

// ---- the rewriting of one range ---------------------------------------------------------

Tokens xlateRange(const Tokens& t, std::size_t b, std::size_t e);
Tokens arithmetic(const Tokens& t);
Tokens queryPasses(const Tokens& t);

void append(Tokens& out, const Tokens& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The parentheses keep an argument whole when it is set between CASE keywords, whatever operators
// it contains.
Tokens wrapped(const Tokens& inner) {
    Tokens out{op("(")};
    append(out, inner);
    out.push_back(op(")"));
    return out;
}

// A subquery with one row and one column stands in for DUAL, so selecting from it gives one row
// without a table in the file.
Tokens dualTable() {
    return {op("("), ident("SELECT"), tok(Tk::String, "'X'"), ident("AS"), ident("DUMMY"), op(")")};
}

// Translated pieces of the argument list inside the parentheses at [open, close].
std::vector<Tokens> argsOf(const Tokens& t, std::size_t open, std::size_t close) {
    // Each argument goes through the full rewriting, so nested calls and subqueries are already
    // translated when the outer function gets them.
    std::vector<Tokens> out;
    for (auto [b, e] : splitArgs(t, open + 1, close)) out.push_back(xlateRange(t, b, e));
    return out;
}

Tokens call(const std::string& fn, const std::vector<Tokens>& args) {
    Tokens out{ident(fn), op("(")};
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out.push_back(op(","));
        append(out, args[i]);
    }
    out.push_back(op(")"));
    return out;
}

// A function of the server's dialect at t[i] with its arguments at [open, close].
bool mapFunction(const Tokens& t, std::size_t i, std::size_t open, std::size_t close, Tokens& out) {
    // Returns true when the call was written to `out`, and the caller then skips past its ")". On
    // false nothing was written and the caller keeps the call under its own name. Arguments are
    // translated inside the branch that needs them, so an unmatched name costs no work here.
    const std::string& f = t[i].up;
    // The functions with the zv_ prefix are not part of SQLite, so the connection must have them
    // registered before the translated text is prepared.
    static const std::map<std::string, std::string> renamed = {
        {"TRUNC", "zv_trunc"},
        {"TO_CHAR", "zv_to_char"},
        {"TO_NUMBER", "zv_to_number"},
        {"TO_DATE", "zv_to_date"},
        {"ADD_MONTHS", "zv_add_months"},
        {"LAST_DAY", "zv_last_day"},
        {"LPAD", "zv_lpad"},
        {"RPAD", "zv_rpad"},
        {"MOD", "zv_mod"},
        {"CEIL", "zv_ceil"},
        {"FLOOR", "zv_floor"},
        {"INSTR", "zv_instr"},
        {"MONTHS_BETWEEN", "zv_months_between"},
        {"CONCAT", "zv_cat"},
        {"NVL", "COALESCE"},
        {"GREATEST", "MAX"},
        {"LEAST", "MIN"}};
    auto args = [&] { return argsOf(t, open, close); };
    if (auto it = renamed.find(f); it != renamed.end()) {
        auto a = args();
        if ((f == "NVL" || f == "CONCAT") && a.size() != 2)
            unsupported(f + " with " + std::to_string(a.size()) + " arguments");
        // With one argument, SQLite's MAX and MIN are aggregates and would fold the rows into one.
        if ((f == "GREATEST" || f == "LEAST") && a.size() < 2)
            unsupported(f + " with one argument");
        append(out, call(it->second, a));
        return true;
    }
    if (f == "DECODE") {
        auto a = args();
        if (a.size() < 3) unsupported("DECODE with fewer than 3 arguments");
        Tokens c{op("("), ident("CASE")};
        // Search and result pairs start at index 1, and one argument left over is the default.
        // DECODE(x, 1, 'a', 2, 'b', 'c') has 6 arguments: the pairs are at 1 and 3, and k stops at
        // 5, which becomes the ELSE. With 5 arguments k stops at 5 too, nothing is left, and an
        // unmatched value gives null.
        std::size_t k = 1;
        for (; k + 1 < a.size(); k += 2) {
            c.push_back(ident("WHEN"));
            append(c, wrapped(a[0]));
            // IS rather than "=", because DECODE treats two nulls as equal, and "=" with a null
            // would not match.
            c.push_back(ident("IS"));
            append(c, wrapped(a[k]));
            c.push_back(ident("THEN"));
            append(c, wrapped(a[k + 1]));
        }
        if (k < a.size()) {
            c.push_back(ident("ELSE"));
            append(c, wrapped(a[k]));
        }
        c.push_back(ident("END"));
        c.push_back(op(")"));
        append(out, c);
        return true;
    }
    if (f == "NVL2") {
        auto a = args();
        if (a.size() != 3) unsupported("NVL2 with " + std::to_string(a.size()) + " arguments");
        Tokens c{op("("), ident("CASE"), ident("WHEN")};
        append(c, wrapped(a[0]));
        append(c, {ident("IS"), ident("NOT"), ident("NULL"), ident("THEN")});
        append(c, wrapped(a[1]));
        c.push_back(ident("ELSE"));
        append(c, wrapped(a[2]));
        append(c, {ident("END"), op(")")});
        append(out, c);
        return true;
    }
    if (f == "SUBSTR") {
        auto a = args();
        if (a.size() < 2 || a.size() > 3)
            unsupported("SUBSTR with " + std::to_string(a.size()) + " arguments");
        // The server reads a start of 0 as 1.
        Tokens start{op("("), ident("CASE"), ident("WHEN")};
        append(start, wrapped(a[1]));
        append(start,
               {op("="), tok(Tk::Number, "0"), ident("THEN"), tok(Tk::Number, "1"), ident("ELSE")});
        append(start, wrapped(a[1]));
        append(start, {ident("END"), op(")")});
        // SQLite counts a start of 0 as a place before the first character, so SUBSTR(s, 0, 3)
        // would give two characters. With the CASE the start becomes 1 and three come back. Starts
        // other than 0, negative ones included, pass unchanged.
        a[1] = start;
        append(out, call("SUBSTR", a));
        return true;
    }
    if (f == "REPLACE") {
        auto a = args();
        // SQLite's REPLACE needs three arguments. The empty literal is added after the arguments
        // were translated, so it is not turned into NULL by xlateRange, and a NULL here would make
        // the whole result null.
        if (a.size() == 2) a.push_back({tok(Tk::String, "''")});
        append(out, call("REPLACE", a));
        return true;
    }
    static const std::set<std::string> refused = {
        "REGEXP_LIKE", "REGEXP_SUBSTR", "REGEXP_REPLACE",  "REGEXP_INSTR", "SYS_CONTEXT",
        "USERENV",     "LISTAGG",       "TRANSLATE",       "INITCAP",      "XMLAGG",
        "WM_CONCAT",   "ROWIDTOCHAR",   "NUMTODSINTERVAL", "TO_TIMESTAMP"};
    // Raising here names the function in the error. Names neither mapped nor refused go on to
    // SQLite as they are.
    if (refused.count(f)) unsupported("function " + f);
    return false;
}

// Joins the tokens of a dotted name without blanks: zorva . f becomes "ZORVA.F", the form in which
// routines and sequences are looked up. Quoted parts keep their case and quotes.
std::string chainName(const Tokens& t, std::size_t b, std::size_t e) {
    std::string s;
    for (std::size_t i = b; i < e; ++i) s += t[i].kind == Tk::Ident ? t[i].up : t[i].text;
    return s;
}

// On entry `k` is the token after the name. If an argument list follows, `k` is moved past its
// ")"; a call without parentheses leaves it where it was. Callers go on from `k`, so a new branch
// here must move it as well.
Tokens routineCall(const std::string& name, const Tokens& t, std::size_t& k, std::size_t e) {
    // A large object's length is SQLite's own, which reads the length without the bytes.
    if (name == "DBMS_LOB.GETLENGTH" && k < e && isOp(t[k], "(")) {
        std::size_t close = matching(t, k, e);
        auto a = argsOf(t, k, close);
        if (a.size() != 1)
            unsupported("DBMS_LOB.GETLENGTH with " + std::to_string(a.size()) + " arguments");
        k = close + 1;
        return call("LENGTH", a);
    }
    // The routine must be known at translation time, so a missing one raises before the statement
    // runs.
    if (!serverRoutineExists(name)) unsupported("server routine " + name + " (not available)");
    // The name travels as the first argument: zorva.f(1) becomes zv_call('ZORVA.F', 1).
    std::vector<Tokens> args{{tok(Tk::String, quoted(name))}};
    if (k < e && isOp(t[k], "(")) {
        std::size_t close = matching(t, k, e);
        for (auto& a : argsOf(t, k, close))
            if (!a.empty()) args.push_back(a);
        k = close + 1;
    }
    return call("zv_call", args);
}

// Rewrites the tokens of [b, e) into a new list and leaves the input alone, so indexes into `t`
// stay good throughout. The branches run from the special to the general: parentheses, literals,
// dotted names, function calls, then single words. The order counts, since a word such as USER
// means something else after a dot than on its own.
Tokens xlateRange(const Tokens& t, std::size_t b, std::size_t e) {
    Tokens out;
    std::size_t i = b;
    while (i < e) {
        const Token& x = t[i];
        if (isOp(x, "(")) {
            std::size_t close = matching(t, i, e);
            // The inside is a range of its own, so a subquery has its outer joins and ROWNUM
            // settled before the query around it is looked at.
            append(out, wrapped(xlateRange(t, i + 1, close)));
            i = close + 1;
            continue;
        }
        if (x.kind == Tk::String) {
            // The server treats an empty string literal as NULL, and SQLite tells the two apart.
            out.push_back(x.text == "''" ? ident("NULL") : x);
            ++i;
            continue;
        }
        if (x.kind != Tk::Ident) {
            out.push_back(x);
            ++i;
            continue;
        }
        // A dotted name: ident (. ident)*
        std::size_t k = i + 1;
        // `parts` holds the index of each name in the chain and `k` ends one past it. For
        // ZORVA.T.X starting at i, the parts are i, i + 2 and i + 4, and k is i + 5.
        std::vector<std::size_t> parts{i};
        while (k + 1 < e && isOp(t[k], ".") &&
               (t[k + 1].kind == Tk::Ident || t[k + 1].kind == Tk::QIdent || isOp(t[k + 1], "*"))) {
            parts.push_back(k + 1);
            k += 2;
        }
        // The loop above starts at plain identifiers, so in "a".USER the word USER arrives here
        // alone, after its dot. The flag keeps it a column instead of a call to zv_user.
        bool afterDot = i > b && isOp(t[i - 1], ".");
        const std::string& last = t[parts.back()].up;
        if (parts.size() >= 2 && (last == "NEXTVAL" || last == "CURRVAL")) {
            // The name runs up to the part before the last one: zorva.sq.nextval becomes
            // zv_nextval('ZORVA.SQ').
            std::string seq = chainName(t, i, parts[parts.size() - 2] + 1);
            append(out, call(last == "NEXTVAL" ? "zv_nextval" : "zv_currval",
                             {{tok(Tk::String, quoted(seq))}}));
            i = k;
            continue;
        }
        if (parts.size() >= 2 && schemas().count(x.up)) {
            if (parts.size() > 3) unsupported("name " + chainName(t, i, k));
            std::string name = chainName(t, i, k);
            // "INTO ZORVA.T (" names a table; elsewhere "ZORVA.F (" calls a function.
            bool tablePlace = i > b && (isKw(t[i - 1], "INTO") || isKw(t[i - 1], "TABLE") ||
                                        isKw(t[i - 1], "FROM") || isKw(t[i - 1], "JOIN") ||
                                        isKw(t[i - 1], "UPDATE") || isKw(t[i - 1], "ON"));
            // Three parts are read as schema, package and routine. Two parts are a call when the
            // routine is known, or when "(" follows in a place where no table is expected. So
            // "INSERT INTO ZORVA.T (A)" keeps its table although a parenthesis follows the name.
            bool isCall = parts.size() == 3 || serverRoutineExists(name) ||
                          (!tablePlace && k < e && isOp(t[k], "("));
            if (isCall) {
                append(out, routineCall(name, t, k, e));
            } else if (t[parts[1]].up == "DUAL") {
                append(out, dualTable());
                // Without an alias in the statement the subquery is called DUAL, so DUAL.DUMMY
                // still resolves. In "FROM DUAL D" the word D is the alias and nothing is added,
                // while in "FROM DUAL WHERE" the keyword is no alias.
                if (!(k < e && t[k].kind == Tk::Ident && !isKeyword(t[k])))
                    out.push_back(ident("DUAL"));
            } else {
                out.push_back(ident(mappedTableName(x.up, t[parts[1]].text)));
            }
            i = k;
            continue;
        }
        // Names qualified by an alias are copied untouched, so a column that shares its name with
        // a server function is not rewritten.
        if (parts.size() >= 2 || afterDot) {
            for (std::size_t p = i; p < k; ++p) out.push_back(t[p]);
            i = k;
            continue;
        }
        // A single word.
        const std::string& w = x.up;
        if (i + 1 < e && isOp(t[i + 1], "(")) {
            std::size_t close = matching(t, i + 1, e);
            if (mapFunction(t, i, i + 1, close, out)) {
                i = close + 1;
                continue;
            }
            // Just the word is copied. The next turn of the loop meets the "(" and translates what
            // is inside, which also serves "IN (" and "VALUES (".
            out.push_back(x);
            ++i;
            continue;
        }
        if (w == "SYSDATE" || w == "SYSTIMESTAMP" || w == "CURRENT_DATE") {
            append(out, call("zv_sysdate", {}));
        } else if (w == "USER") {
            append(out, call("zv_user", {}));
        } else if (w == "UID") {
            append(out, call("zv_uid", {}));
        } else if (w == "DUAL") {
            append(out, dualTable());
            if (!(i + 1 < e && t[i + 1].kind == Tk::Ident && !isKeyword(t[i + 1])))
                out.push_back(ident("DUAL"));
        } else if (w == "ALL_TAB_COLUMNS") {
            // The whole subquery goes in as one operator token. Later passes compare whole token
            // texts, so they neither count parentheses inside it nor rewrite its contents.
            out.push_back(op(allTabColumnsSubquery()));
            if (!(i + 1 < e && t[i + 1].kind == Tk::Ident && !isKeyword(t[i + 1])))
                out.push_back(ident("ALL_TAB_COLUMNS"));
        } else if (w == "MINUS") {
            out.push_back(ident("EXCEPT"));
        } else if (w == "DATE" && i + 1 < e && t[i + 1].kind == Tk::String) {
            TDateTime d;
            std::string lit = t[i + 1].text.substr(1, t[i + 1].text.size() - 2);
            // The literal is parsed and written again in the form isoDateTime gives, so date
            // literals reach SQLite in the same text form. One that cannot be parsed raises.
            if (!parseIsoDateTime(lit, d)) unsupported("date literal " + t[i + 1].text);
            out.push_back(tok(Tk::String, quoted(isoDateTime(d))));
            // Steps over the literal; the step at the end of the loop covers the word DATE.
            ++i;
        } else if (w == "CONNECT" || w == "PRIOR" || w == "MERGE") {
            unsupported(w == "PRIOR" ? "CONNECT BY PRIOR" : w);
        } else if (w == "START" && i + 1 < e && isKw(t[i + 1], "WITH")) {
            unsupported("START WITH");
        } else if (w == "FOR" && i + 1 < e && isKw(t[i + 1], "UPDATE")) {
            // One connection writes at a time: the row lock is implied.
            std::size_t j = i + 2;
            // Swallows the rest of the lock clause. In "FOR UPDATE OF T.COL NOWAIT" names are
            // taken after OF, a comma or a dot, and the loop stops at the first token that does
            // not fit, which is then translated as usual.
            while (j < e &&
                   (isKw(t[j], "NOWAIT") || isKw(t[j], "OF") || isKw(t[j], "WAIT") ||
                    (t[j].kind == Tk::Ident && j > i + 2 &&
                     (isKw(t[j - 1], "OF") || isOp(t[j - 1], ",") || isOp(t[j - 1], "."))) ||
                    isOp(t[j], ",") || isOp(t[j], ".") || t[j].kind == Tk::Number))
                ++j;
            i = j;
            continue;
        } else {
            out.push_back(x);
        }
        ++i;
    }
    // The query passes come before the arithmetic because they look for "(+)" and ROWNUM as bare
    // tokens at this level. Once operators are calls, a marked column could sit inside
    // parentheses, where outerJoins refuses it. Statements that start with another word do not
    // come through here; INSERT gets its passes in statement().
    if (!out.empty() && isKw(out[0], "SELECT")) out = queryPasses(out);
    return arithmetic(out);
}

// ---- + - * / || as server arithmetic ------------------------------------------------------------

bool startsOperand(const Token& t) {
    switch (t.kind) {
        case Tk::Number:
        case Tk::String:
        case Tk::Param:
        case Tk::QIdent:
            return true;
        case Tk::Ident:
            // CASE is the one keyword that opens an expression.
            return !isKeyword(t) || t.up == "CASE";
        case Tk::Op:
            // A sign can open an operand, but "*" cannot, so the star of "SELECT *" is copied
            // instead of being taken for a product.
            return t.text == "(" || t.text == "-" || t.text == "+";
        case Tk::Outer:
            return false;
    }
    return false;
}

// One factor starting at i; returns the index after it, or i when there is none.
std::size_t factorEnd(const Tokens& t, std::size_t i) {
    std::size_t n = t.size();
    if (i >= n) return i;
    const Token& x = t[i];
    // A sign belongs to the factor after it, so "-x" is one factor. A sign with no factor behind
    // it gives back i, the value for none.
    if (isOp(x, "-") || isOp(x, "+")) {
        std::size_t e = factorEnd(t, i + 1);
        return e == i + 1 ? i : e;
    }
    if (isOp(x, "(")) return matching(t, i, n) + 1;
    if (isKw(x, "CASE")) {
        // CASE and END are counted, so the END of an inner CASE does not close the outer one.
        int depth = 0;
        for (std::size_t k = i; k < n; ++k) {
            if (isKw(t[k], "CASE")) ++depth;
            if (isKw(t[k], "END") && --depth == 0) return k + 1;
        }
        throw EDatabaseError("CASE without END in SQL");
    }
    if (x.kind == Tk::Number || x.kind == Tk::String || x.kind == Tk::Param) return i + 1;
    if (x.kind == Tk::Ident && isKeyword(x)) return i;
    if (x.kind == Tk::Ident || x.kind == Tk::QIdent) {
        std::size_t k = i + 1;
        while (k + 1 < n && isOp(t[k], ".") &&
               (t[k + 1].kind == Tk::Ident || t[k + 1].kind == Tk::QIdent || isOp(t[k + 1], "*")))
            k += 2;
        if (k < n && isOp(t[k], "(")) k = matching(t, k, n) + 1;
        // The outer-join mark stays with its column, or the expression would be cut between the
        // two.
        if (k < n && t[k].kind == Tk::Outer) ++k;
        return k;
    }
    return i;
}

// The range is half open and not checked: b must not exceed e, nor e the size.
Tokens slice(const Tokens& t, std::size_t b, std::size_t e) {
    return Tokens(t.begin() + static_cast<long>(b), t.begin() + static_cast<long>(e));
}

// CASE ... END keeps its keywords; the expressions between them are rewritten.
Tokens caseInner(const Tokens& f) {
    if (f.empty() || !isKw(f[0], "CASE")) return f;
    Tokens out{f[0]};
    std::size_t start = 1;
    int depth = 0;
    for (std::size_t k = 1; k + 1 < f.size(); ++k) {
        if (isOp(f[k], "(")) ++depth;
        if (isOp(f[k], ")")) --depth;
        if (depth == 0 && (isKw(f[k], "WHEN") || isKw(f[k], "THEN") || isKw(f[k], "ELSE"))) {
            // In "CASE WHEN a + 1 > b THEN c * 2 END" the pieces are "a + 1 > b" and "c * 2",
            // giving zv_add(a, 1) > b and zv_mul(c, 2). The piece between CASE and the first WHEN
            // is empty unless the CASE compares a value.
            append(out, arithmetic(slice(f, start, k)));
            out.push_back(f[k]);
            start = k + 1;
        }
    }
    append(out, arithmetic(slice(f, start, f.size() - 1)));
    out.push_back(f.back());
    return out;
}

// Products bind first and operators of equal rank group from the left: a + b * c - d becomes
// zv_sub(zv_add(a, zv_mul(b, c)), d), with || on the level of + and -. What stands in parentheses
// is one factor and is not entered, since xlateRange has rewritten it already.
Tokens arithmetic(const Tokens& t) {
    Tokens out;
    std::size_t i = 0, n = t.size();
    while (i < n) {
        if (!startsOperand(t[i])) {
            out.push_back(t[i++]);
            continue;
        }
        // term: factor ((*|/) factor)*, as nested zv_mul/zv_div so products stay exact
        auto term = [&](std::size_t s, std::size_t& e) {
            // The end of the term comes back through `e`; when it equals the start there was no
            // term.
            e = factorEnd(t, s);
            if (e == s) return Tokens{};
            Tokens acc = caseInner(slice(t, s, e));
            while (e < n && (isOp(t[e], "*") || isOp(t[e], "/"))) {
                std::size_t f = factorEnd(t, e + 1);
                // An operator without a factor behind it is left where it is, and the outer loop
                // copies it.
                if (f == e + 1) break;
                acc = call(isOp(t[e], "*") ? "zv_mul" : "zv_div",
                           {acc, caseInner(slice(t, e + 1, f))});
                e = f;
            }
            return acc;
        };
        std::size_t e = i;
        Tokens acc = term(i, e);
        // Without this step the loop would stand still on a token that could open an operand but
        // does not, such as a sign before a keyword.
        if (e == i) {
            out.push_back(t[i++]);
            continue;
        }
        bool combined = false;
        while (e < n && (isOp(t[e], "+") || isOp(t[e], "-") || isOp(t[e], "||"))) {
            std::size_t f = e + 1;
            Tokens rhs = term(e + 1, f);
            if (f == e + 1) break;
            const char* fn = isOp(t[e], "+") ? "zv_add" : isOp(t[e], "-") ? "zv_sub" : "zv_cat";
            acc = call(fn, {acc, rhs});
            combined = true;
            e = f;
        }
        (void)combined;
        append(out, acc);
        i = e;
    }
    return out;
}

// ---- query passes: (+) outer joins and ROWNUM limits -----------------------------------------

struct Clause {
    // Token positions in one query. npos means the clause is absent; `whereEnd` is one past the
    // condition and is set whenever `where` is.
    std::size_t from = npos, where = npos, whereEnd = npos;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

// Looks at depth 0, so the clauses of subqueries do not count. It expects one arm of a compound
// query; with a UNION still inside, the first arm's WHERE would seem to run on into the next.
Clause clausesOf(const Tokens& t) {
    Clause c;
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (isOp(t[i], "(")) ++depth;
        if (isOp(t[i], ")")) --depth;
        if (depth != 0) continue;
        if (c.from == Clause::npos && isKw(t[i], "FROM"))
            c.from = i;
        else if (c.where == Clause::npos && isKw(t[i], "WHERE"))
            c.where = i;
        else if (c.where != Clause::npos && c.whereEnd == Clause::npos &&
                 (isKw(t[i], "GROUP") || isKw(t[i], "ORDER") || isKw(t[i], "HAVING") ||
                  isKw(t[i], "LIMIT")))
            c.whereEnd = i;
    }
    if (c.where != Clause::npos && c.whereEnd == Clause::npos) c.whereEnd = t.size();
    return c;
}

// Splits a condition at its top-level ANDs. The AND of a BETWEEN is part of the comparison, so "X
// BETWEEN 1 AND 5 AND Y = 2" gives two pieces, not three. An empty range gives one empty piece.
std::vector<Tokens> conjuncts(const Tokens& t, std::size_t b, std::size_t e) {
    std::vector<Tokens> out;
    int depth = 0;
    int between = 0;
    std::size_t start = b;
    for (std::size_t i = b; i < e; ++i) {
        if (isOp(t[i], "(")) ++depth;
        if (isOp(t[i], ")")) --depth;
        if (depth != 0) continue;
        if (isKw(t[i], "BETWEEN")) ++between;
        if (isKw(t[i], "AND")) {
            if (between > 0) {
                --between;
                continue;
            }
            out.push_back(slice(t, start, i));
            start = i + 1;
        }
    }
    out.push_back(slice(t, start, e));
    return out;
}

bool hasTopLevel(const Tokens& t, const char* kw) {
    int depth = 0;
    for (const auto& x : t) {
        if (isOp(x, "(")) ++depth;
        if (isOp(x, ")")) --depth;
        if (depth == 0 && isKw(x, kw)) return true;
    }
    return false;
}

bool hasKind(const Tokens& t, Tk kind) {
    return std::any_of(t.begin(), t.end(), [&](const Token& x) { return x.kind == kind; });
}

// Takes the first name of each dotted chain: "A.X = B.Y" gives A and B. Columns without an alias
// add nothing, so they cannot hold back the placing of a join in outerJoins.
std::set<std::string> aliasesUsed(const Tokens& t) {
    std::set<std::string> s;
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if ((t[i].kind == Tk::Ident || t[i].kind == Tk::QIdent) && isOp(t[i + 1], ".") &&
            !(i > 0 && isOp(t[i - 1], ".")))
            s.insert(t[i].kind == Tk::Ident ? t[i].up : t[i].text);
    return s;
}

Tokens joinAnd(const std::vector<Tokens>& parts) {
    Tokens out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.push_back(ident("AND"));
        append(out, parts[i]);
    }
    return out;
}

// Turns marked conditions into LEFT JOINs. "FROM T1 A, T2 B WHERE A.ID = B.ID (+) AND A.X = 1"
// becomes "FROM T1 A LEFT JOIN T2 B ON A.ID = B.ID WHERE A.X = 1". Without a mark the query comes
// back unchanged.
Tokens outerJoins(const Tokens& t) {
    Clause c = clausesOf(t);
    if (c.where == Clause::npos) {
        if (hasKind(t, Tk::Outer)) unsupported("(+) outside a WHERE clause");
        return t;
    }
    Tokens whereToks = slice(t, c.where + 1, c.whereEnd);
    // Only the marks of this level count; subqueries were rewritten on their own.
    bool any = false;
    {
        int depth = 0;
        for (const auto& x : whereToks) {
            if (isOp(x, "(")) ++depth;
            if (isOp(x, ")")) --depth;
            if (x.kind == Tk::Outer) {
                // A subquery's own pass has used up its marks by now, so one found here sits in a
                // grouping or a function argument of this level.
                if (depth != 0) unsupported("(+) inside parentheses");
                any = true;
            }
        }
    }
    if (!any) return t;
    if (c.from == Clause::npos || c.from > c.where) unsupported("(+) without FROM");
    struct Item {
        Tokens toks;
        std::string alias;
        std::vector<Tokens> on;
        bool outer = false;
    };
    std::vector<Item> items;
    for (auto [b, e] : splitArgs(t, c.from + 1, c.where)) {
        Item it{slice(t, b, e), {}, {}, false};
        if (it.toks.empty()) unsupported("empty FROM item");
        for (const auto& x : it.toks)
            if (isKw(x, "JOIN")) unsupported("(+) together with JOIN");
        // The last token is the alias, or the table name when there is none: "T2 B" gives B.
        // Quoted names keep their quotes, the same form the marks and aliasesUsed yield, so the
        // comparisons match.
        const Token& lastTok = it.toks.back();
        it.alias = lastTok.kind == Tk::Ident ? lastTok.up : lastTok.text;
        items.push_back(std::move(it));
    }
    std::vector<Tokens> rest;
    for (Tokens& cj : conjuncts(t, c.where + 1, c.whereEnd)) {
        if (!hasKind(cj, Tk::Outer)) {
            rest.push_back(std::move(cj));
            continue;
        }
        if (hasTopLevel(cj, "OR")) unsupported("(+) inside OR");
        std::string alias;
        Tokens cleaned;
        for (std::size_t k = 0; k < cj.size(); ++k) {
            if (cj[k].kind != Tk::Outer) {
                cleaned.push_back(cj[k]);
                continue;
            }
            // The mark follows alias, dot and column, so the alias is three tokens back.
            if (k < 3 || !isOp(cj[k - 2], "."))
                unsupported("(+) on a column without its table alias");
            const Token& a = cj[k - 3];
            std::string name = a.kind == Tk::Ident ? a.up : a.text;
            if (!alias.empty() && alias != name) unsupported("(+) on two tables in one condition");
            alias = name;
        }
        auto it = std::find_if(items.begin(), items.end(),
                               [&](const Item& i) { return i.alias == alias; });
        if (it == items.end()) unsupported("(+) on " + alias + ", which is not in FROM");
        it->outer = true;
        // The condition moves to the ON of the marked table. Left in WHERE, it would drop the rows
        // for which that table has no match, which the mark is there to keep.
        it->on.push_back(std::move(cleaned));
    }
    Tokens from{ident("FROM")};
    std::set<std::string> placed;
    bool first = true;
    for (auto& it : items) {
        if (it.outer) continue;
        if (!first) from.push_back(op(","));
        append(from, it.toks);
        placed.insert(it.alias);
        first = false;
    }
    // A LEFT JOIN needs something on its left, so at least one table must be unmarked.
    if (first) unsupported("(+) on every table of FROM");
    // These point into `items`, which must not grow from here on.
    std::vector<Item*> pending;
    for (auto& it : items)
        if (it.outer) pending.push_back(&it);
    // An ON may name tables to its left, so a join waits until the other aliases in its conditions
    // are placed. If C depends on B and B on A, the order is A, B, C, however FROM lists them. A
    // round that places nothing raises, be it for a circle or for an alias that is not in this
    // FROM.
    while (!pending.empty()) {
        auto ready = std::find_if(pending.begin(), pending.end(), [&](Item* it) {
            for (const auto& on : it->on)
                for (const auto& a : aliasesUsed(on))
                    if (a != it->alias && !placed.count(a)) return false;
            return true;
        });
        if (ready == pending.end()) unsupported("(+) joins that depend on each other");
        Item* it = *ready;
        from.push_back(ident("LEFT"));
        from.push_back(ident("JOIN"));
        append(from, it->toks);
        from.push_back(ident("ON"));
        append(from, joinAnd(it->on));
        placed.insert(it->alias);
        pending.erase(ready);
    }
    Tokens out = slice(t, 0, c.from);
    append(out, from);
    // If every condition moved into a join, no WHERE is written.
    if (!rest.empty()) {
        out.push_back(ident("WHERE"));
        append(out, joinAnd(rest));
    }
    append(out, slice(t, c.whereEnd, t.size()));
    return out;
}

// Takes the ROWNUM comparison out of WHERE and puts a LIMIT at the end: "WHERE ROWNUM <= 10 AND X
// = 1" becomes "WHERE X = 1 LIMIT 10". It runs after outerJoins, so it finds the WHERE that pass
// left.
Tokens rownumLimit(const Tokens& t, bool compoundArm) {
    bool mentions =
        std::any_of(t.begin(), t.end(), [](const Token& x) { return isKw(x, "ROWNUM"); });
    if (!mentions) return t;
    Clause c = clausesOf(t);
    Tokens limit;
    Tokens out = t;
    if (c.where != Clause::npos) {
        std::vector<Tokens> keep;
        for (Tokens& cj : conjuncts(t, c.where + 1, c.whereEnd)) {
            bool rn =
                std::any_of(cj.begin(), cj.end(), [](const Token& x) { return isKw(x, "ROWNUM"); });
            if (!rn) {
                keep.push_back(std::move(cj));
                continue;
            }
            // Exactly one comparison of three tokens is accepted, so a calculated bound or a
            // second ROWNUM condition raises.
            if (cj.size() != 3 || !limit.empty())
                unsupported("ROWNUM in a condition other than ROWNUM <= n");
            std::string opText;
            const Token* bound = nullptr;
            if (isKw(cj[0], "ROWNUM")) {
                opText = cj[1].text;
                bound = &cj[2];
            } else if (isKw(cj[2], "ROWNUM")) {
                // With ROWNUM on the right the comparison is mirrored: 10 >= ROWNUM is read as
                // ROWNUM <= 10.
                opText = cj[1].text == "<"    ? ">"
                         : cj[1].text == "<=" ? ">="
                         : cj[1].text == ">"  ? "<"
                         : cj[1].text == ">=" ? "<="
                                              : cj[1].text;
                bound = &cj[0];
            }
            if (!bound || (bound->kind != Tk::Number && bound->kind != Tk::Param))
                unsupported("ROWNUM compared with an expression");
            if (opText == "<=") {
                limit = {*bound};
            } else if (opText == "<") {
                // ROWNUM < 10 lets nine rows through. The subtraction is left to SQLite because
                // the bound may be a parameter. Its parentheses also keep the arithmetic pass from
                // changing it.
                limit = {op("("), *bound, op("-"), tok(Tk::Number, "1"), op(")")};
            } else if (opText == "=") {
                // ROWNUM = 1 gives the first row, and another number gives none, because a row is
                // numbered once it is accepted and the count cannot get past 1. The CASE decides
                // at run time, as the bound may be a parameter.
                limit = {ident("CASE"),
                         ident("WHEN"),
                         *bound,
                         op("="),
                         tok(Tk::Number, "1"),
                         ident("THEN"),
                         tok(Tk::Number, "1"),
                         ident("ELSE"),
                         tok(Tk::Number, "0"),
                         ident("END")};
            } else {
                unsupported("ROWNUM " + opText);
            }
        }
        out = slice(t, 0, c.where);
        if (!keep.empty()) {
            out.push_back(ident("WHERE"));
            append(out, joinAnd(keep));
        }
        append(out, slice(t, c.whereEnd, t.size()));
    }
    // What is left is the row number in the select list.
    Tokens final;
    for (const auto& x : out) {
        if (isKw(x, "ROWNUM"))
            append(final, {ident("ROW_NUMBER"), op("("), op(")"), ident("OVER"), op("("), op(")")});
        else
            final.push_back(x);
    }
    if (!limit.empty()) {
        // In SQLite a LIMIT applies to the whole compound query, not to one arm.
        if (compoundArm) unsupported("ROWNUM in one part of a UNION");
        final.push_back(ident("LIMIT"));
        append(final, limit);
    }
    return final;
}

Tokens queryPasses(const Tokens& t) {
    // Split a compound query into its arms.
    std::vector<Tokens> arms;
    // Holds the operators between the arms, one fewer than there are arms; glue[a - 1] stands
    // before arm a. MINUS has become EXCEPT by now.
    std::vector<Tokens> glue;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (isOp(t[i], "(")) ++depth;
        if (isOp(t[i], ")")) --depth;
        if (depth == 0 &&
            (isKw(t[i], "UNION") || isKw(t[i], "EXCEPT") || isKw(t[i], "INTERSECT"))) {
            arms.push_back(slice(t, start, i));
            Tokens g{t[i]};
            // ALL is taken along with its UNION, so the next arm starts at its SELECT.
            if (i + 1 < t.size() && isKw(t[i + 1], "ALL")) g.push_back(t[++i]);
            glue.push_back(g);
            start = i + 1;
        }
    }
    arms.push_back(slice(t, start, t.size()));
    Tokens out;
    for (std::size_t a = 0; a < arms.size(); ++a) {
        if (a) append(out, glue[a - 1]);
        append(out, rownumLimit(outerJoins(arms[a]), arms.size() > 1));
    }
    return out;
}

// ---- statements ---------------------------------------------------------------------------

void stripSemicolons(Tokens& t) {
    while (!t.empty() && isOp(t.back(), ";")) t.pop_back();
}

TranslatedStatement statement(Tokens t) {
    stripSemicolons(t);
    if (t.empty()) unsupported("empty statement");
    // A copy, because the insertion below may move the tokens.
    const std::string w = t[0].up;
    // SQLite requires FROM here. Adding it before the rewriting also lets xlateRange see that the
    // name after it is a table.
    if (w == "DELETE" && t.size() > 1 && !isKw(t[1], "FROM"))
        t.insert(t.begin() + 1, ident("FROM"));
    if (w == "SET" && t.size() >= 2 && isKw(t[1], "ROLE")) {
        // The six-token form carries a password, and the three-token form passes NULL in its
        // place. Both become a SELECT of zv_call, with the role name in upper case.
        if (t.size() == 6 && isKw(t[3], "IDENTIFIED") && isKw(t[4], "BY"))
            return {
                TranslatedStatement::Plain,
                join(call("zv_call",
                          {{tok(Tk::String, "'SET ROLE'")},
                           {tok(Tk::String, quoted(t[2].up))},
                           {tok(Tk::String, quoted(t[5].kind == Tk::String
                                                       ? t[5].text.substr(1, t[5].text.size() - 2)
                                                       : t[5].text))}}))
                    .insert(0, "SELECT ")};
        if (t.size() == 3)
            return {TranslatedStatement::Plain,
                    "SELECT zv_call('SET ROLE', " + quoted(t[2].up) + ", NULL)"};
        unsupported("SET ROLE form");
    }
    if (w == "CREATE" && t.size() >= 3 && isKw(t[1], "SEQUENCE")) {
        std::size_t k = 2;
        std::string name = t[k++].up;
        while (k + 1 < t.size() && isOp(t[k], ".")) {
            name += "." + t[k + 1].up;
            k += 2;
        }
        long long startWith = 1, incrementBy = 1;
        // Options other than these two are passed over. Each match skips two tokens and the loop's
        // own step the third.
        for (; k < t.size(); ++k) {
            if (isKw(t[k], "START") && k + 2 < t.size() && isKw(t[k + 1], "WITH"))
                startWith = std::stoll(t[k + 2].text), k += 2;
            else if (isKw(t[k], "INCREMENT") && k + 2 < t.size() && isKw(t[k + 1], "BY"))
                incrementBy = std::stoll(t[k + 2].text), k += 2;
        }
        // The stored value lies one increment before the start, so that adding the increment once
        // gives the start: START WITH 100 INCREMENT BY 5 stores 95.
        return {TranslatedStatement::Plain,
                "INSERT INTO ZV_SEQUENCE (NAME, LAST_VALUE, INCREMENT_BY) VALUES (" + quoted(name) +
                    ", " + std::to_string(startWith - incrementBy) + ", " +
                    std::to_string(incrementBy) + ")"};
    }
    if (w == "MERGE" || w == "DECLARE" || w == "ALTER" || w == "GRANT" || w == "TRUNCATE" ||
        w == "LOCK")
        unsupported(w + " statement");
    Tokens out = xlateRange(t, 0, t.size());
    if (w == "INSERT") {
        // INSERT ... SELECT: the select part gets the query rewrites too.
        int depth = 0;
        // The first word was INSERT, so xlateRange did not run the query passes on a SELECT at
        // this level. One inside parentheses was a range of its own and has had them.
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (isOp(out[i], "(")) ++depth;
            if (isOp(out[i], ")")) --depth;
            if (depth == 0 && isKw(out[i], "SELECT")) {
                Tokens head = slice(out, 0, i);
                append(head, queryPasses(slice(out, i, out.size())));
                out = head;
                break;
            }
        }
    } else if (w == "UPDATE" || w == "DELETE") {
        // Marks in subqueries are gone by now, so one found here belongs to the statement itself,
        // where no pass could place it.
        if (hasKind(out, Tk::Outer)) unsupported("(+) in " + w);
        for (const auto& x : out)
            if (isKw(x, "ROWNUM")) unsupported("ROWNUM in " + w);
    }
    for (const auto& x : out)
        if (x.kind == Tk::Outer) unsupported("(+) outside a join condition");
    return {TranslatedStatement::Plain, join(out)};
}

// Translates the statements of a block one by one, in order. COMMIT and ROLLBACK become entries of
// their own kind without text, a lone NULL gives no entry, and control flow raises.
Translation block(const Tokens& t) {
    // BEGIN stmt; ...; END;
    Tokens inner = t;
    stripSemicolons(inner);
    if (inner.size() < 2 || !isKw(inner.back(), "END")) unsupported("block without END");
    Translation tr;
    tr.block = true;
    int depth = 0;
    int cases = 0;
    std::size_t start = 1;
    auto flush = [&](std::size_t b, std::size_t e) {
        Tokens s = slice(inner, b, e);
        if (s.empty()) return;
        const std::string& w = s[0].up;
        if (w == "COMMIT" && (s.size() == 1 || (s.size() == 2 && isKw(s[1], "WORK")))) {
            tr.statements.push_back({TranslatedStatement::Commit, {}});
        } else if (w == "ROLLBACK" && s.size() <= 2) {
            tr.statements.push_back({TranslatedStatement::Rollback, {}});
        } else if (w == "NULL" && s.size() == 1) {
        } else if (w == "INSERT" || w == "UPDATE" || w == "DELETE") {
            tr.statements.push_back(statement(s));
        } else if (w == "SELECT") {
            unsupported("SELECT inside a block");
        } else if (s[0].kind == Tk::Ident && !isKeyword(s[0]) && w != "IF" && w != "LOOP" &&
                   w != "WHILE" && w != "BEGIN" && w != "DECLARE" && w != "EXCEPTION" &&
                   w != "RAISE" && w != "RETURN" && w != "EXECUTE" && w != "OPEN" && w != "FETCH" &&
                   w != "CLOSE") {
            std::size_t k = 1;
            while (k + 1 < s.size() && isOp(s[k], ".") && s[k + 1].kind == Tk::Ident) k += 2;
            std::string name = chainName(s, 0, k);
            Tokens c = routineCall(name, s, k, s.size());
            // The call must use up the whole statement; something left behind it, such as "P(1) +
            // 2", raises.
            if (k != s.size()) unsupported("statement in a block: " + join(s));
            tr.statements.push_back({TranslatedStatement::Plain, "SELECT " + join(c)});
        } else {
            unsupported("PL/SQL " + w);
        }
    };
    for (std::size_t i = 1; i + 1 < inner.size(); ++i) {
        if (isOp(inner[i], "(")) ++depth;
        if (isOp(inner[i], ")")) --depth;
        if (isKw(inner[i], "CASE")) ++cases;
        if (isKw(inner[i], "END") && cases > 0) --cases;
        // A semicolon splits when it is outside parentheses and CASE expressions. Counting CASE
        // against END keeps the count from going below zero at an END that closes no CASE.
        if (depth == 0 && cases == 0 && isOp(inner[i], ";")) {
            flush(start, i);
            start = i + 1;
        }
    }
    // Takes a last statement without a semicolon and leaves out the END. After a closing semicolon
    // the range is empty and flush returns at once.
    flush(start, inner.size() - 1);
    return tr;
}

}  // namespace

bool isOracleSchema(const std::string& name) {
    return schemas().count(UpperCase(name)) > 0;
}

// Schema and table make one name: zorva and items give ZORVA__ITEMS. streamLargeObject uses this
// function too, so both ways of reading reach the same table, and a change here must match the
// table names in the file.
std::string mappedTableName(const std::string& schema, const std::string& table) {
    return UpperCase(schema) + "__" + UpperCase(table);
}

Translation translateOracle(const std::string& sql) {
    Tokens t = tokenize(sql);
    stripSemicolons(t);
    if (t.empty()) throw EDatabaseError("SQL statement is empty");
    if (isKw(t[0], "BEGIN")) {
        t.push_back(op(";"));
        return block(t);
    }
    if (isKw(t[0], "DECLARE")) unsupported("DECLARE block");
    Translation tr;
    if (isKw(t[0], "COMMIT")) {
        tr.statements.push_back({TranslatedStatement::Commit, {}});
        return tr;
    }
    if (isKw(t[0], "ROLLBACK")) {
        tr.statements.push_back({TranslatedStatement::Rollback, {}});
        return tr;
    }
    tr.statements.push_back(statement(t));
    // SET counts as returning rows because SET ROLE is translated into a SELECT.
    tr.returnsRows = isKw(t[0], "SELECT") || isKw(t[0], "WITH") || isKw(t[0], "SET");
    return tr;
}

// The key is the exact text, so statements that differ in a literal take separate entries, while
// those with parameters share one. A statement that raises is not stored and is translated again
// on the next call.
std::shared_ptr<const Translation> translateCached(const std::string& sql) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Translation>> cache;
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(sql); it != cache.end()) return it->second;
    }
    // Done outside the lock so that a long translation does not hold up other threads. Two threads
    // may then translate the same text; emplace keeps the first entry, and the second caller still
    // gets its own result.
    auto tr = std::make_shared<const Translation>(translateOracle(sql));
    std::lock_guard lock(mutex);
    // Dropping the whole cache bounds its size. Translations in use stay alive through their
    // shared pointers.
    if (cache.size() > 4096) cache.clear();
    cache.emplace(sql, tr);
    return tr;
}

}  // namespace zv
