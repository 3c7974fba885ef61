// Bar-code packets through a pseudo-terminal pair: a writer thread plays the reader, the
// benchmark thread processes messages until every packet has been delivered. Compare the 10,000
// and 100,000 runs: the time per packet must not grow with the count.
#include <pty.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "platform/serial/com_port.h"
#include "platform/ui/application.h"

namespace {

void BM_PacketsThroughPair(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // 47 digits and the two stop characters make 49 bytes a packet.
    const std::string code = "23793381286000782713695000063305975520000370000\r\n";
    for (auto _ : state) {
        int master = -1, slave = -1;
        char name[128];
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
            state.SkipWithError("openpty");
            return;
        }
        // The lambda below captures this string by value, so the port keeps its own copy of the
        // device name.
        std::string path = name;
        zv::TComPort port;
        port.Port = "COM1";
        port.DeviceOf = [path](const std::string&) { return path; };
        zv::TComDataPacket packet;
        packet.SetComPort(&port);
        packet.StopString = "\r\n";
        int got = 0;
        // `got` is a plain int, so the callback must run on the thread that loops on it.
        packet.OnPacket = [&got](zv::TObject*, const std::string&) { ++got; };
        port.Open();
        std::thread writer([&] {
            std::string chunk;
            for (int i = 0; i < 64; ++i) chunk += code;
            // Chunks of 64 codes, the last one cut: 10,000 packets are 156 full chunks and one of
            // 16 codes, 784 bytes.
            for (int sent = 0; sent < count; sent += 64) {
                std::size_t n = code.size() * static_cast<std::size_t>(std::min(64, count - sent));
                std::size_t off = 0;
                while (off < n) {
                    // A write may accept only part of the chunk; `off` moves by what was taken and
                    // the rest goes next.
                    ssize_t w = ::write(master, chunk.data() + off, n - off);
                    if (w > 0) off += static_cast<std::size_t>(w);
                }
            }
        });
        while (got < count) zv::Application->ProcessMessages();
        // The writer uses `master`, so it must end before the descriptors are closed.
        writer.join();
        port.Close();
        ::close(master);
        ::close(slave);
        benchmark::DoNotOptimize(got);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PacketsThroughPair)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
