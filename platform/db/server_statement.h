#pragma once
// The statements of the server's own routines (packages written in C++ over the embedded file):
// one of the connection's cached statements, bound by position, with its columns read as the
// server reads them. A stored text that is not the column's type raises the server's error with
// the table, the column and the row it came from; it never reads as zero or as no date.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/statement_cache.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/variant.h"

namespace zv {

class ServerStatement {
  public:
    ServerStatement(sqlite3* db, const char* sql) : db_(db), cached_(db, sql), s_(cached_.get()) {}
    ServerStatement(const ServerStatement&) = delete;
    ServerStatement& operator=(const ServerStatement&) = delete;

    // Keys and codes are integers.
    ServerStatement& bind(int i, std::int64_t v);
    ServerStatement& bind(int i, const std::string& v);
    // Money as the query layer binds it: whole units as integers, else the exact cents' double.
    ServerStatement& bindMoney(int i, Currency v);
    ServerStatement& bindNull(int i);
    // The row the errors of the reads name when the statement does not select its key
    // ("SEQUENCIAL_TITULO_PAGAR = 5").
    ServerStatement& row(std::string key);

    bool step();
    bool isNull(int c) const;
    std::int64_t key(int c) const;
    std::string text(int c) const;
    // Exact to the ten-thousandth: whole numbers and decimal text keep every digit, a binary
    // number loses only its noise; Null is zero. Other text is ORA-01722.
    Currency money(int c) const;
    // A number that is not money (a rate of six decimals): Null is zero, other text ORA-01722.
    double number(int c) const;
    // The calendar day of a date column; Null or empty is none, other text ORA-01861.
    std::optional<std::int64_t> day(int c) const;

  private:
    [[noreturn]] void badValue(int c, const char* error) const;

    sqlite3* db_;
    CachedStatement cached_;
    sqlite3_stmt* s_;
    std::string row_;
};

// Too few arguments for the routine `name`: PLS-00306.
void needArgs(const std::vector<Variant>& a, std::size_t n, const char* name);
// A key or code argument; Null is 0.
std::int64_t keyArg(const Variant& v);

}  // namespace zv
