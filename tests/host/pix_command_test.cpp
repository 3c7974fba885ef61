// zorvafin-host pix against the loopback PSP named in the settings file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// Turns the command's "name: value" lines into a map. Each line is cut at its first ": ", so a
// value may itself hold ": ", lines without one are dropped, and a repeated name keeps its last
// value. Reading a missing name with [] yields an empty string and also inserts it, which is why
// the checks that nothing was printed use count().
std::map<std::string, std::string> fields(const std::string& output) {
    std::map<std::string, std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos) out[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return out;
}

// The trailing space is relied on: the tests append more arguments straight after it, such as
// "timeout=4000". The inner quotes keep a value with a space in one argument.
const std::string kTitulo =
    "chave=fulano@example.com nome='Loja Teste' cidade=Recife uf=PE valor=12.34 "
    "comprador='Maria Souza' documento=52998224725 ";

TEST(HostPixCommand, CreatesThenQueriesAnImmediateCharge) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    const CommandRun cob = runHost("pix cob " + kTitulo);
    ASSERT_EQ(cob.status, 0) << cob.output;
    auto f = fields(cob.output);
    // Only 32-character TXIDs pass here. The ASSERT stops the test before pay() and the query
    // below would run with an unusable TXID.
    ASSERT_EQ(f["txid"].size(), 32u) << cob.output;
    auto j = psp.journal();
    // A charge costs exactly two requests: the one for the access token at index 0, then the PUT
    // that creates the charge at index 1.
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[1].method, "PUT");
    EXPECT_NE(j[1].body.find(R"("original":"12.34")"), std::string::npos) << j[1].body;

    // The payment is recorded straight in the fake PSP, with no command run. The status, amount
    // and endToEndId expected below can therefore reach the output only through the query.
    psp.pay(f["txid"], "12.34", "E2E-HOST", "2024-05-10T10:00:00Z");
    // The query is keyed by the location id printed by the first command, not by its TXID; the
    // TXID is compared at the end to show that both commands speak of the same charge.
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
    // The scripted answer must be queued before the command runs. Title and detail are expected
    // back joined as "HTTP 400 title - detail".
    psp.failNext("/cob/",
                 FakeReply(400, R"({"title":"Cobrança inválida.","status":400,"detail":"chave"})"));
    const CommandRun falha = runHost("pix cob " + kTitulo);
    EXPECT_EQ(falha.status, 2) << falha.output;
    EXPECT_NE(falha.output.find("HTTP 400 Cobrança inválida. - chave"), std::string::npos)
        << falha.output;

    // An unknown field name and, below, an unknown operation both end with status 2, the same
    // status as a refusal by the PSP.
    const CommandRun campo = runHost("pix cob quantia=1");
    EXPECT_EQ(campo.status, 2);
    EXPECT_NE(campo.output.find("campo desconhecido"), std::string::npos) << campo.output;
    const CommandRun op = runHost("pix devolve " + kTitulo);
    EXPECT_EQ(op.status, 2);
}

// What the PSP does with the one request a case is about.
enum class Resposta { Boa, SemLocation, OutroTxid, Http500, NaoJson, AlemDoLimite, Nenhuma };

// One parameter of the suite. The strings are dereferenced and concatenated without a check, so
// none may be null; "nothing to prepare" is an empty string. When prepara is not empty, args must
// contain {id}, because the replace in the test throws if the mark is not found.
struct Operacao {
    const char* nome;
    const char* args;     // after "pix "; {id} is the location made beforehand
    const char* prepara;  // the command that makes what the operation reads; empty: none
    const char* caminho;  // the request the case is about
    int sucesso;          // its success code
};

// A rewrite of a JSON answer.
FakeReply reescrito(FakeReply r, const std::function<void(nlohmann::json&)>& muda) {
    // parse() throws on a body that is not JSON, so this serves only answers the fake built as
    // JSON. Only the body is replaced; the status and headers stay as they came, so the command
    // sees a normal success with changed content.
    nlohmann::json j = nlohmann::json::parse(r.body);
    muda(j);
    r.body = j.dump();
    return r;
}

// GoogleTest finds this overload through the parameter's namespace and uses it in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const Operacao& op, std::ostream* os) {
    *os << op.nome;
}

class HostPixAnswers : public ::testing::TestWithParam<Operacao> {};

// Runs each operation against every kind of answer in the table. Each round starts a PSP and
// settings, makes the location to read if needed, scripts one answer, runs the command, then
// checks the output and the log.
TEST_P(HostPixAnswers, SoundAnswersPrintAReadableCodeAndBadOnesExitTwoPrintingNothing) {
    const Operacao& op = GetParam();
    const struct {
        Resposta resposta;
        const char* palavras;  // what the failure says
    } casos[] = {
        {Resposta::Boa, ""},
        {Resposta::SemLocation, "sem pixCopiaECola e sem loc.location e loc.id"},
        {Resposta::OutroTxid, "o pedido foi"},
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
        // A new PSP and new settings in each round keep a scripted answer, a stored charge or a
        // log from one case out of the next.
        FakeItau psp;
        PixSettings cfg(psp.host(), {"log_level=9"});
        // The log's path comes from cfg itself, so the entry can only be appended once cfg exists.
        // The temporary stream is closed at the end of this statement, so the line is on disk
        // before the command reads the file.
        std::ofstream(cfg.dir() + "/zorvafin.ini", std::ios::app)
            << "log_file=" << cfg.logFile() << "\n";
        // The time-out is in milliseconds. Four seconds bound the case where the PSP never
        // answers, which would otherwise hold the test.
        std::string args = std::string("pix ") + op.args + " " + kTitulo + "timeout=4000";
        // The preparing command runs before the switch below scripts anything. In the other order
        // it could use up the answer meant for the operation under test.
        if (*op.prepara) {
            const CommandRun antes = runHost(std::string("pix ") + op.prepara + " " + kTitulo);
            ASSERT_EQ(antes.status, 0) << antes.output;
            const std::string id = fields(antes.output)["idLocation"];
            // 4 is the length of "{id}". With id 7, "consulta-loc idloc={id}" becomes
            // "consulta-loc idloc=7".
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
                        // All three sources of a location go at once: the loc object, the
                        // top-level location and the ready-made code. Erasing a key that is absent
                        // does nothing, so the same rewrite fits charges and locations.
                        j.erase("loc");
                        j.erase("location");
                        j.erase("pixCopiaECola");
                    });
                });
                break;
            case Resposta::OutroTxid:
                psp.rewriteNext(caminho, [](FakeReply r) {
                    return reescrito(r, [](nlohmann::json& j) {
                        // txid together with calendario marks a charge, whose TXID is swapped. Any
                        // other answer is taken as a location, whose numeric id moves by one: a
                        // request for location 1 is answered with location 2.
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
                // The status is the operation's own success code, so only the unreadable body can
                // make the command fail.
                psp.failNext(caminho, FakeReply(op.sucesso, "<html>ok</html>", "text/html"));
                break;
            case Resposta::AlemDoLimite: {
                FakeReply r(op.sucesso);
                // 600 << 20 is 629,145,600 bytes, against the limit of 1,048,576 named in the
                // expected message. The status is again a success, leaving the size as the only
                // cause of failure.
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
            // The printed code is read back by the tests' own BR Code reader, and an empty erro
            // means it was accepted.
            const zv::test::BRCodeLido lido = zv::test::lerBRCode(f["qrcode"]);
            EXPECT_EQ(lido.erro, "") << f["qrcode"];
            EXPECT_FALSE(f["location"].empty());
            // Field 25 of the account is the location inside the code, and it must equal the one
            // printed. The count() comes first because at() throws on a missing key; an absent
            // field then compares as empty and fails as an ordinary mismatch.
            EXPECT_EQ(lido.conta.count("25") ? lido.conta.at("25") : "", f["location"]);
            EXPECT_GT(std::stol(f["idLocation"]), 0) << run.output;
            EXPECT_FALSE(f["txid"].empty()) << run.output;
        } else {
            EXPECT_EQ(run.status, 2) << run.output;
            EXPECT_NE(run.output.find(c.palavras), std::string::npos) << run.output;
            // Counts the output names instead of searching the text, since the failure messages
            // themselves contain words such as "location" and "txid".
            EXPECT_EQ(f.count("qrcode") + f.count("txid") + f.count("idLocation"), 0u)
                << run.output;
        }
        // The log keeps no more than an excerpt of any body, and only for its owner.
        struct stat st {};
        // Runs for sound and failed answers alike, so the log must exist even when the command
        // ends with status 2.
        ASSERT_EQ(stat(cfg.logFile().c_str(), &st), 0);
        // The mask removes the file-type bits from st_mode, leaving the permissions: read and
        // write for the owner, nothing for the others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // 262,144 bytes is a quarter of the answer limit, so a log that copied the oversized body
        // even up to that limit would fail here.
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
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "consulta-loc" becomes "consulta_loc".
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });

}  // namespace

namespace {

// A rewrite of the JSON answer of the next request to `caminho`.
void reescreve(FakeItau& psp, const std::string& caminho,
               std::function<void(nlohmann::json&)> muda) {
    // muda is captured by copy because the rewrite runs when the request arrives, after this
    // function has returned; a reference to the parameter would dangle by then.
    psp.rewriteNext(caminho, [muda](FakeReply r) { return reescrito(r, muda); });
}

// A location of 120 characters: a host and path, too long for field 25.
const std::string k120 = "pix.example.com/qr/" + std::string(101, 'L');

// A PSP's BR Code is what the payer's app pays: one that does not read, points elsewhere or
// charges another amount is refused before anything is printed, and so is a location or name
// too long for its field.
TEST(HostPixCommand, AnswersWhoseCodeIsNotTheChargeAskedExitTwoPrintingNothing) {
    using nlohmann::json;
    // Each row spoils one thing in an otherwise good answer and names the words the refusal must
    // contain. Rows that edit the code by hand also recompute its CRC, or the CRC check would hide
    // the fault they are about. Due dates are typed day first and compared as ISO dates:
    // 09/03/2027 is expected as 2027-03-09.
    const struct {
        const char* nome;
        const char* args;
        const char* caminho;
        std::function<void(json&)> muda;
        std::string palavras;
    } casos[] = {
        {"CRC errado", "cobv vencimento=31/12/2026", "/cobv/",
         [](json& j) {
             std::string c = j["pixCopiaECola"];
             // The CRC is the last four characters. The replacement must differ from the real one,
             // so "0000" is used unless the CRC already is "0000", when "FFFF" takes its place.
             c.replace(c.size() - 4, 4, c.substr(c.size() - 4) == "0000" ? "FFFF" : "0000");
             j["pixCopiaECola"] = c;
         },
         "CRC do BR Code errado"},
        {"não é BR Code", "cobv vencimento=31/12/2026", "/cobv/",
         [](json& j) { j["pixCopiaECola"] = "pague 12,34 na conta 1234-5"; }, "Não é um BR Code"},
        {"sem domínio PIX", "cob", "/cob/",
         [](json& j) {
             std::string c = zv::test::escreverBRCodeDinamico(
                 j["loc"]["location"].get<std::string>(), "PSP TESTE", "SAO PAULO");
             // Both domains have 14 characters, so every length in the code stays right and only
             // the domain is wrong.
             c.replace(c.find("br.gov.bcb.pix"), 14, "br.gov.xyz.pix");
             c.replace(c.size() - 4, 4, zv::test::crcDoLeitor(c.substr(0, c.size() - 4)));
             j["pixCopiaECola"] = c;
         },
         "BR Code sem conta PIX"},
        {"duas contas PIX", "cobv vencimento=31/12/2026", "/cobv/",
         [](json& j) {
             // 27 = another host's location, beside this charge's in 26.
             std::string c = j["pixCopiaECola"];
             // "5204" is field 52 with its length, and the second account goes in just before it.
             // Its length 44 is 18 for the domain field (4 + 14) plus 26 for the location field (4
             // + 22).
             c.insert(c.find("5204"), "27440014br.gov.bcb.pix2522outro.example.net/qr/1");
             c.replace(c.size() - 4, 4, zv::test::crcDoLeitor(c.substr(0, c.size() - 4)));
             j["pixCopiaECola"] = c;
         },
         "BR Code com duas contas PIX (campos 26 e 27)"},
        {"chave ao lado da location", "cobv vencimento=31/12/2026", "/cobv/",
         [](json& j) {
             // "00020101021226" then the account's length and its domain (18 characters).
             std::string c = j["pixCopiaECola"];
             // The account's two-digit length sits at offset 14. It grows by 21, the size of the
             // inserted key field: 4 for "0117" and 17 for the key. The insertion point 34 is 14 +
             // 2 + 18, right after the domain field.
             c.replace(14, 2, std::to_string(std::stoi(c.substr(14, 2)) + 21));
             c.insert(34, "0117outro@example.com");
             c.replace(c.size() - 4, 4, zv::test::crcDoLeitor(c.substr(0, c.size() - 4)));
             j["pixCopiaECola"] = c;
         },
         "chave PIX (campo 26, 01) e location (campo 26, 25) na mesma conta"},
        {"sem nome do recebedor", "cobv vencimento=31/12/2026", "/cobv/",
         [](json& j) {
             std::string c = j["pixCopiaECola"];
             // 13 is the whole field: 4 characters for "5909" and 9 for the name. Removing less
             // would leave a remnant that breaks the reading of the fields after it.
             c.erase(c.find("5909PSP TESTE"), 13);
             c.replace(c.size() - 4, 4, zv::test::crcDoLeitor(c.substr(0, c.size() - 4)));
             j["pixCopiaECola"] = c;
         },
         "BR Code sem o campo 59 (nome do recebedor)"},
        {"outra location", "cob", "/cob/",
         [](json& j) {
             // This code is well formed and names a valid location, just not the charge's, so only
             // the comparison with the answer's own location can catch it.
             j["pixCopiaECola"] = zv::test::escreverBRCodeDinamico("outro.example.net/qr/v2/99",
                                                                   "OUTRO RECEBEDOR", "OSASCO");
         },
         "o pixCopiaECola aponta para \"outro.example.net/qr/v2/99\", não para a location"},
        {"outro valor no código", "cobv vencimento=31/12/2026", "/cobv/",
         [](json& j) {
             // The location is the charge's own; only the amount passed as the last argument
             // differs from the 12.34 asked.
             j["pixCopiaECola"] = zv::test::escreverBRCodeDinamico(
                 j["loc"]["location"].get<std::string>(), "PSP TESTE", "SAO PAULO", "99999.99");
         },
         "o pixCopiaECola cobra 99999.99, não os 12.34 pedidos"},
        {"outro valor na cobrança", "cob", "/cob/",
         [](json& j) { j["valor"]["original"] = "99999.99"; },
         "o campo valor.original veio \"99999.99\", o pedido foi \"12.34\""},
        {"location longa", "cob", "/cob/",
         [](json& j) {
             // Both copies of the location change together. Changing one would trigger the refusal
             // for differing locations, tested in a later row, instead of the one for length.
             j["loc"]["location"] = k120;
             j["location"] = k120;
         },
         "location (campo 25) com 120 caracteres; cabem no máximo 77"},
        {"location http", "loc", "/loc",
         [](json& j) { j["location"] = "http://pix.example.com/qr/v2/1"; }, "usa http://"},
        {"location sem host", "loc", "/loc", [](json& j) { j["location"] = "javascript:alert(1)"; },
         "não é um host seguido de caminho"},
        {"location com espaço", "cob", "/cob/",
         [](json& j) {
             j["loc"]["location"] = "pix.example.com/qr/v2 x";
             j["location"] = "pix.example.com/qr/v2 x";
         },
         "tem espaço"},
        // Every field asked comes back as asked, or the payer would pay another charge.
        {"outra chave", "cob", "/cob/",
         [](json& j) { j["chave"] = "outro.recebedor@exemplo.com.br"; },
         "Resposta inválida do PSP - o campo chave veio \"outro.recebedor@exemplo.com.br\", o "
         "pedido foi \"fulano@example.com\""},
        {"outra chave na cobrança com vencimento", "cobv vencimento=09/03/2027", "/cobv/",
         [](json& j) { j["chave"] = "11222333000181"; }, "o campo chave veio \"11222333000181\""},
        {"outro vencimento", "cobv vencimento=09/03/2027", "/cobv/",
         [](json& j) { j["calendario"]["dataDeVencimento"] = "2031-12-31"; },
         "o campo calendario.dataDeVencimento veio \"2031-12-31\", o pedido foi \"2027-03-09\""},
        {"outros dias após o vencimento", "cobv vencimento=09/03/2027 dias=5", "/cobv/",
         [](json& j) { j["calendario"]["validadeAposVencimento"] = 90; },
         "o campo calendario.validadeAposVencimento veio \"90\", o pedido foi \"5\""},
        {"multa que não foi pedida", "cobv vencimento=09/03/2027", "/cobv/",
         [](json& j) {
             // A charge asked without a fine is compared as modality 0, so a fine added by the PSP
             // shows up as "2" against "0".
             j["valor"]["multa"] = {{"modalidade", 2}, {"valorPerc", "10.00"}};
         },
         "o campo valor.multa.modalidade veio \"2\", o pedido foi \"0\""},
        {"outro devedor", "cobv vencimento=09/03/2027", "/cobv/",
         [](json& j) {
             j["devedor"] = {{"nome", "Outro Devedor"}, {"cpf", "11144477735"}};
         },
         "o campo devedor.nome veio \"Outro Devedor\", o pedido foi \"Maria Souza\""},
        {"outro CPF", "cob", "/cob/", [](json& j) { j["devedor"]["cpf"] = "11144477735"; },
         "o campo devedor.cpf veio \"11144477735\", o pedido foi \"52998224725\""},
        {"outro prazo", "cob", "/cob/", [](json& j) { j["calendario"]["expiracao"] = 999999; },
         "o campo calendario.expiracao veio \"999999\""},
        {"outro txid", "cobv vencimento=09/03/2027", "/cobv/",
         [](json& j) { j["txid"] = "OUTRA0000000000000000000000000TX"; },
         "o campo txid veio \"OUTRA0000000000000000000000000TX\""},
        {"já concluída", "cob", "/cob/", [](json& j) { j["status"] = "CONCLUIDA"; },
         "o campo status veio \"CONCLUIDA\", o pedido foi \"ATIVA\""},
        {"duas locations", "cob", "/cob/",
         [](json& j) { j["location"] = "outro.example.net/qr/v2/1"; }, "diferem"},
        {"location de outro tipo", "loc", "/loc", [](json& j) { j["tipoCob"] = "cobv"; },
         "o campo tipoCob veio \"cobv\", o pedido foi \"cob\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        FakeItau psp;
        PixSettings cfg(psp.host());
        // The rewrite is queued before the command runs, and it touches only the next request to
        // that path; other requests, such as the one for the token, get the fake's normal answer.
        reescreve(psp, c.caminho, c.muda);
        const CommandRun run = runHost(std::string("pix ") + c.args + " " + kTitulo);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.palavras), std::string::npos) << run.output;
        auto f = fields(run.output);
        EXPECT_EQ(f.count("qrcode") + f.count("idLocation") + f.count("location"), 0u)
            << run.output;
    }
}

// `pix loc` with a stored location builds its code without a PSP: the name and city as the PSP
// path writes them (accents removed, cut to 25 and 15 characters), the location a host and path.
TEST(HostPixCommand, OfflineLocationCodeKeepsEveryFieldWithinItsRules) {
    // With no PSP host to call, a code can only come from the arguments: idloc, txid and location
    // are all given in the command.
    PixSettings nada("");
    const std::string base = "pix loc idloc=5 txid=ABC123 cidade=Recife ";
    // The limit of 77 follows from the account's two-digit length: 99, less 18 for the domain
    // field and 4 for the header of field 25. The last row sits exactly on it, with 16 characters
    // of host and slash plus 61 of path.
    const struct {
        std::string args;
        std::string palavras;  // empty: a sound code
    } casos[] = {
        {"nome=Loja location=" + k120,
         "location (campo 25) com 120 caracteres; cabem no máximo 77"},
        {"nome=Loja location=http://pix.example.com/qr/1", "usa http://"},
        {"nome=Loja location='javascript:alert(1)'", "não é um host seguido de caminho"},
        {"nome=Loja location='pix.example.com/qr 1'", "tem espaço"},
        {"nome=Loja location=//pix.example.com/qr/1", "não é um host seguido de caminho"},
        {"nome=' ' location=pix.example.com/qr/1", "nome do recebedor (campo 59) vazio"},
        {"nome=" + k120 + " location=https://pix.example.com/qr/1", ""},
        {"nome=Loja location=pix.example.com/" + std::string(61, 'p'), ""},
    };
    for (const auto& c : casos) {
        // Cut to 60 characters because some rows carry a value of 120.
        SCOPED_TRACE(c.args.substr(0, 60));
        const CommandRun run = runHost(base + c.args);
        auto f = fields(run.output);
        if (!c.palavras.empty()) {
            EXPECT_EQ(run.status, 2) << run.output;
            EXPECT_NE(run.output.find(c.palavras), std::string::npos) << run.output;
            EXPECT_EQ(f.count("qrcode"), 0u) << run.output;
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.output;
        const zv::test::BRCodeLido lido = zv::test::lerBRCode(f["qrcode"]);
        EXPECT_EQ(lido.erro, "") << f["qrcode"];
        const std::string esperada = c.args.find("https://") != std::string::npos
                                         ? "pix.example.com/qr/1"
                                         : "pix.example.com/" + std::string(61, 'p');
        EXPECT_EQ(lido.conta.at("25"), esperada);
        // The name given has 120 characters, so this holds only if it was cut before its length
        // was written.
        EXPECT_LE(lido.campos.at("59").size(), 25u);
        EXPECT_EQ(lido.adicionais.at("05"), "ABC123");
    }
    // Accented receiver data: every length counts characters, and characters are bytes.
    const CommandRun run = runHost(
        "pix loc idloc=5 txid=ABC123 nome='Padaria São João' cidade='São Paulo' "
        "location=pix.example.com/qr/v2/guardada");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string codigo = fields(run.output)["qrcode"];
    const zv::test::BRCodeLido lido = zv::test::lerBRCode(codigo);
    EXPECT_EQ(lido.erro, "") << codigo;
    // In UTF-8 the name given takes 18 bytes for 16 characters. Once the accents are removed it
    // has 16 bytes as well, so a length taken before the removal would be wrong and the reader
    // would lose its place.
    EXPECT_EQ(lido.campos.at("59"), "Padaria Sao Joao");
    EXPECT_EQ(lido.campos.at("60"), "Sao Paulo");
}

// A PSP's answer that the system cannot read, or that leaves the charge asked unmade, says what
// happened and what is left at the PSP.
TEST(HostPixCommand, MalformedAnswersAndAReissueThatCancelsThenFails) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    psp.rewriteNext("/cob/", [](FakeReply r) {
        // The text is edited directly because 1e400 is beyond the range of a double and the JSON
        // library would refuse to parse it. Position 1 is just after the opening brace, so the new
        // field becomes the first of the object.
        r.body.insert(1, "\"revisao\": 1e400, ");
        return r;
    });
    const CommandRun grande = runHost("pix cob " + kTitulo);
    EXPECT_EQ(grande.status, 2) << grande.output;
    EXPECT_NE(grande.output.find("Criação da cobrança imediata"), std::string::npos)
        << grande.output;
    EXPECT_NE(grande.output.find("Resposta inválida do PSP - Campo \"revisao\" do JSON PIX"),
              std::string::npos)
        << grande.output;
    EXPECT_EQ(fields(grande.output).count("qrcode"), 0u);

    const std::string titulo = "cobv vencimento=09/03/2027 " + kTitulo;
    const CommandRun primeira = runHost("pix " + titulo);
    ASSERT_EQ(primeira.status, 0) << primeira.output;
    const std::string txid = fields(primeira.output)["txid"];
    // Limiting the failure to PUT lets the cancellation of the first charge go through and makes
    // the creation of its replacement fail. That leaves the customer with no valid charge, the
    // state the message must explain.
    psp.failNext("/cobv/", FakeReply(401, R"({"title":"Não autorizado","status":401})"), "PUT");
    const CommandRun reemissao = runHost("pix " + titulo + " txid=" + txid);
    EXPECT_EQ(reemissao.status, 2) << reemissao.output;
    EXPECT_NE(
        reemissao.output.find("cobrança " + txid + " cancelada no PSP; nova cobrança não criada"),
        std::string::npos)
        << reemissao.output;
    EXPECT_NE(reemissao.output.find("gere a cobrança de novo"), std::string::npos);
    EXPECT_NE(reemissao.output.find("HTTP 401"), std::string::npos) << reemissao.output;
    // Asks the fake PSP for its own record, so the cancellation is shown to have happened and not
    // merely to have been reported.
    EXPECT_EQ(psp.cobvStatus(txid), "REMOVIDA_PELO_USUARIO_RECEBEDOR");
    EXPECT_EQ(fields(reemissao.output).count("qrcode"), 0u);
}

// A PSP that answers each request with a slow same-origin redirect keeps a call no longer than
// its time-out: the redirects share the operation's one deadline.
TEST(HostPixCommand, ARedirectChainEndsWithTheOperationsTimeOut) {
    // The token is answered at once, so the whole delay falls on the charge. Every other request
    // is sent back to its own path; a 307 keeps the method and the body, so the PUT repeats until
    // something stops it.
    zv::test::FakePsp psp([](const zv::test::FakeRequest& r) {
        if (r.method == "POST" && (r.path.find("/api/jwt") != std::string::npos ||
                                   r.path.find("token") != std::string::npos))
            return FakeReply(
                200, R"({"access_token":"tok-lento-1","token_type":"Bearer","expires_in":300})");
        FakeReply volta(307);
        volta.headers.push_back({"Location", r.path});
        // With 2000 ms in all, answers end at about 700 and 1400 ms and the third would end at
        // 2100, past the deadline. That makes the token plus three requests, within the bound of
        // five checked at the end.
        volta.delayMs = 700;
        return volta;
    });
    PixSettings cfg(psp.host());
    const CommandRun run = runHost("pix cob " + kTitulo + "timeout=2000");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("sem resposta do PSP"), std::string::npos) << run.output;
    EXPECT_EQ(fields(run.output).count("qrcode"), 0u);
    // 2 s cover the token and at most three slow answers, not the eleven redirects followed.
    EXPECT_LE(psp.journal().size(), 5u);
}

// What a read or a charge lacks is named: the [pix_itau] entries, the location to read, the
// production certificate and key; keys and settings others can read are refused.
TEST(HostPixCommand, MissingSettingsAndOpenFilesAreNamed) {
    {
        PixSettings nada("");
        // Opened without append, so this replaces the settings file with one that has no
        // [pix_itau] section; all three required entries are then missing and must be listed
        // together.
        std::ofstream(nada.dir() + "/zorvafin.ini") << "[impressao]\npasta=/nada\n";
        const CommandRun sem = runHost("pix consulta-loc idloc=5 " + kTitulo);
        EXPECT_EQ(sem.status, 2) << sem.output;
        EXPECT_NE(sem.output.find("preencha em [pix_itau] do arquivo de configurações "
                                  "(ZORVAFIN_CONFIG): portal_host, client_id, client_secret"),
                  std::string::npos)
            << sem.output;
        EXPECT_EQ(sem.output.find("Propriedade"), std::string::npos) << sem.output;
        // A TXID alone is not enough to query a charge, and the message must name the argument
        // that is needed.
        const CommandRun txid = runHost("pix consulta-cob txid=abc " + kTitulo);
        EXPECT_EQ(txid.status, 2) << txid.output;
        EXPECT_NE(txid.output.find("consulta-cob precisa de idloc=<id da location>"),
                  std::string::npos)
            << txid.output;
        const CommandRun banco = runHost("pix cob banco=237 " + kTitulo);
        EXPECT_EQ(banco.status, 2) << banco.output;
        EXPECT_NE(banco.output.find("banco 237 não tem PSP PIX"), std::string::npos);
    }
    // Shared by the remaining checks, so that its empty journal can show that each refusal came
    // before any request was sent, even the one for the token.
    FakeItau psp;
    const auto& certs = zv::test::testCertificates();
    {
        PixSettings cfg(psp.host());
        const CommandRun producao = runHost("pix cob ambiente=1 " + kTitulo);
        EXPECT_EQ(producao.status, 2) << producao.output;
        EXPECT_NE(producao.output.find("(ZORVAFIN_CONFIG): certificate_file, private_key_file"),
                  std::string::npos)
            << producao.output;
        // The mode is loosened only after the production check, which needs a settings file the
        // program agrees to read.
        chmod((cfg.dir() + "/zorvafin.ini").c_str(), 0644);
        const CommandRun aberto = runHost("pix cob " + kTitulo);
        EXPECT_EQ(aberto.status, 2) << aberto.output;
        EXPECT_NE(aberto.output.find("guarda segredos e pode ser lido por outros usuários (modo "
                                     "644): ajuste com chmod 600 \"" +
                                     cfg.dir() + "/zorvafin.ini\""),
                  std::string::npos)
            << aberto.output;
        // Mode 666 is both readable and writable by others; the message expected is the one about
        // writing.
        chmod((cfg.dir() + "/zorvafin.ini").c_str(), 0666);
        const CommandRun gravavel = runHost("pix cob " + kTitulo);
        EXPECT_EQ(gravavel.status, 2) << gravavel.output;
        EXPECT_NE(gravavel.output.find("pode ser alterado por outros usuários (modo 666)"),
                  std::string::npos)
            << gravavel.output;
        EXPECT_TRUE(psp.journal().empty());
    }
    // New settings replace the file whose mode was loosened above, leaving the key as the only
    // file open to others.
    PixSettings cfg(psp.host());
    const std::string chave = cfg.dir() + "/cliente.key";
    // A copy is used so that the chmod does not change the key shared with other tests.
    std::filesystem::copy_file(certs.clientKey, chave);
    chmod(chave.c_str(), 0644);
    std::ofstream(cfg.dir() + "/zorvafin.ini", std::ios::app)
        << "private_key_file=" << chave << "\ncertificate_file=" << certs.clientCert << "\n";
    const CommandRun chaveAberta = runHost("pix cob " + kTitulo);
    EXPECT_EQ(chaveAberta.status, 2) << chaveAberta.output;
    EXPECT_NE(chaveAberta.output.find("arquivo de chave \"" + chave +
                                      "\" guarda segredos e pode ser lido por outros usuários"),
              std::string::npos)
        << chaveAberta.output;
    EXPECT_TRUE(psp.journal().empty());
}

// Amounts are typed as the program prints them, with a comma, or with a point.
TEST(HostPixCommand, AmountsWithACommaOrAPoint) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    for (const auto& [digitado, enviado] : std::vector<std::pair<std::string, std::string>>{
             {"10,00", "10.00"}, {"10.5", "10.50"}, {"7", "7.00"}}) {
        // Each command asks for its own token, so on a cleared journal index 1 is this run's
        // charge. Without the clearing it would stay the first run's.
        psp.clearJournal();
        // kTitulo already carries valor=12.34; the appended valor comes later and is the one that
        // counts.
        const CommandRun run = runHost("pix cob " + kTitulo + "valor=" + digitado);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(psp.journal().at(1).body.find("\"original\":\"" + enviado + "\""),
                  std::string::npos)
            << psp.journal().at(1).body;
    }
    // The refused forms are a thousands separator, three decimals, a negative amount, a word, and
    // a comma with no digits after it.
    for (const char* recusado : {"1.234,56", "10,001", "-5", "dez", "10,"}) {
        const CommandRun run = runHost("pix cob " + kTitulo + "valor=" + recusado);
        EXPECT_EQ(run.status, 2) << recusado << run.output;
        EXPECT_NE(run.output.find("valor inválido (use 1234,56 ou 1234.56"), std::string::npos)
            << run.output;
    }
}

}  // namespace
