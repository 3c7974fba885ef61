#pragma once
// The return readers through the built library, as the host runs them, on a real embedded
// database made from the DDL files: a session, remittance items, a file and the form's end state.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/return_form.h"
#include "host/session.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

namespace zv::retorno::testing {

namespace fs = std::filesystem;
using host::kHostAlias;

const char* const kRemessa = "Atenção! Não pode ser processado no Retorno um arquivo de Remessa!";

struct Result {
    std::vector<std::map<std::string, std::string>> rows;
    std::string label;
    int flag = -1;
    bool processa = false;

    // The columns a reader fills, joined with "|".
    std::string row(size_t i) const {
        static const char* const columns[] = {"ID",
                                              "SITUACAO",
                                              "FORNECEDOR",
                                              "BANCO",
                                              "AGENCIA",
                                              "DIGITO_AGENCIA",
                                              "CONTA_CORRENTE",
                                              "DIGITO_CONTA_CORRENTE",
                                              "CAMPO_TOTAL",
                                              "NUMERO_PAGAMENTO",
                                              "VALOR_DOCUMENTO",
                                              "VALOR_PAGAMENTO",
                                              "TIPO_DOCUMENTO",
                                              "FORMA_PAGAMENTO",
                                              "DATA_VENCIMENTO",
                                              "DATA_PAGAMENTO",
                                              "IR1",
                                              "NUMERO_TITULO",
                                              "TIPO",
                                              "CODIGO_BANCO",
                                              "ID_TITULO_PAGAR_MODALIDADE",
                                              "AGENDAMENTO"};
        std::string s;
        for (const char* c : columns) s += (s.empty() ? "" : "|") + rows.at(i).at(c);
        return s;
    }
    // The given columns, joined with "|".
    std::string row(size_t i, std::span<const char* const> columns) const {
        std::string s;
        bool first = true;
        for (const char* c : columns) {
            s += (first ? "" : "|") + rows.at(i).at(c);
            first = false;
        }
        return s;
    }
    std::string row(size_t i, std::initializer_list<const char*> columns) const {
        return row(i, std::span<const char* const>(columns.begin(), columns.size()));
    }
};

class ReturnRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // Suite and test: two suites have tests of the same name, and ctest runs them at once.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(ZV_BINARY_DIR) / "returns_e2e" /
               (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        options_.databasePath = (dir_ / "zorvafin.db").string();
        options_.libraryPath = ZV_LIBRARY_PATH;
        createDatabase(options_.databasePath);
        session_ = std::make_unique<host::HostSession>(options_);
        session_->openDatabase();
        session_->database();
        session_->writeSessionRows();
        session_->loadLibrary();
        session_->dbSync();
        // The batch every item and transfer of the cases belongs to.
        sql("INSERT INTO ZORVA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO,"
            " DATA_PAGAMENTO, SEQUENCIAL_CONTA_CORRENTE, TIPO, SITUACAO) VALUES (501, 501,"
            " '2026-12-18 00:00:00', 1, 'D', 'A')");
        for (int key : {1, 2, 5, 6, 1234}) item(key, 9000 + key, 70 + key);
        item(3, 9003, 73, "O");
    }
    void TearDown() override { session_.reset(); }

    void sql(const std::string& text) {
        TQuery q(kHostAlias);
        q.SQL().Add(text);
        q.ExecSQL();
    }
    // The title that items and modalities refer to, stored once however many refer to it.
    void title(int titulo) {
        const std::string t = std::to_string(titulo);
        const std::string values = t + ", 301, 'NF-" + t + "', 10";
        sql("INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR,"
            " NUMERO_TITULO, VALOR) SELECT " +
            values +
            " FROM DUAL WHERE NOT EXISTS (SELECT 1"
            " FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " +
            t + ")");
    }
    // The payment modality an item refers to, stored once, of the item's title.
    void modalityOf(int modalidade, int titulo) {
        const std::string m = std::to_string(modalidade);
        sql("INSERT INTO ZORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
            " SEQUENCIAL_TITULO_PAGAR) SELECT " +
            m + ", " + std::to_string(titulo) +
            " FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE"
            " WHERE ID_TITULO_PAGAR_MODALIDADE = " +
            m + ")");
    }
    void item(int key, int titulo, int modalidade, const std::string& retorno = "") {
        title(titulo);
        modalityOf(modalidade, titulo);
        sql("INSERT INTO ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO,"
            " SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, VALOR_BRUTO,"
            " ID_TITULO_PAGAR_MODALIDADE, RETORNO) VALUES (" +
            std::to_string(key) + ", 501, 'D', " + std::to_string(titulo) + ", 301, 10, " +
            std::to_string(modalidade) + ", " + (retorno.empty() ? "NULL" : "'" + retorno + "'") +
            ")");
    }

    // A 500- or 400-position trailer left blank (a bare "9") gets what the bank writes there, for
    // the cases that are not about it: the file's records at 2 and the paid amounts (205/15) at 8
    // of a 500; the sums of the document amounts, what was asked to pay (by the payment kind at
    // 108), at 125 and 365 and the record number at 395 of a 400.
    // `numbered`: the layout's records carry their own number in their last six positions,
    // written where a test leaves them blank.
    static std::vector<std::string> withTrailers(std::vector<std::string> lines,
                                                 bool numbered = false) {
        auto digits = [](long long n, size_t width) {
            const std::string t = std::to_string(n);
            return std::string(width - t.size(), '0') + t;
        };
        auto cents = [](const std::string& l, size_t first, size_t width) {
            const std::string t = l.substr(first - 1, width);
            long long v = 0;
            for (char c : t) {
                if (c == ' ') continue;
                if (c < '0' || c > '9') return 0LL;
                v = v * 10 + (c - '0');
            }
            return v;
        };
        long long sum = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            std::string& l = lines[i];
            if (l.empty()) continue;
            const bool bare = l[0] == '9' && l.find_first_not_of(' ', 1) == std::string::npos;
            if (l.size() == 500 && l[0] == '1') sum += cents(l, 205, 15);
            if (l.size() == 400 && l[0] == '1') {
                const char kind = l[107];
                sum += kind == 'C'   ? cents(l, 153, 13)
                       : kind == 'L' ? cents(l, 153, 13)
                       : kind == 'K' ? cents(l, 358, 13)
                                     : 0;
            }
            if (!bare) continue;
            const auto records = static_cast<long long>(i + 1);
            if (l.size() == 500) {
                l.replace(1, 6, digits(records, 6));
                l.replace(7, 17, digits(sum, 17));
            } else if (l.size() == 400) {
                l.replace(124, 15, digits(sum, 15));
                l.replace(364, 15, digits(sum, 15));
                l.replace(394, 6, digits(records, 6));
            }
        }
        lines = numberDetails(std::move(lines));
        for (size_t i = 0; numbered && i < lines.size(); ++i) {
            std::string& l = lines[i];
            if (l.size() >= 6 && l.compare(l.size() - 6, 6, "      ") == 0)
                l.replace(l.size() - 6, 6, digits(static_cast<long long>(i + 1), 6));
        }
        return lines;
    }

    static bool numberedLayout(const std::string& layout) {
        return layout == "bradesco" || layout == "safra";
    }

    fs::path write(const std::vector<std::string>& lines, const std::string& end = "\r\n",
                   const std::string& tail = "", bool numbered = false) {
        const fs::path path = dir_ / "RETORNO.RET";
        std::ofstream out(path, std::ios::binary);
        for (const auto& l : withTrailers(lines, numbered)) out << l << end;
        out << tail;
        return path;
    }

    // Runs the export on a form whose button a former run left enabled.
    Result run(const std::string& layout, const fs::path& file, const std::string& caption = "") {
        TF_Processar_Retorno form(nullptr, kHostAlias);
        host::prepareHostReturnForm(form, file.string());
        form.b_processa->Enabled = true;
        if (!caption.empty()) form.Label8->Caption = caption;
        TF_Processar_Retorno* ref = &form;
        Result r;
        try {
            session_->job("ex_processar_retorno_" + layout)(&ref, nullptr, nullptr);
        } catch (...) {
            r = collect(form);
            last_ = r;
            throw;
        }
        return collect(form);
    }
    Result run(const std::string& layout, const std::vector<std::string>& lines) {
        return run(layout, write(lines, "\r\n", "", numberedLayout(layout)));
    }
    // The file is refused whole with `message`, told by the error alone (a dialog nobody
    // scripted fails the test): no row is shown or can be processed.
    void expectRefused(const std::string& layout, const std::vector<std::string>& lines,
                       const std::string& message) {
        expectRefused(layout, write(lines, "\r\n", "", numberedLayout(layout)), message);
    }
    void expectRefused(const std::string& layout, const fs::path& file,
                       const std::string& message) {
        try {
            run(layout, file);
            ADD_FAILURE() << "no error: " << message;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_TRUE(last_.rows.empty()) << message;
        EXPECT_FALSE(last_.processa) << message;
    }
    // A malformed file: the message names the file first.
    void expectFailure(const std::string& layout, const std::vector<std::string>& lines,
                       const std::string& message) {
        const fs::path file = write(lines, "\r\n", "", numberedLayout(layout));
        expectRefused(layout, file, "Arquivo " + file.string() + message);
    }

    static Result collect(TF_Processar_Retorno& form) {
        Result r;
        TQuery& q = *form.Q_Retorno;
        for (q.First(); !q.Eof(); q.Next()) {
            std::map<std::string, std::string> row;
            for (const char* c : kReturnColumns) row[c] = q.FieldByName(c).AsString();
            r.rows.push_back(row);
        }
        r.label = form.Label8->Caption;
        r.flag = form.ConfirmacaoAgendamento;
        r.processa = form.b_processa->Enabled;
        return r;
    }

    fs::path dir_;
    host::HostOptions options_;
    std::unique_ptr<host::HostSession> session_;
    Result last_;  // the state a failed run left
};

}  // namespace zv::retorno::testing
