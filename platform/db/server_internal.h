#pragma once
// What the parts of the server stand-in share: its registries, the values between SQLite and
// Variant, the masks of TO_CHAR/TO_DATE/TO_NUMBER and the per-connection state.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/db/server_session.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"

namespace zv::server_detail {

// An error raised inside a SQL function; the statement fails with its text.
struct ServerError {
    std::string message;
};

struct ConnectionState {
    sqlite3* db;
    ServerSession session;
    std::map<std::string, std::int64_t> currval;
    // A second connection to the same file, opened when a sequence number is wanted while `db`
    // is in the middle of a read; closed with `db`.
    sqlite3* sequences = nullptr;
};

extern std::mutex registryMutex;
std::map<std::string, ServerRoutine>& routines();
std::map<std::string, std::string>& roles();
std::map<sqlite3*, ServerSession*>& sessions();

// ---- values between SQLite and Variant
Variant fromValue(sqlite3_value* v);
std::string numberText(double d);
void setResult(sqlite3_context* ctx, const Variant& v);
// A value seen as a date: date text, or nothing.
std::optional<TDateTime> asDate(sqlite3_value* v);
bool isNull(sqlite3_value* v);
void resultDate(sqlite3_context* ctx, TDateTime t);
void resultText(sqlite3_context* ctx, const std::string& s);
std::string textOf(sqlite3_value* v);
// Numbers as the server reads them: numeric text converts, anything else is ORA-01722.
bool numberOf(sqlite3_value* v, double& d, bool& isInt, std::int64_t& i);
// The exact decimal of a number or numeric text (a REAL as its 15 significant digits); false for
// anything else.
bool decimalOf(sqlite3_value* v, detail::Decimal& d);
// A whole number that fits 64 bits as INTEGER, one a double holds exactly as REAL, any other
// (up to 38 digits and more) as its exact decimal text.
void resultDecimal(sqlite3_context* ctx, const detail::Decimal& d);
// As resultDecimal while the value fits 15 significant digits, else the nearest REAL.
void resultNumber(sqlite3_context* ctx, const detail::Decimal& d);

// ---- masks
std::string formatDateMask(TDateTime t, const std::string& mask);
TDateTime parseDateMask(const std::string& text, const std::string& mask);
// Group and decimal characters of the masks' G and D: the session's national settings once
// SET_NLS_PARAMETERS ran (Brazilian: "." and ","), else "," and ".".
struct NumberSeparators {
    char group = ',';
    char decimal = '.';
};
NumberSeparators separatorsOf(const ServerSession& session);
std::string formatNumberMask(const detail::Decimal& value, const std::string& mask,
                             NumberSeparators nls = {});
detail::Decimal parseNumber(const std::string& text, const std::string& mask,
                            NumberSeparators nls = {});

// ---- functions and packages
ConnectionState* stateOf(sqlite3_context* ctx);

template <typename F>
void guarded(sqlite3_context* ctx, F&& f) {
    try {
        f();
    } catch (const ServerError& e) {
        sqlite3_result_error(ctx, e.message.c_str(), -1);
    } catch (const Exception& e) {
        sqlite3_result_error(ctx, e.Message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// The SQL functions the translated statements call, for one connection.
void registerSqlFunctions(sqlite3* db, ConnectionState* st);
// zv_call: packages and procedures by name; owns the connection state.
void fnCall(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void destroyState(void* p);
// The packages the server stand-in ships.
void registerBuiltins();

}  // namespace zv::server_detail
