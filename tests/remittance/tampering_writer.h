#pragma once
// A writer whose lines are tampered with between composing and the file, for the tests of the
// run's check.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "remittance/remittance_file.h"
#include "remittance/remittance_run.h"

namespace zv::remessa::testing {

// Writer W with its lines tampered with on the way to the file, in the composition that is no dry
// run: `tamper` gets each line's number (from 1) and the line, may change it, and says whether it
// reaches the file at all.
template <class W>
class TamperingWriter : public W {
  public:
    using Tamper = std::function<bool(int64_t, std::string&)>;
    template <class... Args>
    explicit TamperingWriter(Tamper tamper, Args&&... args)
        : W(std::forward<Args>(args)...), tamper_(std::move(tamper)) {}

    void compose(RunEnvironment& env, LineSink& out, ComposeState& state) const override {
        struct Sink : LineSink {
            LineSink* to = nullptr;
            const Tamper* tamper = nullptr;
            bool dry = false;
            int64_t n = 0;
            void writeLine(std::string_view l) override {
                std::string s(l);
                if (dry || (*tamper)(++n, s)) to->writeLine(s);
            }
        } sink;
        sink.to = &out;
        sink.tamper = &tamper_;
        sink.dry = state.dryRun;
        W::compose(env, sink, state);
    }

  private:
    Tamper tamper_;
};

}  // namespace zv::remessa::testing
