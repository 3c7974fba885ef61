#pragma once
// The database a payment return reader looks its items up in: the demo rows `init` loads, in
// memory, opened once per fuzzing process under the alias the library reads.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/return_form.h"
#include "include/zorvafin/processar_retorno.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/quiet_screen.h"

namespace zv::fuzz {

inline void openDemoDatabase() {
    static sqlite3* handle = [] {
        sqlite3* db = openServerConnection(":memory:", "ZORVA");
        loadSchema(db);
        for (const SqlFile& seed : seedFiles()) {
            const std::string name = std::filesystem::path(seed.name).stem().string();
            if (name == "demo" || name.starts_with("demo_")) loadSeed(db, name);
        }
        return db;
    }();
    static TDatabase database("Data_Base");
    database.SetHandle(handle);
}

}  // namespace zv::fuzz

// The database is made before the first input, so that its time counts for none.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zv::fuzz::openDemoDatabase();
    return 0;
}

namespace zv::fuzz {

// One reader on the input as a return file, through the host's return form.
inline void readReturn(void (*reader)(TF_Processar_Retorno**), const uint8_t* data, size_t size) {
    openDemoDatabase();
    quietScreen();
    const std::string& path = asFile(data, size);
    TF_Processar_Retorno form;
    host::prepareHostReturnForm(form, path);
    TF_Processar_Retorno* ref = &form;
    refusalsPass([&] { reader(&ref); });
}

}  // namespace zv::fuzz
