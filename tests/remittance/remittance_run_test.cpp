#include "remittance/remittance_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "demo_batch.h"
#include "fake_environment.h"
#include "remittance/bradesco_cnab240.h"

namespace zv::remessa {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(ZV_BINARY_DIR) / "remittance_run" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

FakeEnvironment demoEnv(const fs::path& dir) {
    FakeEnvironment env;
    env.batchRow = demoBatch();
    env.accountRow = demoAccount(dir.string());
    env.items = demoItems();
    return env;
}

std::string goldenBytes() {
    std::string out;
    for (const auto& l : demoGoldenLines()) out += l + "\r\n";
    return out;
}

// Bradesco's records with one line spoiled on the way to the file (not in the dry run).
class SpoilingWriter : public BradescoCnab240Writer {
  public:
    std::function<void(int64_t, std::string&)> spoil;
    void compose(RunEnvironment& env, LineSink& out, ComposeState& state) const override {
        struct Sink : LineSink {
            LineSink* to;
            const SpoilingWriter* w;
            bool dry;
            int64_t n = 0;
            void writeLine(std::string_view l) override {
                std::string s(l);
                if (!dry) w->spoil(++n, s);
                to->writeLine(s);
            }
        } sink;
        sink.to = &out;
        sink.w = this;
        sink.dry = state.dryRun;
        BradescoCnab240Writer::compose(env, sink, state);
    }
};

// The same records under a writer that checks tax numbers when configured to.
class TaxCheckingWriter : public BradescoCnab240Writer {
  public:
    const WriterProfile& profile() const override { return *writerProfile("itau"); }
};

const std::string kCancelled = "info: Envio do arquivo cancelado !";

TEST(RemittanceRun, DemoBatchIsWrittenCheckedAndMarkedSent) {
    const fs::path dir = freshDir("demo");
    FakeEnvironment env = demoEnv(dir);
    env.accountRow->set("DIRETORIO_ARQUIVO_REMESSA", T(dir.string() + "/"));  // one separator only
    env.fileNumber = "3";
    const RunResult r = runRemittance(BradescoCnab240Writer(), env);

    const std::string path = (dir / "PG151203.REM").string();
    EXPECT_EQ(r.end, RunEnd::Sent);
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(slurp(path), goldenBytes());
    EXPECT_EQ(env.sent, std::vector<std::string>{"PG151203"});
    EXPECT_EQ(env.transcript, std::vector<std::string>{"info: Arquivo " + path + " gerado !"});
    EXPECT_TRUE(env.log.empty());
    EXPECT_EQ(r.counters.QtdeRegistrosArquivo, 32);
    EXPECT_EQ(r.counters.QtdeRegistrosConferidos, 16);
    EXPECT_EQ(r.counters.QtdeRegistrosRemessa, 16);
    EXPECT_EQ(r.counters.ValorTotalGerado, 0);  // this writer keeps no run totals
}

// A field the layout writes as it stands still reaches the bank in plain ASCII.
TEST(RemittanceRun, TextReachesTheFileAsPlainAscii) {
    const fs::path dir = freshDir("cp1252");
    FakeEnvironment env = demoEnv(dir);
    env.items[0].set("NUMERO_TITULO", T("NF-1001"));
    env.items[5].set("NUMERO_REFERENCIA_TRIBUTO", T("Nº 5"));
    runRemittance(BradescoCnab240Writer(), env);
    const std::string bytes = slurp((dir / "PG151200.REM").string());
    EXPECT_NE(bytes.find("No 5"), std::string::npos);
    for (char b : bytes) EXPECT_TRUE((b >= 0x20 && b <= 0x7E) || b == '\r' || b == '\n') << int{b};
    EXPECT_EQ(bytes.size(), 32u * 242u);  // every line 240 bytes + CR LF
}

struct RunCase {
    const char* what;
    std::function<void(FakeEnvironment&, const fs::path&)> setup;
    std::vector<std::string> log;         // log rows after the run
    std::vector<std::string> transcript;  // expected exactly, when not empty
    bool cancelled;                       // ended by the silent abort
    bool fileWritten;
    bool sent;
};

TEST(RemittanceRun, Cases) {
    const RunCase cases[] = {
        {"settled title",
         [](FakeEnvironment& e, const fs::path&) { e.settledTitles.insert(9002); },
         {"Título já está liquidado!"},
         {"report", kCancelled},
         true,
         false,
         false},
        {"invalid CNPJ with validation on: this writer never checks",
         [](FakeEnvironment& e, const fs::path&) { e.config["validar_cnpj_cpf"] = "1"; },
         {},
         {},
         false,
         true,
         true},
        {"stale log rows block a clean batch",
         [](FakeEnvironment& e, const fs::path&) { e.log = {"linha antiga"}; },
         {"linha antiga"},
         {"report", kCancelled},
         true,
         false,
         false},
        {"empty directory setting",
         [](FakeEnvironment& e, const fs::path&) {
             e.accountRow->set("DIRETORIO_ARQUIVO_REMESSA", T(" "));
         },
         {},
         {"error: É necessário parametrizar o diretório do arquivo de remessa!"},
         true,
         false,
         false},
        {"no account parameters",
         [](FakeEnvironment& e, const fs::path&) { e.accountRow.reset(); },
         {},
         {"error: É necessário parametrizar o diretório do arquivo de remessa!"},
         true,
         false,
         false},
        {"item left out of every lot",
         [](FakeEnvironment& e, const fs::path&) { e.items[2].set("FINALIDADE_DOC", T("")); },
         {"Título NF-1003 não entrou em nenhum lote do arquivo (modalidade ou finalidade sem "
          "lote/registro)! O arquivo não pode ser gerado sem ele."},
         {"report", kCancelled},
         true,
         false,
         false},
        {"modality without segments",
         [](FakeEnvironment& e, const fs::path&) {
             e.items[0].set("MODALIDADE_PAGAMENTO", T("05"));
         },
         {"Título NF-1001 não entrou em nenhum lote do arquivo (modalidade ou finalidade sem "
          "lote/registro)! O arquivo não pode ser gerado sem ele."},
         {"report", kCancelled},
         true,
         false,
         false},
        {"over-long PIX QR code",
         [](FakeEnvironment& e, const fs::path&) {
             e.items[3].set("PIX_QRCODE", T(std::string(31, 'Q')));
         },
         {"Título NF-1004: campo qrcode_ou_endereco do registro segmento_B_pix (posição 33, 30 "
          "caracteres) recebeu '" +
          std::string(31, 'Q') + "', maior que o campo!"},
         {"report", kCancelled},
         true,
         false,
         false},
        {"over-long agreement code",
         [](FakeEnvironment& e, const fs::path&) {
             e.accountRow->set("CODIGO_CONVENIO_PAGAMENTO", T("123456789012345678901"));
         },
         {"campo convenio do registro header_arquivo (posição 33, 20 caracteres) recebeu "
          "'123456789012345678901', maior que o campo!"},
         {"report", kCancelled},
         true,
         false,
         false},
        {"negative amount",
         [](FakeEnvironment& e, const fs::path&) { e.items[0].set("VALOR_BRUTO", N(-1)); },
         {"Título NF-1001: campo valor_pagamento do registro segmento_A (posição 120, 15 "
          "caracteres) recebeu '-000000000000100', maior que o campo!",
          "Título NF-1001: campo valor_documento do registro segmento_B (posição 136, 15 "
          "caracteres) recebeu '-000000000000100', maior que o campo!",
          "campo somatorio_valores do registro trailer_lote (posição 24, 18 caracteres) recebeu "
          "'-000000000000000100', maior que o campo!"},
         {"report", kCancelled},
         true,
         false,
         false},
        {"character without a plain stand-in (the euro sign has one)",
         [](FakeEnvironment& e, const fs::path&) { e.items[4].set("NOSSO_NUMERO", T("FGTS€✓")); },
         {"Título NF-1005, item 5: campo nosso_numero do registro segmento_O (posição 148) tem o "
          "caractere '✓' (U+2713), que o arquivo do banco não aceita!"},
         {"report", kCancelled},
         true,
         false,
         false},
        {"amount text that is no number",
         [](FakeEnvironment& e, const fs::path&) { e.items[5].set("MULTA", T("dez")); },
         {"Título NF-1006: campo MULTA: 'dez' não é um número válido"},
         {"report", kCancelled},
         true,
         false,
         false},
    };
    for (const auto& c : cases) {
        const fs::path dir = freshDir("case");
        FakeEnvironment env = demoEnv(dir);
        c.setup(env, dir);
        bool cancelled = false;
        try {
            runRemittance(BradescoCnab240Writer(), env);
        } catch (const RunCancelled&) {
            cancelled = true;
        }
        EXPECT_EQ(cancelled, c.cancelled) << c.what;
        EXPECT_EQ(env.log, c.log) << c.what;
        if (!c.transcript.empty()) {
            EXPECT_EQ(env.transcript, c.transcript) << c.what;
        }
        EXPECT_EQ(fs::exists(dir / "PG151200.REM"), c.fileWritten) << c.what;
        EXPECT_EQ(env.sent.size(), c.sent ? 1u : 0u) << c.what;
    }
}

TEST(RemittanceRun, TaxNumbersAreCheckedWhenTheWriterAndTheSettingAskForIt) {
    const fs::path dir = freshDir("taxes");
    FakeEnvironment env = demoEnv(dir);
    env.items.resize(1);
    env.items[0].set("CGC_FORNECEDOR", T("11222333000180"));
    EXPECT_NO_THROW(runRemittance(TaxCheckingWriter(), env));  // setting missing: no check

    env = demoEnv(freshDir("taxes2"));
    env.items.resize(1);
    env.items[0].set("CGC_FORNECEDOR", T("11222333000180"));
    env.items.push_back(env.items[0]);
    env.items[1]
        .set("TIPO", T("T"))
        .set("SEQUENCIAL_ITEM_PAGAMENTO", N(2));  // transfers are not checked
    env.config["validar_cnpj_cpf"] = "1";
    EXPECT_THROW(runRemittance(TaxCheckingWriter(), env), RunCancelled);
    EXPECT_EQ(env.log, std::vector<std::string>{"CNPJ 11222333000180 está inválido!"});
}

TEST(RemittanceRun, ExistingFileAsksForAnotherName) {
    const fs::path dir = freshDir("existing");
    const std::string first = (dir / "PG151200.REM").string();
    std::ofstream(first) << "old";

    {  // the dialog's first choice exists too; the second is free
        FakeEnvironment env = demoEnv(dir);
        const std::string taken = (dir / "taken.rem").string();
        std::ofstream(taken) << "x";
        const std::string chosen = (dir / "Outro.rem").string();
        env.dialogAnswers = {taken, chosen};
        const RunResult r = runRemittance(BradescoCnab240Writer(), env);
        EXPECT_EQ(r.path, chosen);
        EXPECT_EQ(slurp(chosen), goldenBytes());
        EXPECT_EQ(env.sent, std::vector<std::string>{"Outro"});
        EXPECT_EQ(env.transcript.front(),
                  "warning: O arquivo " + first +
                      " já existe no diretório! Por favor, digite outro nome!");
        EXPECT_EQ(env.transcript.size(), 5u);  // two warnings, two dialogs, the final message
    }
    {  // cancelled: nothing written, nothing marked
        FakeEnvironment env = demoEnv(dir);
        EXPECT_THROW(runRemittance(BradescoCnab240Writer(), env), RunCancelled);
        EXPECT_EQ(slurp(first), "old");
        EXPECT_TRUE(env.sent.empty());
    }
}

// A file that fails its check is not left where it could be sent: neither under its final name
// nor under the temporary one.
TEST(RemittanceRun, CheckFailureLeavesNoFileAndTheBatch) {
    const fs::path dir = freshDir("checkfail");
    FakeEnvironment env = demoEnv(dir);
    SpoilingWriter writer;
    writer.spoil = [](int64_t n, std::string& line) {
        if (n == 5) line.replace(17, 6, "00000X");  // lot trailer count is no number
    };
    const RunResult r = runRemittance(writer, env);
    EXPECT_EQ(r.end, RunEnd::CheckFailed);
    EXPECT_EQ(r.ErroArquivoRemessa, 1);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(env.sent.empty());
    EXPECT_EQ(env.transcript,
              std::vector<std::string>{"info: Arquivo com erro na linha 5, posições 18-23: "
                                       "'00000X' não é um número.\rTente gerá-lo novamente!"});
}

TEST(RemittanceRun, WriteFailureEndsTheRunWithItsMessage) {
    const fs::path dir = freshDir("writefail");
    const fs::path notADir = dir / "arquivo";
    std::ofstream(notADir) << "x";
    FakeEnvironment env = demoEnv(notADir);
    try {
        runRemittance(BradescoCnab240Writer(), env);
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find((notADir / "PG151200.REM").string()),
                  std::string::npos);
    }
    EXPECT_TRUE(env.sent.empty());
    EXPECT_TRUE(env.transcript.empty());
}

TEST(RemittanceRun, JoinsDirectoryAndNameWithOneSeparator) {
    EXPECT_EQ(joinPath("/srv/remessa", "PG.REM"), "/srv/remessa/PG.REM");
    EXPECT_EQ(joinPath("/srv/remessa//", "PG.REM"), "/srv/remessa/PG.REM");
    EXPECT_EQ(joinPath("rel/Dir", "PG.REM"), "rel/Dir/PG.REM");  // case kept
}

}  // namespace
}  // namespace zv::remessa
