// Item values no bank file may carry, through the built library as the host runs each of the
// twelve remittance jobs on its demo batch: an amount to pay that is missing or zero and an
// agency or account longer than its field are refused before any file exists; typographic
// characters in names and addresses reach the file as plain ASCII, and one without a plain
// stand-in is refused.

#include <string>
#include <vector>

#include "host_job_test.h"
#include "tests/support/test_folder.h"

// Fontconfig keeps its caches for the life of the process (the report preview measures text).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace zv::remessa::testing {
namespace {

struct Layout {
    const char* name;  // the export's suffix
    const char* seed;
    int payment;
    int account;
    const char* file;
    const char* done;    // the final message after the path
    const char* cancel;  // the message after the inconsistency report
};

const char* const kCancelBox = "Envio do arquivo cancelado !";

const Layout kLayouts[] = {
    {"bradesco", "demo_remittance_pagfor", 2370, 237, "PG151200.REM", " gerado !",
     "Atenção: Envio do arquivo cancelado! Devido as inconsistência o arquivo não foi gerado"},
    {"bradesco_v2", "demo_remittance_pagfor", 2370, 237, "PG151200.REM", " gerado !", kCancelBox},
    {"safra", "demo_remittance_safra", 4220, 422, "PG151200.REM", " gerado !", kCancelBox},
    {"brasil", "demo_remittance_brasil", 1001, 101, "PG151200.REM", " gerado !", kCancelBox},
    {"citibank", "demo_remittance_citibank", 7450, 745, "PG151200.REM", " gerado !", kCancelBox},
    {"hsbc", "demo_remittance_hsbc", 3990, 399, "PG151200.REM", " gerado !", kCancelBox},
    {"itau", "demo_remittance_itau", 601, 8, "PG151200.REM", " gerado !", kCancelBox},
    {"real", "demo_remittance_real", 3560, 356, "PG151200.REM", " gerado !", kCancelBox},
    {"unibanco", "demo_remittance_unibanco", 4090, 409, "PG151200.REM", " gerado !", kCancelBox},
    {"santander", "demo_remittance_santander", 3300, 33, "PG151200.TXT", " gerado!", kCancelBox},
    {"bradescocnab240", "demo_remittance", 501, 7, "PG151200.REM", " gerado !", kCancelBox},
    {"cnab240", "demo_remittance_cnab240", 7480, 748, "PG151200.REM", " gerado !", kCancelBox},
};

struct Case {
    const char* what;
    std::vector<const char*> columns;  // set to `value` on the batch's items
    const char* value;
    bool firstItemOnly;    // else every item of the batch
    const char* logged;    // a text the log holds (LIKE pattern)
    const char* amountAs;  // the host's file query hands a zero VALOR_BRUTO over as this
};

const char* const kNotFilled = "%o valor a pagar não está preenchido!";

// The embedded schema keeps VALOR_BRUTO NOT NULL (and an empty text is null to it), so a null or
// empty amount comes from the host's file query, as another host's query may give it.
const Case kCases[] = {
    {"null_amount", {"VALOR_BRUTO"}, "0", true, kNotFilled, "NULL"},
    {"empty_amount", {"VALOR_BRUTO"}, "0", true, kNotFilled, "' '"},
    {"zero_amount", {"VALOR_BRUTO"}, "0", true, "%o valor a pagar é zero!", nullptr},
    {"long_agency",
     {"CODIGO_AGENCIA_FORNECEDOR"},
     "9876543210",
     false,
     "%9876543210%maior que o campo!",
     nullptr},
    {"long_account",
     {"CONTA_CORRENTE", "CONTA_CORRENTE_HSBC"},
     "12345678901234567",
     false,
     "%12345678901234567%maior que o campo!",
     nullptr},
    {"unmapped_character",
     {"RAZAO_SOCIAL_FAVORECIDO", "NOME_CONTRIBUINTE", "RAZAO_SOCIAL_FORNECEDOR"},
     "Ж",
     false,
     "%caractere 'Ж' (U+0416), que o arquivo do banco não aceita!",
     nullptr},
};

// One layout's job on its demo batch with one case applied (none for the typographic names).
struct LayoutRun {
    const char* name;
    const char* seed;
    int payment;
    int account;
    const Layout* layout;
    const Case* kase;
};

std::vector<LayoutRun> runs(bool withCases) {
    std::vector<LayoutRun> out;
    for (const Layout& l : kLayouts) {
        if (!withCases) out.push_back({l.name, l.seed, l.payment, l.account, &l, nullptr});
        for (const Case& c : kCases)
            if (withCases) out.push_back({l.name, l.seed, l.payment, l.account, &l, &c});
    }
    return out;
}

void PrintTo(const LayoutRun& r, std::ostream* os) {
    *os << r.name << (r.kase ? std::string("/") + r.kase->what : std::string());
}

class ItemValuesEndToEnd : public HostJobTest<LayoutRun> {
  protected:
    void set(const std::vector<const char*>& columns, const std::string& value,
             bool firstItemOnly) {
        std::string where = "SEQUENCIAL_PAGAMENTO = " + std::to_string(GetParam().payment);
        if (firstItemOnly)
            where =
                "SEQUENCIAL_ITEM_PAGAMENTO = (SELECT MIN(SEQUENCIAL_ITEM_PAGAMENTO) FROM "
                "ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE " +
                where + ")";
        for (const char* column : columns) {
            TQuery q(kHostAlias);
            q.SQL().Add(std::string("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET ") + column +
                        " = :v WHERE " + where);
            q.ParamByName("v").SetAsString(value);
            q.ExecSQL();
        }
    }

    // The host's file query with a zero VALOR_BRUTO handed over as `amountAs`.
    static std::string fileQueryWithAmountsAs(const std::string& amountAs) {
        TQuery q(kHostAlias);
        q.SQL().Add("SELECT * FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE 1 = 0");
        q.Open();
        std::string columns;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const std::string& f = q.Fields(i).FieldName();
            columns += (i ? ", " : "") + (f == "VALOR_BRUTO"
                                              ? "CASE WHEN I.VALOR_BRUTO = 0 THEN " + amountAs +
                                                    " ELSE I.VALOR_BRUTO END VALOR_BRUTO"
                                              : "I." + f);
        }
        std::string text = host::kHostFileQuery;
        text.replace(text.find("I.*"), 3, columns);
        return text;
    }

    void run(const char* amountAs = nullptr) {
        const LayoutRun& r = GetParam();
        ScopedClock clock(EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        TF_Enviar_Pagamento_Banco form(nullptr, kHostAlias);
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, kHostAlias);
        host::prepareHostRemittanceForm(form, r.payment);
        if (amountAs) form.sSQLArquivo = fileQueryWithAmountsAs(amountAs);
        TF_Enviar_Pagamento_Banco* ref = &form;
        session_->job(std::string("ex_gera_pagamento_eletronico_") + r.name)(&ref, &senha, nullptr);
    }
};

class ItemValuesRefused : public ItemValuesEndToEnd {};
class ItemValuesSent : public ItemValuesEndToEnd {};

TEST_P(ItemValuesRefused, BeforeAnyFileExistsAndTheBatchStaysUnsent) {
    const LayoutRun& r = GetParam();
    const Case& c = *r.kase;
    const std::string before = batchState();
    set(c.columns, c.value, c.firstItemOnly);
    HeadlessScreen screen;
    screen.CloseWindow();  // the inconsistency report's preview
    screen.Answer(mrOk, r.layout->cancel);
    EXPECT_THROW(run(c.amountAs), EAbort);
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
    TQuery logged(kHostAlias);
    logged.SQL().Add("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR WHERE OBSERVACAO LIKE :m");
    logged.ParamByName("m").SetAsString(c.logged);
    logged.Open();
    EXPECT_NE(logged.Fields(0).AsInteger(), 0)
        << one("SELECT OBSERVACAO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR");
    EXPECT_EQ(batchState(), before);
    EXPECT_TRUE(fs::is_empty(dir_ / "remessas"));
}

// Typographic quotes, dashes, bullet, euro sign and guillemets: each has a plain stand-in.
TEST_P(ItemValuesSent, TypographicNamesReachTheFileAsPlainAscii) {
    const LayoutRun& r = GetParam();
    set({"RAZAO_SOCIAL_FAVORECIDO", "RAZAO_SOCIAL_FORNECEDOR", "NOME_CONTRIBUINTE",
         "ENDERECO_FORNECEDOR", "CIDADE_FORNECEDOR"},
        "“X” – • € «Z»", false);
    const fs::path path = dir_ / "remessas" / r.layout->file;
    HeadlessScreen screen;
    screen.Answer(mrOk, "Arquivo " + path.string() + r.layout->done);
    try {
        run();
    } catch (const std::exception& e) {
        FAIL() << e.what()
               << "; log: " << one("SELECT OBSERVACAO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR");
    }
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
    EXPECT_EQ(batchState().substr(0, 2), "E/");

    const std::string written = zv::test::readFile(path);
    ASSERT_FALSE(written.empty());
    int64_t line = 1;
    for (size_t i = 0; i < written.size(); ++i) {
        const auto b = static_cast<unsigned char>(written[i]);
        if (b == '\r' && i + 1 < written.size() && written[i + 1] == '\n') {
            ++i;
            ++line;
            continue;
        }
        ASSERT_TRUE(b >= 0x20 && b <= 0x7E) << "line " << line << ", byte " << int{b};
    }
    // The payee's name as its plain form: quotes blanked, the dash, bullet and euro sign plain.
    EXPECT_NE(written.find("X  -   E  Z"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ItemValuesRefused, ::testing::ValuesIn(runs(true)),
                         [](const auto& info) {
                             return std::string(info.param.name) + "_" + info.param.kase->what;
                         });
INSTANTIATE_TEST_SUITE_P(Layouts, ItemValuesSent, ::testing::ValuesIn(runs(false)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::remessa::testing
