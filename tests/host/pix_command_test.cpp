// zorvafin-host pix against the loopback PSP named in the settings file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/pix/fake_psp.h"
#include "tests/support/br_code_reader.h"
#include "tests/support/run_command.h"

namespace {

using zv::test::CommandRun;
using zv::test::runHost;

using zv::test::FakeItau;
using zv::test::FakeReply;
using zv::test::PixSettings;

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
    const CommandRun cob = runHost("pix cob " + kTitulo);
    ASSERT_EQ(cob.status, 0) << cob.output;
    auto f = fields(cob.output);
    ASSERT_EQ(f["txid"].size(), 32u) << cob.output;
    auto j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[1].method, "PUT");
    EXPECT_NE(j[1].body.find(R"("original":"12.34")"), std::string::npos) << j[1].body;

    psp.pay(f["txid"], "12.34", "E2E-HOST", "2024-05-10T10:00:00Z");
    const CommandRun consulta = runHost("pix consulta-cob " + kTitulo + "idloc=" + f["idLocation"]);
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
    const CommandRun falha = runHost("pix cob " + kTitulo);
    EXPECT_EQ(falha.status, 2) << falha.output;
    EXPECT_NE(falha.output.find("HTTP 400 Cobrança inválida. - chave"), std::string::npos)
        << falha.output;

    const CommandRun campo = runHost("pix cob quantia=1");
    EXPECT_EQ(campo.status, 2);
    EXPECT_NE(campo.output.find("campo desconhecido"), std::string::npos) << campo.output;
    const CommandRun op = runHost("pix devolve " + kTitulo);
    EXPECT_EQ(op.status, 2);
}

// What the PSP does with the one request a case is about.
enum class Resposta { Boa, SemLocation, OutroTxid, Http500, NaoJson, AlemDoLimite, Nenhuma };

struct Operacao {
    const char* nome;
    const char* args;     // after "pix "; {id} is the location made beforehand
    const char* prepara;  // the command that makes what the operation reads; empty: none
    const char* caminho;  // the request the case is about
    int sucesso;          // its success code
};

// A rewrite of a JSON answer.
FakeReply reescrito(FakeReply r, const std::function<void(nlohmann::json&)>& muda) {
    nlohmann::json j = nlohmann::json::parse(r.body);
    muda(j);
    r.body = j.dump();
    return r;
}

void PrintTo(const Operacao& op, std::ostream* os) {
    *os << op.nome;
}

class HostPixAnswers : public ::testing::TestWithParam<Operacao> {};

TEST_P(HostPixAnswers, SoundAnswersPrintAReadableCodeAndBadOnesExitTwoPrintingNothing) {
    const Operacao& op = GetParam();
    const struct {
        Resposta resposta;
        const char* palavras;  // what the failure says
    } casos[] = {
        {Resposta::Boa, ""},
        {Resposta::SemLocation, "sem pixCopiaECola e sem loc.location e loc.id"},
        {Resposta::OutroTxid, "não da pedida"},
        {Resposta::Http500, "HTTP 500 Erro interno - tente mais tarde"},
        {Resposta::NaoJson, "Resposta inválida do PSP"},
        {Resposta::AlemDoLimite, "resposta maior que o limite de 1048576 bytes"},
        {Resposta::Nenhuma, "sem resposta do PSP"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(op.nome) + " caso " +
                     std::to_string(static_cast<int>(c.resposta)));
        // A location is made by itself, under the PSP's own TXID: there is no other one to send.
        if (c.resposta == Resposta::OutroTxid && std::string(op.nome) == "loc") continue;
        FakeItau psp;
        PixSettings cfg(psp.host(), {"log_level=9"});
        std::ofstream(cfg.dir() + "/zorvafin.ini", std::ios::app)
            << "log_file=" << cfg.logFile() << "\n";
        std::string args = std::string("pix ") + op.args + " " + kTitulo + "timeout=4000";
        if (*op.prepara) {
            const CommandRun antes = runHost(std::string("pix ") + op.prepara + " " + kTitulo);
            ASSERT_EQ(antes.status, 0) << antes.output;
            const std::string id = fields(antes.output)["idLocation"];
            args.replace(args.find("{id}"), 4, id);
        }
        // The read of a charge carries no location: its location is the one read first.
        const std::string caminho =
            c.resposta == Resposta::SemLocation && std::string(op.nome) == "consulta-cob"
                ? "/loc/"
                : op.caminho;
        switch (c.resposta) {
            case Resposta::Boa:
                break;
            case Resposta::SemLocation:
                psp.rewriteNext(caminho, [](FakeReply r) {
                    return reescrito(r, [](nlohmann::json& j) {
                        j.erase("loc");
                        j.erase("location");
                        j.erase("pixCopiaECola");
                    });
                });
                break;
            case Resposta::OutroTxid:
                psp.rewriteNext(caminho, [](FakeReply r) {
                    return reescrito(r, [](nlohmann::json& j) {
                        if (j.contains("txid") && j.contains("calendario"))
                            j["txid"] = "OUTRA0000000000000000000000000TX";
                        else
                            j["id"] = j["id"].get<long>() + 1;
                    });
                });
                break;
            case Resposta::Http500:
                psp.failNext(
                    caminho,
                    FakeReply(
                        500,
                        R"({"title":"Erro interno","status":500,"detail":"tente mais tarde"})"));
                break;
            case Resposta::NaoJson:
                psp.failNext(caminho, FakeReply(op.sucesso, "<html>ok</html>", "text/html"));
                break;
            case Resposta::AlemDoLimite: {
                FakeReply r(op.sucesso);
                r.streamBytes = std::size_t{600} << 20;
                psp.failNext(caminho, r);
                break;
            }
            case Resposta::Nenhuma: {
                FakeReply r;
                r.noAnswer = true;
                psp.failNext(caminho, r);
                break;
            }
        }
        const CommandRun run = runHost(args);
        auto f = fields(run.output);
        if (c.resposta == Resposta::Boa) {
            ASSERT_EQ(run.status, 0) << run.output;
            const zv::test::BRCodeLido lido = zv::test::lerBRCode(f["qrcode"]);
            EXPECT_EQ(lido.erro, "") << f["qrcode"];
            EXPECT_FALSE(f["location"].empty());
            EXPECT_EQ(lido.conta.count("25") ? lido.conta.at("25") : "", f["location"]);
            EXPECT_GT(std::stol(f["idLocation"]), 0) << run.output;
            EXPECT_FALSE(f["txid"].empty()) << run.output;
        } else {
            EXPECT_EQ(run.status, 2) << run.output;
            EXPECT_NE(run.output.find(c.palavras), std::string::npos) << run.output;
            EXPECT_EQ(f.count("qrcode") + f.count("txid") + f.count("idLocation"), 0u)
                << run.output;
        }
        // The log keeps no more than an excerpt of any body, and only for its owner.
        struct stat st {};
        ASSERT_EQ(stat(cfg.logFile().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_LT(st.st_size, 256 * 1024);
        EXPECT_EQ(run.output.find(PixSettings::kClientSecret), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operacoes, HostPixAnswers,
    ::testing::Values(Operacao{"cob", "cob", "", "/cob/", 201},
                      Operacao{"cobv", "cobv vencimento=31/12/2026", "", "/cobv/", 201},
                      Operacao{"loc", "loc", "", "/loc", 201},
                      Operacao{"consulta-loc", "consulta-loc idloc={id}", "loc", "/loc/", 200},
                      Operacao{"consulta-cob", "consulta-cob idloc={id}", "cob", "/cob/", 200}),
    [](const auto& info) {
        std::string n = info.param.nome;
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });

}  // namespace
