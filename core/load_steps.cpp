#include "core/load_steps.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

struct Entry {
    LoadStep step;
    bool ran = false;
};

// Function-local so that steps added by static initializers of any unit find it constructed.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

void unloadOne(Entry& e) {
    e.ran = false;
    if (e.step.unload) e.step.unload();
}

}  // namespace

void addLoadStep(LoadStep step) {
    auto& list = entries();
    for (const Entry& e : list) {
        if (e.step.order == step.order || e.step.name == step.name)
            throw ELogicError("load step " + step.name + " clashes with " + e.step.name);
    }
    auto at = std::upper_bound(list.begin(), list.end(), step.order,
                               [](int order, const Entry& e) { return order < e.step.order; });
    list.insert(at, Entry{std::move(step)});
}

void runLoadSteps() {
    auto& list = entries();
    std::vector<Entry*> ranNow;
    for (Entry& e : list) {
        if (e.ran) continue;
        try {
            ranNow.push_back(&e);
            if (e.step.load) e.step.load();
            e.ran = true;
        } catch (...) {
            for (auto it = ranNow.rbegin(); it != ranNow.rend(); ++it) {
                try {
                    unloadOne(**it);
                } catch (...) {
                    // The load's own error is the one the caller needs to see.
                }
            }
            throw;
        }
    }
}

void runExitSteps() {
    for (Entry& e : entries()) {
        if (e.ran && e.step.exit) e.step.exit();
    }
}

void runUnloadSteps() {
    auto& list = entries();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->ran) continue;
        try {
            unloadOne(*it);
        } catch (...) {
            // Keep going: what the later steps hold must be taken back before the code goes.
        }
    }
}

std::vector<std::string> loadStepNames() {
    std::vector<std::string> names;
    for (const Entry& e : entries()) names.push_back(e.step.name);
    return names;
}

}  // namespace zv
