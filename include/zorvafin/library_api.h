#pragma once
// The library's entry points as the host calls them (resolved with dlsym by name).
//
// Every business entry point `ex_...` has the JobExport shape: up to three pointer-sized arguments
// in the host's order, no result. An argument that is "the address of the host's variable holding
// X" is an X**; a flag is passed as a null (false) or non-null (true) pointer. Exceptions raised by
// the job, including the silent abort EAbort, leave the call and reach the host.

extern "C" {
// First and third arguments ignored; the second is the host's open database handle (sqlite3*).
void DBSync(void* ignored1, void* databaseHandle, void* ignored3);
// Releases what the library created when it was loaded. Nothing but unloading may follow.
void LibExit();
}

namespace zv::host {

using JobExport = void (*)(void* first, void* second, void* third);
using DBSyncExport = void (*)(void* ignored1, void* databaseHandle, void* ignored3);
using LibExitExport = void (*)();

inline void* flagArgument(bool flag) {
    return flag ? reinterpret_cast<void*>(1) : nullptr;
}

}  // namespace zv::host
