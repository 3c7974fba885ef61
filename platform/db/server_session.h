#pragma once
// The per-connection state of the server stand-in and the shape of its routines.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/variant.h"

struct sqlite3;

namespace zv {

// What the server keeps per connection: the session's user, the packages' state, enabled roles.
struct ServerSession {
    std::string user = "ZORVA";
    int uid = 1;
    Variant empresa = Null();
    bool nlsSet = false;
    std::vector<std::string> roles;
    // What a package keeps between calls (results reused while the data is unchanged), by the
    // package's name; it goes with the connection.
    std::map<std::string, std::shared_ptr<void>> packageState;
};

using ServerRoutine =
    std::function<Variant(sqlite3* db, ServerSession& session, const std::vector<Variant>& args)>;

}  // namespace zv
