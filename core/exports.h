#pragma once
// How a worker's folder exports its job to the host.
//
//     ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_itau, zv::GeraPagamentoEletronicoItau)
//
// written once, at namespace scope, in the worker's own folder, defines the C-linkage entry point
// with the JobExport shape of include/zorvafin/library_api.h. The entry hands its arguments to the
// worker unchanged: each pointer argument is converted to the worker's parameter type (an X**
// stays the address of the host's variable), a bool parameter receives the host's flag. It does
// nothing before or after the worker: no argument test, no handler, no state change, so whatever
// the worker raises (EAbort included) reaches the host's call. Only names beginning "ex_" are
// visible outside the library (core/exports.map).

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#define ZV_EXPORT extern "C" __attribute__((visibility("default"), used))

namespace zv::exports {

template <class P>
P argument(void* a) {
    if constexpr (std::is_pointer_v<P>) {
        return static_cast<P>(a);
    } else {
        static_assert(std::is_same_v<P, bool>, "a job argument is a pointer or a flag");
        return a != nullptr;
    }
}

template <class... P>
void forward(void (*worker)(P...), void* a1, void* a2, void* a3) {
    static_assert(sizeof...(P) <= 3, "the host passes at most three arguments");
    void* const args[3] = {a1, a2, a3};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        worker(argument<P>(args[I])...);
    }
    (std::index_sequence_for<P...>{});
}

constexpr bool isJobName(std::string_view name) {
    return name.starts_with("ex_");
}

}  // namespace zv::exports

#define ZV_EXPORT_JOB(ex_name, worker)                                                 \
    static_assert(::zv::exports::isJobName(#ex_name), "job exports are named ex_..."); \
    ZV_EXPORT void ex_name(void* a1, void* a2, void* a3) {                             \
        ::zv::exports::forward(worker, a1, a2, a3);                                    \
    }
