// The run's file names and files: the name of the day never reuses another batch's, every name
// chosen in the dialog is tested again, nothing is ever replaced, the files are the owner's only,
// and a run's start settles what interrupted runs left in the folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "demo_batch.h"
#include "fake_environment.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/remittance_run.h"

namespace zv::remessa {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing file fails a comparison with
// its expected text instead of throwing.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empties the folder on each call, so results of an earlier run or loop round cannot hold a name.
// Anything still needed under `name` must be read before the next call.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(ZV_BINARY_DIR) / "remittance_file_names" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> folder(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

FakeEnvironment demoEnv(const fs::path& dir) {
    FakeEnvironment env;
    env.batchRow = demoBatch();
    env.accountRow = demoAccount(dir.string());
    env.items = demoItems();
    return env;
}

// Bradesco CNAB 240's records under the existing-file option `v2`.
class WriterWithV2 : public BradescoCnab240Writer {
  public:
    // The profile is copied while the temporary writer still exists. profile() returns a
    // reference, so the changed copy has to be a member that lives as long as this writer.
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
        // Both hooks run inside the base class's call, around the real publish, and an unset hook
        // is skipped. If publish throws, afterPublish does not run and the exception passes on to
        // the base class.
        FakeEnvironment::publishAndMarkSent(bareName, [&] {
            if (beforePublish) beforePublish();
            publish();
            if (afterPublish) afterPublish();
        });
    }
};

// Gives 0 when the path cannot be read, so a file that is missing fails a comparison with 0600.
// The mask drops the file type bits and keeps the permissions.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(FileNames, NameOfTheDayTakesTheNextNumberNoOtherBatchHas) {
    struct Case {
        const char* number;  // Q_Remessa's
        std::set<std::string> used;
        const char* name;
    };
    // The number is padded to two digits and raised until the name is free: 7 with 07 and 08 used
    // gives 09, while 4 stays 04 although 00 is used. From 99 the next is 100, and the name grows
    // by a character.
    const Case cases[] = {
        {"0", {}, "PG151200"},
        {"0", {"PG151200"}, "PG151201"},      // a batch of another payment date sent today
        {"4", {"PG151200"}, "PG151204"},      // only the number at hand counts
        {"7", {"PG151207", "PG151208"}, "PG151209"},
        {"99", {"PG151299"}, "PG1512100"},    // the number runs on past two digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Emptied for each case; otherwise the folder comparison below would also list the files
        // of the cases before.
        const fs::path dir = freshDir("day");
        FakeEnvironment env = demoEnv(dir);
        env.fileNumber = c.number;
        env.usedNames = c.used;
        const RunResult r = runRemittance(BradescoCnab240Writer(), env);
        // The name is recorded as sent without its extension, while the file in the folder carries
        // .REM.
        EXPECT_EQ(env.sent, std::vector<std::string>{c.name});
        EXPECT_EQ(folder(dir), std::vector<std::string>{std::string(c.name) + ".REM"});
        EXPECT_EQ(r.end, RunEnd::Sent);
    }
}

// Under either option the preset name accepted as it is, a file outside the folder, a hidden name
// and another batch's name are all refused; the first free name of the folder is taken.
TEST(FileNames, EveryNameChosenInTheDialogIsTestedAgain) {
    for (const ExistingFile v2 : {ExistingFile::AskOnce, ExistingFile::AskUntilFree}) {
        SCOPED_TRACE(v2 == ExistingFile::AskOnce ? "ask once" : "ask until free");
        const fs::path dir = freshDir("chosen");
        const fs::path outside = freshDir("chosen_outside");
        const std::string first = (dir / "PG151200.REM").string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the run finds the day's name taken.
        std::ofstream(first) << "primeiro lote";
        FakeEnvironment env = demoEnv(dir);
        // No file called usado.rem exists, so that answer can be refused only because another
        // batch was sent under the name.
        env.usedNames = {"usado"};
        const std::string elsewhere = (outside / "fora.rem").string();
        const std::string hidden = (dir / ".oculto.rem").string();
        const std::string used = (dir / "usado.rem").string();
        // Taken in order, one for each dialog. The last is a bare file name, which the run places
        // in the remittance folder.
        env.dialogAnswers = {first, elsewhere, hidden, used, "livre.rem"};
        const RunResult r = runRemittance(WriterWithV2(v2), env);

        const std::string exists = " já existe no diretório! Por favor, digite outro nome!";
        const std::string notHere = " não fica na pasta de remessa " + dir.string() +
                                    "! Por favor, digite outro nome!";
        const std::string chosen = (dir / "livre.rem").string();
        // A dialog line shows the name the dialog opens with, not the answer: first the day's
        // name, then whichever name was refused last. That is why `first` appears twice and
        // livre.rem turns up only in the closing message.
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
        EXPECT_EQ(slurp(first), "primeiro lote");
        EXPECT_EQ(folder(dir), (std::vector<std::string>{"PG151200.REM", "livre.rem"}));
        EXPECT_TRUE(fs::is_empty(outside));
    }
}

TEST(FileNames, DanglingLinkHoldsItsName) {
    const fs::path dir = freshDir("link");
    // A test that follows links reports this name as free, since the target does not exist. The
    // entry still occupies the name in the folder.
    fs::create_symlink(dir / "nada", dir / "PG151200.REM");
    FakeEnvironment env = demoEnv(dir);
    // No dialog answers are set up, so the run has no other name to go on with and ends as
    // cancelled.
    EXPECT_THROW(runRemittance(BradescoCnab240Writer(), env), RunCancelled);
    // Writing through the link would have created its target.
    EXPECT_FALSE(fs::exists(dir / "nada"));
    EXPECT_TRUE(env.sent.empty());
}

// A file that takes the name between the test and the rename stays as it is.
TEST(FileNames, FileAppearingMeanwhileIsNeverReplaced) {
    const fs::path dir = freshDir("meanwhile");
    PublishingEnvironment env;
    env.batchRow = demoBatch();
    env.accountRow = demoAccount(dir.string());
    env.items = demoItems();
    // Runs when the name has already been tested and found free, so only the step that puts the
    // file in place can notice the newcomer.
    env.beforePublish = [&] { std::ofstream(dir / "PG151200.REM") << "de outro programa"; };
    try {
        runRemittance(BradescoCnab240Writer(), env);
        ADD_FAILURE() << "the run went on";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.Message(), "O arquivo " + (dir / "PG151200.REM").string() +
                                   " apareceu na pasta enquanto a remessa era gravada: nada foi "
                                   "substituído; gere a remessa de novo.");
    }
    EXPECT_EQ(slurp(dir / "PG151200.REM"), "de outro programa");
    // The list holds the other program's file alone: the failed run has also removed its partial
    // copy and its marker.
    EXPECT_EQ(folder(dir), std::vector<std::string>{"PG151200.REM"});
    EXPECT_TRUE(env.sent.empty());
}

TEST(FileNames, FilesAreReadableByTheirOwnerOnly) {
    const fs::path dir = freshDir("modes");
    PublishingEnvironment env;
    env.batchRow = demoBatch();
    env.accountRow = demoAccount(dir.string());
    env.items = demoItems();
    // Starting from 0 makes the test fail if a hook does not run.
    mode_t staged = 0, marker = 0;
    // The partial copy exists only before the file is put in place, and the marker is looked at
    // just after, while the batch is still being marked as sent. Each mode has to be read inside
    // its hook.
    env.beforePublish = [&] { staged = modeOf(dir / ".PG151200.REM.parcial"); };
    env.afterPublish = [&] { marker = modeOf(dir / ".PG151200.REM.pendente"); };
    // A strict mask such as 077 would turn a file created with 0666 into 0600 and hide a mode that
    // is too open. The call returns the previous mask, which is put back after the run.
    const mode_t old = ::umask(0);  // the modes are the run's own, whatever the process's mask
    runRemittance(BradescoCnab240Writer(), env);
    ::umask(old);
    EXPECT_EQ(staged, 0600u);
    EXPECT_EQ(marker, 0600u);
    EXPECT_EQ(modeOf(dir / "PG151200.REM"), 0600u);
}

TEST(FileNames, RunStartSettlesWhatInterruptedRunsLeft) {
    const fs::path dir = freshDir("recovery");
    auto put = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
    // A partial copy is deleted whatever name it carries, whether a name of another day or one
    // chosen in the dialog.
    put(".PG101100.REM.parcial", "de outro dia");
    put(".escolhido.rem.parcial", "de um nome escolhido");
    put("PG151299.REM", "posto no lugar, sem commit");
    // A marker holds three lines: the payment's number, the bare name and the file name. Payment
    // 501 is not in sentAs, so its file is deleted along with the marker.
    put(".PG151299.REM.pendente", "501\nPG151299\nPG151299.REM\n");
    put("escolhido.rem", "enviado, marca não apagada");
    put(".escolhido.rem.pendente", "502\nescolhido\nescolhido.rem\n");
    put(".PG141200.REM.pendente", "503\nPG141200\nPG141200.REM\n");  // file never in place
    put(".x.pendente", "sem número\n");
    // With no marker beside it, nothing ties this file to an interrupted run, so it has to stay.
    put("PG151298.REM", "arquivo sem marca");
    FakeEnvironment env = demoEnv(dir);
    // Says that payment 502 was sent under the marker's bare name, so its file is kept and only
    // the marker goes.
    env.sentAs = {{502, "escolhido"}};
    runRemittance(BradescoCnab240Writer(), env);

    // PG151200.REM is the file of the run itself, which carries on as usual after settling the
    // leftovers.
    EXPECT_EQ(folder(dir),
              (std::vector<std::string>{"PG151200.REM", "PG151298.REM", "escolhido.rem"}));
    std::vector<std::string> lines = env.recoveredLines;
    // Leftovers are met in whatever order the folder yields them. The expected list is in byte
    // order, so a new message has to be added at its sorted place.
    std::sort(lines.begin(), lines.end());
    const std::string d = dir.string() + "/";
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Arquivo " + d + "PG151299.REM" +
                      " de uma remessa interrompida apagado: o pagamento 501 não foi marcado "
                      "como enviado.",
                  "Cópia parcial de uma remessa interrompida apagada: " + d +
                      ".PG101100.REM.parcial",
                  "Cópia parcial de uma remessa interrompida apagada: " + d +
                      ".escolhido.rem.parcial",
                  "Marca ilegível de uma remessa interrompida apagada: " + d + ".x.pendente",
                  "Remessa interrompida do pagamento 502 concluída: o pagamento foi enviado e "
                  "o arquivo " +
                      d + "escolhido.rem fica.",
                  "Remessa interrompida do pagamento 503 desfeita: o pagamento não foi enviado e "
                  "o arquivo " +
                      d + "PG141200.REM não existe.",
              }));
}

}  // namespace
}  // namespace zv::remessa
