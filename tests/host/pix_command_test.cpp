// zorvafin-host pix against the loopback PSP named in the settings file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "tests/pix/fake_psp.h"

namespace {

using zv::test::FakeItau;
using zv::test::FakeReply;
using zv::test::PixSettings;

struct HostRun {
    int status = -1;
    std::string output;
};

HostRun host(const std::string& args) {
    const std::string command = std::string("'") + ZV_HOST_PATH + "' " + args + " 2>&1 </dev/null";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::map<std::string, std::string> fields(const std::string& output) {
    std::map<std::string, std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos) out[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return out;
}

const std::string kTitulo =
    "chave=fulano@example.com nome='Loja Teste' cidade=Recife uf=PE valor=12.34 "
    "comprador='Maria Souza' documento=52998224725 ";

TEST(HostPixCommand, CreatesThenQueriesAnImmediateCharge) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    const HostRun cob = host("pix cob " + kTitulo);
    ASSERT_EQ(cob.status, 0) << cob.output;
    auto f = fields(cob.output);
    ASSERT_EQ(f["txid"].size(), 32u) << cob.output;
    auto j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[1].method, "PUT");
    EXPECT_NE(j[1].body.find(R"("original":"12.34")"), std::string::npos) << j[1].body;

    psp.pay(f["txid"], "12.34", "E2E-HOST", "2024-05-10T10:00:00Z");
    const HostRun consulta = host("pix consulta-cob " + kTitulo + "idloc=" + f["idLocation"]);
    ASSERT_EQ(consulta.status, 0) << consulta.output;
    auto g = fields(consulta.output);
    EXPECT_EQ(g["status"], "CONCLUIDA");
    EXPECT_EQ(g["valor"], "12.34");
    EXPECT_EQ(g["endToEndId"], "E2E-HOST");
    EXPECT_EQ(g["txid"], f["txid"]);
    EXPECT_EQ(cob.output.find(PixSettings::kClientSecret), std::string::npos);
}

TEST(HostPixCommand, FailuresAndBadArguments) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    psp.failNext("/cob/",
                 FakeReply(400, R"({"title":"Cobrança inválida.","status":400,"detail":"chave"})"));
    const HostRun falha = host("pix cob " + kTitulo);
    EXPECT_EQ(falha.status, 2) << falha.output;
    EXPECT_NE(falha.output.find("HTTP 400 Cobrança inválida. - chave"), std::string::npos)
        << falha.output;

    const HostRun campo = host("pix cob quantia=1");
    EXPECT_EQ(campo.status, 2);
    EXPECT_NE(campo.output.find("campo desconhecido"), std::string::npos) << campo.output;
    const HostRun op = host("pix devolve " + kTitulo);
    EXPECT_EQ(op.status, 2);
}

}  // namespace
