// A small library made the way libzorvafin.so is (the export macro and the same version script),
// with workers whose effect the test can see.

#include <string>

#include "core/exports.h"
#include "platform/rtl/exceptions.h"

namespace {

struct Probe {
    int calls = 0;
    bool flag = false;
    void* third = nullptr;
};

// The host's variable holds the object; the worker reaches it through the variable's address.
void forwardWorker(Probe** hostVariable, Probe* second, void* third) {
    (*hostVariable)->calls += 1;
    second->calls += 10;
    second->third = third;
}

void flagWorker(Probe* probe, bool flag) {
    probe->flag = flag;
}

void abortWorker() {
    zv::Abort();
}

void databaseErrorWorker(const std::string* message) {
    throw zv::EDatabaseError(*message);
}

}  // namespace

ZV_EXPORT_JOB(ex_probe_forward, forwardWorker)
ZV_EXPORT_JOB(ex_probe_flag, flagWorker)
ZV_EXPORT_JOB(ex_probe_abort, abortWorker)
ZV_EXPORT_JOB(ex_probe_database_error, databaseErrorWorker)

// Not an export: the version script keeps it inside.
extern "C" __attribute__((visibility("default"))) void probe_not_exported() {}
