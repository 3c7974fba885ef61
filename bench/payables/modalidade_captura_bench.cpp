// The modality window's capture on a Bradesco boleto row: 10,000 and 100,000 bar codes typed and
// cut into the row by Enter (checks, the bar-code type's layout, the field grid), and 10,000 and
// 100,000 lines sent by the serial reader through a pseudo-terminal pair into the page's edit.
// The larger runs should stay within 12 times the smaller.

#include <benchmark/benchmark.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/ui/keys.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv {
namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// Bank 237, currency 9, general digit 1, factor 9500, 123.45, free field 1234567890123456789012345.
const std::string kBoleto = "23791950000000123451234567890123456789012345";

// A stored "Título de Terceiro" row of Bradesco's PAGFOR tab, its default bar-code type, open
// for change in the window.
Janela& abre(test::ModalidadeTitulo& t) {
    t.linha(1,
            "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, ID_TIPO_CODBAR, "
            "CODIGO_BANCO_FORNECEDOR",
            "100, 237, '31', 4701, 237");
    return t.abreParaAlterar();
}

void BM_CortaCodBarNaJanela(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    test::ModalidadeTitulo t;
    Janela& j = abre(t);
    auto* edit = j.C<TCustomEdit>("ed_Codigo_Barra");
    if (!edit || !edit->OnKeyDown) {
        state.SkipWithError("no bar-code edit");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            edit->SetText(kBoleto);
            std::uint16_t k = VK_RETURN;
            edit->OnKeyDown(edit, k, {});
        }
        benchmark::DoNotOptimize(t.linhas().FieldByName("NOSSO_NUMERO").AsString());
    }
    if (t.linhas().FieldByName("VALOR_DOCUMENTO").AsCurrency() != Currency::parse("123.45"))
        state.SkipWithError("the code was not cut");
    state.SetItemsProcessed(state.iterations() * count);
    t.linhas().Cancel();
}
BENCHMARK(BM_CortaCodBarNaJanela)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LeitorNaJanela(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string linha = "  " + kBoleto + " \r\n";
    test::ModalidadeTitulo t;
    Janela& j = abre(t);
    auto* edit = j.C<TCustomEdit>("ed_Codigo_Barra");
    int recebidos = 0;
    j.ComDataPacketLeitor->StopString = "\r\n";
    j.ComDataPacketLeitor->OnPacket = [&](TObject* s, const std::string& p) {
        j.ComDataPacketLeitorPacket(s, p);
        ++recebidos;
    };
    for (auto _ : state) {
        int mestre = -1, escravo = -1;
        char nome[128];
        if (::openpty(&mestre, &escravo, nome, nullptr, nullptr) != 0) {
            state.SkipWithError("openpty");
            return;
        }
        std::string caminho = nome;
        j.ComPortLeitor->Port = "COM1";
        j.ComPortLeitor->DeviceOf = [caminho](const std::string&) { return caminho; };
        j.ComPortLeitor->Open();
        recebidos = 0;
        std::thread leitor([&] {
            std::string bloco;
            for (int i = 0; i < 64; ++i) bloco += linha;
            for (int enviados = 0; enviados < count; enviados += 64) {
                std::size_t n =
                    linha.size() * static_cast<std::size_t>(std::min(64, count - enviados));
                std::size_t feito = 0;
                while (feito < n) {
                    ssize_t w = ::write(mestre, bloco.data() + feito, n - feito);
                    if (w > 0) feito += static_cast<std::size_t>(w);
                }
            }
        });
        while (recebidos < count) Application->ProcessMessages();
        leitor.join();
        j.ComPortLeitor->Close();
        ::close(mestre);
        ::close(escravo);
    }
    if (!edit || edit->Text() != kBoleto) state.SkipWithError("the line did not reach the edit");
    state.SetItemsProcessed(state.iterations() * count);
    t.linhas().Cancel();
}
BENCHMARK(BM_LeitorNaJanela)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
