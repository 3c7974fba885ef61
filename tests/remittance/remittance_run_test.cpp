#include "remittance/remittance_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

#include "demo_environments.h"
#include "include/zorvafin/remittance_marker.h"
#include "remittance/bradesco_cnab240.h"
#include "tampering_writer.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string goldenBytes() {
    std::string out;
    for (const auto& l : demoGoldenLines()) out += l + "\r\n";
    return out;
}

// The same records under a writer that checks tax numbers when configured to.
class TaxCheckingWriter : public BradescoCnab240Writer {
  public:
    const WriterProfile& profile() const override { return *writerProfile("itau"); }
};

const std::string kCancelled = "info: Envio do arquivo cancelado !";

TEST(RemittanceRun, DemoBatchIsWrittenCheckedAndMarkedSent) {
    const fs::path dir = test::freshFolder("demo");
    FakeEnvironment env = bradescoDemo(dir);
    env.accountRow->set("DIRETORIO_ARQUIVO_REMESSA", T(dir.string() + "/"));  // one separator only
    env.fileNumber = "3";
    const RunResult r = runRemittance(BradescoCnab240Writer(), env);

    const std::string path = (dir / "PG151203.REM").string();
    EXPECT_EQ(r.end, RunEnd::Sent);
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(test::readFile(path), goldenBytes());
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
    const fs::path dir = test::freshFolder("cp1252");
    FakeEnvironment env = bradescoDemo(dir);
    env.items[0].set("NUMERO_TITULO", T("NF-1001"));
    env.items[5].set("NUMERO_REFERENCIA_TRIBUTO", T("Nº 5"));
    runRemittance(BradescoCnab240Writer(), env);
    const std::string bytes = test::readFile((dir / "PG151200.REM").string());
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
        const fs::path dir = test::freshFolder("case");
        FakeEnvironment env = bradescoDemo(dir);
        c.setup(env, dir);
        bool cancelled = false;
        cancelled = runRemittance(BradescoCnab240Writer(), env).end == RunEnd::Cancelled;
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
    const fs::path dir = test::freshFolder("taxes");
    FakeEnvironment env = bradescoDemo(dir);
    env.items.resize(1);
    env.items[0].set("CGC_FORNECEDOR", T("11222333000180"));
    EXPECT_NO_THROW(runRemittance(TaxCheckingWriter(), env));  // setting missing: no check

    env = bradescoDemo(test::freshFolder("taxes2"));
    env.items.resize(1);
    env.items[0].set("CGC_FORNECEDOR", T("11222333000180"));
    env.items.push_back(env.items[0]);
    env.items[1]
        .set("TIPO", T("T"))
        .set("SEQUENCIAL_ITEM_PAGAMENTO", N(2));  // transfers are not checked
    env.config["validar_cnpj_cpf"] = "1";
    EXPECT_EQ(runRemittance(TaxCheckingWriter(), env).end, RunEnd::Cancelled);
    EXPECT_EQ(env.log, std::vector<std::string>{"CNPJ 11222333000180 está inválido!"});
}

TEST(RemittanceRun, ExistingFileAsksForAnotherName) {
    const fs::path dir = test::freshFolder("existing");
    const std::string first = (dir / "PG151200.REM").string();
    std::ofstream(first) << "old";

    {  // the dialog's first choice exists too; the second is free
        FakeEnvironment env = bradescoDemo(dir);
        const std::string taken = (dir / "taken.rem").string();
        std::ofstream(taken) << "x";
        const std::string chosen = (dir / "Outro.rem").string();
        env.dialogAnswers = {taken, chosen};
        const RunResult r = runRemittance(BradescoCnab240Writer(), env);
        EXPECT_EQ(r.path, chosen);
        EXPECT_EQ(test::readFile(chosen), goldenBytes());
        EXPECT_EQ(env.sent, std::vector<std::string>{"Outro"});
        EXPECT_EQ(env.transcript.front(),
                  "warning: O arquivo " + first +
                      " já existe no diretório! Por favor, digite outro nome!");
        EXPECT_EQ(env.transcript.size(), 5u);  // two warnings, two dialogs, the final message
    }
    {  // cancelled: nothing written, nothing marked
        FakeEnvironment env = bradescoDemo(dir);
        EXPECT_EQ(runRemittance(BradescoCnab240Writer(), env).end, RunEnd::Cancelled);
        EXPECT_EQ(test::readFile(first), "old");
        EXPECT_TRUE(env.sent.empty());
    }
}

// A file that fails its check is not left where it could be sent: neither under its final name
// nor under the temporary one.
TEST(RemittanceRun, CheckFailureLeavesNoFileAndTheBatch) {
    const fs::path dir = test::freshFolder("checkfail");
    FakeEnvironment env = bradescoDemo(dir);
    const TamperingWriter<BradescoCnab240Writer> writer([](int64_t n, std::string& line) {
        if (n == 5) line.replace(17, 6, "00000X");  // lot trailer count is no number
        return true;
    });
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
    const fs::path dir = test::freshFolder("writefail");
    const fs::path notADir = dir / "arquivo";
    std::ofstream(notADir) << "x";
    FakeEnvironment env = bradescoDemo(notADir);
    try {
        runRemittance(BradescoCnab240Writer(), env);
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + notADir.string() + "\" não é uma pasta"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(env.sent.empty());
    EXPECT_TRUE(env.transcript.empty());
}

TEST(RemittanceRun, JoinsDirectoryAndNameWithOneSeparator) {
    EXPECT_EQ(joinPath("/srv/remessa", "PG.REM"), "/srv/remessa/PG.REM");
    EXPECT_EQ(joinPath("/srv/remessa//", "PG.REM"), "/srv/remessa/PG.REM");
    EXPECT_EQ(joinPath("rel/Dir", "PG.REM"), "rel/Dir/PG.REM");  // case kept
}

// The run's file names and files: the name of the day never reuses another batch's, every name
// chosen in the dialog is tested again, nothing is ever replaced, the files are the owner's only,
// and a run's start settles what interrupted runs left in the folder.

std::vector<std::string> folder(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Bradesco CNAB 240's records under the existing-file option `v2`.
class WriterWithV2 : public BradescoCnab240Writer {
  public:
    explicit WriterWithV2(ExistingFile v2) : profile_(BradescoCnab240Writer().profile()) {
        profile_.existingFile = v2;
    }
    const WriterProfile& profile() const override { return profile_; }

  private:
    WriterProfile profile_;
};

// Lets a test look at the folder, or change it, as the file is put in place.
class PublishingEnvironment : public FakeEnvironment {
  public:
    std::function<void()> beforePublish, afterPublish;
    void publishAndMarkSent(const std::string& bareName,
                            const std::function<void()>& publish) override {
        FakeEnvironment::publishAndMarkSent(bareName, [&] {
            if (beforePublish) beforePublish();
            publish();
            if (afterPublish) afterPublish();
        });
    }
};

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(RemittanceRunFiles, NameOfTheDayTakesTheNextNumberNoOtherBatchHas) {
    struct Case {
        const char* number;  // Q_Remessa's
        std::set<std::string> used;
        const char* name;
    };
    const Case cases[] = {
        {"0", {}, "PG151200"},
        {"0", {"PG151200"}, "PG151201"},  // a batch of another payment date sent today
        {"4", {"PG151200"}, "PG151204"},  // only the number at hand counts
        {"7", {"PG151207", "PG151208"}, "PG151209"},
        {"98", {"PG151298"}, "PG151299"},  // the last number of the day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const fs::path dir = test::freshFolder("day");
        FakeEnvironment env = bradescoDemo(dir);
        env.fileNumber = c.number;
        env.usedNames = c.used;
        const RunResult r = runRemittance(BradescoCnab240Writer(), env);
        EXPECT_EQ(env.sent, std::vector<std::string>{c.name});
        EXPECT_EQ(folder(dir), std::vector<std::string>{std::string(c.name) + ".REM"});
        EXPECT_EQ(r.end, RunEnd::Sent);
    }
}

// The name has two digits for the day's number: once 99 is taken, or the number given is past it,
// the run is refused naming the day, before any file.
TEST(RemittanceRunFiles, DayWithoutNumbersLeftIsRefusedNamingIt) {
    std::set<std::string> upTo99;
    for (int n = 7; n <= 99; ++n) upTo99.insert("PG1512" + PreencherZeros(std::to_string(n), 2));
    const std::pair<const char*, std::set<std::string>> cases[] = {
        {"99", {"PG151299"}}, {"100", {}}, {"7", upTo99}, {"123", {}}};
    for (const auto& [number, used] : cases) {
        SCOPED_TRACE(number);
        const fs::path dir = test::freshFolder("exhausted");
        FakeEnvironment env = bradescoDemo(dir);
        env.fileNumber = number;
        env.usedNames = used;
        try {
            runRemittance(BradescoCnab240Writer(), env);
            ADD_FAILURE() << "the run went on";
        } catch (const DayNumbersExhausted& e) {
            EXPECT_EQ(e.Message(),
                      "Os 100 números de arquivo de remessa do dia 15/12/2026 (PG151200 a "
                      "PG151299) já foram usados: o nome do arquivo não tem lugar para outro "
                      "número. Nenhum arquivo foi gerado e nada foi alterado; gere esta remessa "
                      "em outro dia.");
        }
        EXPECT_TRUE(fs::is_empty(dir));
        EXPECT_TRUE(env.sent.empty());
        EXPECT_TRUE(env.transcript.empty());
    }
}

// A name chosen in the dialog is stored on the batch and read by the bank: one with a character
// outside printable ASCII, or longer than the batch keeps, is refused and asked again.
TEST(RemittanceRunFiles, ChosenNameMustBePrintableAscii) {
    const fs::path dir = test::freshFolder("ascii");
    std::ofstream(dir / "PG151200.REM") << "primeiro lote";
    FakeEnvironment env = bradescoDemo(dir);
    const std::string longName(101, 'x');
    env.dialogAnswers = {"remessa-ação.rem", "tab\tnome.rem", longName + ".rem", "simples.rem"};
    const RunResult r = runRemittance(BradescoCnab240Writer(), env);
    ASSERT_EQ(r.end, RunEnd::Sent);
    EXPECT_EQ(env.sent, std::vector<std::string>{"simples"});
    const std::string notAscii =
        " tem caracteres que não são ASCII (acentos, cedilha, símbolos especiais ou caracteres de "
        "controle)! Use só letras sem acento, algarismos e sinais simples. Por favor, digite outro "
        "nome!";
    std::vector<std::string> warnings;
    for (const auto& t : env.transcript)
        if (t.starts_with("warning: ")) warnings.push_back(t);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "warning: O arquivo " + (dir / "PG151200.REM").string() +
                                " já existe no diretório! Por favor, digite outro nome!",
                            "warning: O nome remessa-ação.rem" + notAscii,
                            "warning: O nome tab?nome.rem" + notAscii,
                            "warning: O nome " + longName +
                                " tem mais de 100 caracteres, o que o pagamento guarda! Por "
                                "favor, digite outro nome!"}));
    EXPECT_EQ(folder(dir), (std::vector<std::string>{"PG151200.REM", "simples.rem"}));
}

// Under either option the preset name accepted as it is, a file outside the folder, a hidden name
// and another batch's name are all refused; the first free name of the folder is taken.
TEST(RemittanceRunFiles, EveryNameChosenInTheDialogIsTestedAgain) {
    for (const ExistingFile v2 : {ExistingFile::AskOnce, ExistingFile::AskUntilFree}) {
        SCOPED_TRACE(v2 == ExistingFile::AskOnce ? "ask once" : "ask until free");
        const fs::path dir = test::freshFolder("chosen");
        const fs::path outside = test::freshFolder("chosen_outside");
        const std::string first = (dir / "PG151200.REM").string();
        std::ofstream(first) << "primeiro lote";
        FakeEnvironment env = bradescoDemo(dir);
        env.usedNames = {"usado"};
        const std::string elsewhere = (outside / "fora.rem").string();
        const std::string hidden = (dir / ".oculto.rem").string();
        const std::string used = (dir / "usado.rem").string();
        env.dialogAnswers = {first, elsewhere, hidden, used, "livre.rem"};
        const RunResult r = runRemittance(WriterWithV2(v2), env);

        const std::string exists = " já existe no diretório! Por favor, digite outro nome!";
        const std::string notHere =
            " não fica na pasta de remessa " + dir.string() + "! Por favor, digite outro nome!";
        const std::string chosen = (dir / "livre.rem").string();
        EXPECT_EQ(env.transcript,
                  (std::vector<std::string>{
                      "warning: O arquivo " + first + exists, "dialog: " + first,
                      "warning: O arquivo " + first + exists, "dialog: " + first,
                      "warning: O arquivo " + elsewhere + notHere, "dialog: " + elsewhere,
                      "warning: O arquivo " + hidden + notHere, "dialog: " + hidden,
                      "warning: O nome usado já é o de outro pagamento enviado! Por favor, "
                      "digite outro nome!",
                      "dialog: " + used, "info: Arquivo " + chosen + " gerado !"}));
        EXPECT_EQ(r.end, RunEnd::Sent);
        EXPECT_EQ(env.sent, std::vector<std::string>{"livre"});
        EXPECT_EQ(test::readFile(first), "primeiro lote");
        EXPECT_EQ(folder(dir), (std::vector<std::string>{"PG151200.REM", "livre.rem"}));
        EXPECT_TRUE(fs::is_empty(outside));
    }
}

TEST(RemittanceRunFiles, DanglingLinkHoldsItsName) {
    const fs::path dir = test::freshFolder("link");
    fs::create_symlink(dir / "nada", dir / "PG151200.REM");
    FakeEnvironment env = bradescoDemo(dir);
    EXPECT_EQ(runRemittance(BradescoCnab240Writer(), env).end, RunEnd::Cancelled);
    EXPECT_FALSE(fs::exists(dir / "nada"));
    EXPECT_TRUE(env.sent.empty());
}

// A file that takes the name between the test and the rename stays as it is.
TEST(RemittanceRunFiles, FileAppearingMeanwhileIsNeverReplaced) {
    const fs::path dir = test::freshFolder("meanwhile");
    PublishingEnvironment env;
    static_cast<FakeEnvironment&>(env) = bradescoDemo(dir);
    env.beforePublish = [&] { std::ofstream(dir / "PG151200.REM") << "de outro programa"; };
    try {
        runRemittance(BradescoCnab240Writer(), env);
        ADD_FAILURE() << "the run went on";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.Message(), "O arquivo " + (dir / "PG151200.REM").string() +
                                   " apareceu na pasta enquanto a remessa era gravada: nada foi "
                                   "substituído; gere a remessa de novo.");
    }
    EXPECT_EQ(test::readFile(dir / "PG151200.REM"), "de outro programa");
    EXPECT_EQ(folder(dir), std::vector<std::string>{"PG151200.REM"});
    EXPECT_TRUE(env.sent.empty());
}

TEST(RemittanceRunFiles, FilesAreReadableByTheirOwnerOnly) {
    const fs::path dir = test::freshFolder("modes");
    PublishingEnvironment env;
    static_cast<FakeEnvironment&>(env) = bradescoDemo(dir);
    mode_t staged = 0600, marker = 0;
    std::vector<std::string> visible;
    // Written unnamed where the file system has it, else under its hidden staged name.
    env.beforePublish = [&] {
        for (const std::string& name : folder(dir))
            if (name == ".PG151200.REM.parcial")
                staged = modeOf(dir / name);
            else if (name != kFolderLockName)
                visible.push_back(name);
    };
    env.afterPublish = [&] { marker = modeOf(dir / ".PG151200.REM.pendente"); };
    const mode_t old = ::umask(0);  // the modes are the run's own, whatever the process's mask
    runRemittance(BradescoCnab240Writer(), env);
    ::umask(old);
    EXPECT_TRUE(visible.empty()) << visible.front();
    EXPECT_EQ(staged, 0600u);
    EXPECT_EQ(marker, 0600u);
    EXPECT_EQ(modeOf(dir / "PG151200.REM"), 0600u);
}

// A marker as a run of `database` leaves it beside `file` of `dir` (the file as it is now).
std::string markerText(const fs::path& dir, int64_t batch, const std::string& bareName,
                       const std::string& file, const std::string& database) {
    return pendingMarkerText(batch, bareName, file, database, fileIdentity(dir / file));
}

// A run's start settles only its own database's markers, and never removes a file a sent batch
// names or one that is not the file the marker put in place; a marker of another database (or
// one that does not say) is told and left with its file.
TEST(RemittanceRunFiles, RunStartSettlesWhatInterruptedRunsLeft) {
    const fs::path dir = test::freshFolder("recovery");
    auto put = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    };
    FakeEnvironment env = bradescoDemo(dir);
    const std::string self = env.database;
    put(".PG101100.REM.parcial", "de outro dia");
    put(".escolhido.rem.parcial", "de um nome escolhido");
    put("PG151299.REM", "posto no lugar, sem commit");
    put(".PG151299.REM.pendente", markerText(dir, 501, "PG151299", "PG151299.REM", self));
    put("escolhido.rem", "enviado, marca não apagada");
    put(".escolhido.rem.pendente", markerText(dir, 502, "escolhido", "escolhido.rem", self));
    put(".PG141200.REM.pendente", markerText(dir, 503, "PG141200", "PG141200.REM", self));
    put(".x.pendente", "sem número\n");
    put("PG151298.REM", "arquivo sem marca");
    // Another database's run in this folder, interrupted after its commit: its file is sent.
    put("PG151297.REM", "enviado pelo outro banco de dados");
    put(".PG151297.REM.pendente",
        markerText(dir, 501, "PG151297", "PG151297.REM", "outra:/dados/outro.db"));
    // A marker that does not say its database (or a stray copy of one).
    put("PG151296.REM", "de quem?");
    put(".PG151296.REM.pendente", "501\nPG151296\nPG151296.REM\n");
    // This database's marker, but the file under its name is another one now.
    put("PG151295.REM", "o da marca");
    put(".PG151295.REM.pendente", markerText(dir, 504, "PG151295", "PG151295.REM", self));
    fs::remove(dir / "PG151295.REM");
    put("PG151295.REM", "outro arquivo com o mesmo nome, de outro tamanho");
    // This database's marker of an unsent batch naming the file another batch was sent under.
    put("enviado.rem", "do pagamento 506");
    put(".enviado.rem.pendente", markerText(dir, 505, "enviado", "enviado.rem", self));
    env.sentAs = {{502, "escolhido"}, {506, "enviado"}};
    runRemittance(BradescoCnab240Writer(), env);

    EXPECT_EQ(folder(dir), (std::vector<std::string>{
                               ".PG151296.REM.pendente", ".PG151297.REM.pendente", "PG151200.REM",
                               "PG151295.REM", "PG151296.REM", "PG151297.REM", "PG151298.REM",
                               "enviado.rem", "escolhido.rem"}));
    EXPECT_EQ(test::readFile(dir / "PG151297.REM"), "enviado pelo outro banco de dados");
    std::vector<std::string> lines = env.recoveredLines;
    std::sort(lines.begin(), lines.end());
    const std::string d = dir.string() + "/";
    const std::string notOurs = " não é o que ela gravou (ou é de um pagamento enviado) e fica.";
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "Arquivo " + d + "PG151299.REM" +
                " de uma remessa interrompida apagado: o pagamento 501 não foi marcado "
                "como enviado.",
            "Cópia parcial de uma remessa interrompida apagada: " + d + ".PG101100.REM.parcial",
            "Cópia parcial de uma remessa interrompida apagada: " + d + ".escolhido.rem.parcial",
            "Marca " + d +
                ".PG151296.REM.pendente de uma remessa de outro banco de dados (que ela não diz), "
                "pagamento 501, arquivo " +
                d + "PG151296.REM: nada foi mexido; ela fica para aquele banco de dados resolver.",
            "Marca " + d +
                ".PG151297.REM.pendente de uma remessa de outro banco de dados "
                "(outra:/dados/outro.db), pagamento 501, arquivo " +
                d + "PG151297.REM: nada foi mexido; ela fica para aquele banco de dados resolver.",
            "Marca ilegível de uma remessa interrompida apagada: " + d + ".x.pendente",
            "Remessa interrompida do pagamento 503 desfeita: o pagamento não foi enviado e "
            "o arquivo " +
                d + "PG141200.REM não existe.",
            "Remessa interrompida do pagamento 504 desfeita: o pagamento não foi enviado; o "
            "arquivo " +
                d + "PG151295.REM" + notOurs,
            "Remessa interrompida do pagamento 505 desfeita: o pagamento não foi enviado; o "
            "arquivo " +
                d + "enviado.rem" + notOurs,
        }));
}

// A marker acts only on the file it was written beside, whose stem is its own bare name and which
// no sent batch names; one that is a link, a FIFO or a device is refused unread and left as it is.
TEST(RemittanceRunFiles, MarkersNeverReachAFileTheyDoNotOwnNorHang) {
    const fs::path dir = test::freshFolder("planted");
    const fs::path outside = test::freshFolder("planted_outside");
    FakeEnvironment env = bradescoDemo(dir);
    const std::string self = env.database;
    std::ofstream(dir / "PG171200.REM") << "enviado pelo pagamento 507";
    env.sentAs = {{507, "PG171200"}};
    // Another bare name for the sent batch's file, under that file's own marker name.
    std::ofstream(dir / ".PG171200.REM.pendente")
        << markerText(dir, 501, "ZZZ99", "PG171200.REM", self);
    // The sent batch's file from a marker of another name.
    std::ofstream(dir / ".ZZZ99.pendente")
        << markerText(dir, 501, "PG171200", "PG171200.REM", self);
    ASSERT_EQ(::mkfifo((outside / "fila").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / ".fila.pendente").c_str(), 0600), 0);
    fs::create_symlink(outside / "fila", dir / ".link-fila.pendente");
    fs::create_symlink("/dev/zero", dir / ".zero.pendente");
    std::ofstream(outside / "alvo") << markerText(dir, 501, "PG171200", "PG171200.REM", self);
    fs::create_symlink(outside / "alvo", dir / ".link.pendente");

    EXPECT_EQ(runRemittance(BradescoCnab240Writer(), env).end, RunEnd::Sent);
    EXPECT_EQ(test::readFile(dir / "PG171200.REM"), "enviado pelo pagamento 507");
    EXPECT_EQ(folder(dir),
              (std::vector<std::string>{".fila.pendente", ".link-fila.pendente", ".link.pendente",
                                        ".zero.pendente", "PG151200.REM", "PG171200.REM"}));
    int refused = 0;
    for (const std::string& line : env.recoveredLines)
        refused += line.starts_with("Marca recusada");
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(test::readFile(outside / "alvo"),
              markerText(dir, 501, "PG171200", "PG171200.REM", self));
}

// A folder others can write would let them take the file's place: refused before anything is
// written there, the chmod to run named; the sticky bit keeps their hands off, so it serves.
TEST(RemittanceRunFiles, AFolderOthersCanWriteIsRefused) {
    const fs::path dir = test::freshFolder("open");
    FakeEnvironment env = bradescoDemo(dir);
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    try {
        runRemittance(BradescoCnab240Writer(), env);
        ADD_FAILURE() << "the run went on";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.Message(), "A pasta de remessa \"" + dir.string() +
                                   "\" pode ser alterada por outros usuários (modo 777) e não "
                                   "tem o bit sticky: nada foi gravado; ajuste com chmod go-w \"" +
                                   dir.string() + "\".");
    }
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(env.sent.empty());
    ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
    EXPECT_EQ(runRemittance(BradescoCnab240Writer(), env).end, RunEnd::Sent);
}

// While another run (of any database) holds the folder, a run is refused before it touches
// anything there; once it is let go the run goes through and leaves no lock file behind.
TEST(RemittanceRunFiles, RunHoldsItsFolderForItsWholeLength) {
    const fs::path dir = test::freshFolder("folderlock");
    std::ofstream(dir / ".PG101100.REM.parcial") << "de uma remessa em andamento";
    FakeEnvironment env = bradescoDemo(dir);
    {
        const auto other = FolderLock::tryAcquire(dir.string() + "/");  // another spelling
        ASSERT_NE(other, nullptr);
        try {
            runRemittance(BradescoCnab240Writer(), env);
            ADD_FAILURE() << "the run went on";
        } catch (const FolderLocked& e) {
            EXPECT_EQ(e.Message(), "A pasta de remessa " + dir.string() +
                                       " está em uso por outra remessa (deste ou de outro banco "
                                       "de dados): espere ela terminar e gere esta de novo. Nada "
                                       "foi alterado.");
        }
        EXPECT_TRUE(env.sent.empty());
        EXPECT_TRUE(env.transcript.empty());
        EXPECT_TRUE(fs::exists(dir / ".PG101100.REM.parcial"));
    }
    PublishingEnvironment held;
    static_cast<FakeEnvironment&>(held) = bradescoDemo(dir);
    bool lockedMeanwhile = false;
    held.afterPublish = [&] { lockedMeanwhile = FolderLock::tryAcquire(dir.string()) == nullptr; };
    EXPECT_EQ(runRemittance(BradescoCnab240Writer(), held).end, RunEnd::Sent);
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_EQ(folder(dir), std::vector<std::string>{"PG151200.REM"});
}

// The folder does not sync after the final rename: the run fails as on any write error, with no
// file under the final name (nor staged, nor marked) and the batch unsent.
TEST(RemittanceRunFiles, FolderThatDoesNotSyncFailsTheRun) {
    class UnsyncedFile : public StagedFile {
      public:
        using StagedFile::StagedFile;
        int syncFolder(int) override { return EIO; }
    };
    class UnsyncedEnvironment : public FakeEnvironment {
      public:
        std::unique_ptr<StagedFile> stageFile(const std::string& path, CodePage cp) override {
            return std::make_unique<UnsyncedFile>(path, cp);
        }
    };
    const fs::path dir = test::freshFolder("nosync");
    UnsyncedEnvironment env;
    static_cast<FakeEnvironment&>(env) = bradescoDemo(dir);
    try {
        runRemittance(BradescoCnab240Writer(), env);
        ADD_FAILURE() << "the run went on";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.Message(), "Erro ao gravar o arquivo de remessa " +
                                   (dir / "PG151200.REM").string() +
                                   ": falha ao gravar no disco a pasta do arquivo (Input/output "
                                   "error)");
    }
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(env.sent.empty());
}

// Every item wrong, and more problems than are listed: the log keeps the first ones whole, in the
// order they were found, and the report is told how many more there are.
TEST(RemittanceRun, ProblemsPastTheListedOnesAreCounted) {
    const fs::path dir = test::freshFolder("many");
    FakeEnvironment env = bradescoDemo(dir);
    const std::vector<MapRow> demo = env.items;
    env.items.clear();
    for (int copy = 0; copy < 200; ++copy)
        for (MapRow item : demo) {
            item.set("SEQUENCIAL_ITEM_PAGAMENTO", N(static_cast<double>(env.items.size() + 1)));
            env.settledTitles.insert(item.value("SEQUENCIAL_TITULO_PAGAR").asInteger());
            env.items.push_back(std::move(item));
        }
    int64_t titles = 0;
    for (const auto& i : env.items) titles += trim(i.value("TIPO").asText()) == "D";
    ASSERT_GT(titles, kListedInconsistencies);
    EXPECT_EQ(runRemittance(BradescoCnab240Writer(), env).end, RunEnd::Cancelled);
    ASSERT_EQ(static_cast<int64_t>(env.log.size()), kListedInconsistencies);
    EXPECT_EQ(env.log.front(), "Título já está liquidado!");
    EXPECT_EQ(
        env.transcript,
        (std::vector<std::string>{
            "report (+" + std::to_string(titles - kListedInconsistencies) + ")", kCancelled}));
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace zv::remessa
