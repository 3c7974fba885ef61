#pragma once
// The run environment over the host's payment-sending and confirmation forms, the library's
// connection "Data_Base" and the dialogs.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "include/zorvafin/enviar_pagamento_banco.h"
#include "remittance/query_row.h"
#include "remittance/remittance_run.h"
#include "remittance/row_spool.h"

namespace zv::remessa {

class HostFormsEnvironment : public RunEnvironment {
  public:
    HostFormsEnvironment(TF_Enviar_Pagamento_Banco& form, TF_Enviar_Pagamento_Banco_Senha& senha,
                         const WriterProfile& profile);
    ~HostFormsEnvironment() override;

    const RowView& batch() override;
    const RowView* account() override;
    void forEachItem(const RowFn& fn) override;
    void forEachLot(const RowFn& fn) override;
    void forEachItemOfLot(const RowView& lot, LotFilter filter, const RowFn& fn) override;
    void forEachItemToValidate(const std::vector<std::string_view>& columns, const RowFn& fn,
                               int64_t skip = 0) override;
    void glanceAtItems(int64_t count, const std::function<bool(const RowView&)>& fn) override;
    std::optional<int64_t> itemCount() override;
    void setWalksRepeat(bool repeat) override { repeat_ = repeat; }
    bool watchFirstWholeRead(const std::function<bool(const RowView&)>& fn) override;
    bool endWatch() override;
    void forgetWalks() override;

    bool titleSettled(const RowView& item) override;
    std::string supplierPersonType(const RowView& item) override;
    std::string configValue(const std::string& column) override;
    bool validCpf(const std::string& number) override;
    bool validCnpj(const std::string& number) override;

    void clearLog() override;
    void gravarLogRemessa(const std::string& mensagem, int64_t sequencial, int64_t codigo) override;
    bool logHasRows() override;
    void showInconsistencyReport(int64_t unlisted) override;

    std::string nextFileNumber() override;
    void showInformation(const std::string& message) override;
    void showError(const std::string& message) override;
    void showWarning(const std::string& message) override;
    void showPlainMessage(const std::string& message) override;
    std::optional<std::string> chooseOtherFile(const std::string& path) override;
    bool fileNameUsed(const std::string& bareName) override;
    bool fileNameSent(const std::string& bareName) override;
    std::string databaseIdentity() override;
    void markSent(const std::string& bareName) override;
    void writeLogEntries(const std::vector<LogEntry>& entries) override;
    void showProgress(RunPhase phase, int64_t done, int64_t total) override;
    void fileSent(const std::string& realPath, int64_t records) override;
    void recovered(const std::string& what) override;
    bool batchSentAs(int64_t sequencialPagamento, const std::string& bareName) override;
    void publishAndMarkSent(const std::string& bareName,
                            const std::function<void()>& publish) override;

    TDateTime today() override;
    int secondsOfDay() override;
    CodePage codePage() override;

  private:
    std::string tagged(const std::string& sqlAfterVerb, const char* verb) const;
    void reopenFileQuery(const std::string* modality, const std::string* finalidade,
                         LotFilter filter);
    void walk(TDataSet& ds, const RowFn& fn);
    void walkItems(const std::string* modality, const std::string* finalidade, LotFilter filter,
                   const RowFn& fn);
    std::string walkKey(const std::string* modality, const std::string* finalidade,
                        LotFilter filter);
    bool splitLots(const std::string& modality, const std::string& finalidade, LotFilter filter,
                   const std::string& key, const RowFn& fn);
    void walkFromDatabase(const std::string* modality, const std::string* finalidade,
                          LotFilter filter, int64_t skip, const RowFn& fn,
                          const std::string* keepAs = nullptr);
    void watchDone();
    bool watchGoesOn(const RowView& row);
    void bindFileQuery(TQuery& q);
    void wrapFileQuery(TQuery& q, const std::string& select, const std::string& where);
    void closingUpdates(const std::string& bareName);
    void openBatchLookup(TQuery& q, const std::string& column, const std::string& what,
                         const std::string& table);

    TF_Enviar_Pagamento_Banco& form_;
    TF_Enviar_Pagamento_Banco_Senha& senha_;
    const WriterProfile& profile_;
    std::unique_ptr<QueryRow> batch_;
    std::unique_ptr<QueryRow> account_;
    bool accountRead_ = false;
    std::unique_ptr<TQuery> settled_;
    // One character for each key of a batch look-up (openBatchLookup), read in one query at the
    // first look-up, sorted (9 bytes a key); a key outside them is asked on its own.
    class BatchValues {
      public:
        bool read = false;
        void add(int64_t key, char value) { values_.emplace_back(key, value); }
        void seal();
        const char* find(int64_t key) const;

      private:
        std::vector<std::pair<int64_t, char>> values_;
    };
    // Whether each of the batch's titles is settled (1) or not (0).
    BatchValues settledTitles_;
    // The person type of each of the batch's suppliers ('\0': none).
    BatchValues personTypes_;
    // The item walks the writer repeats (the lots of a writer with lots, the whole batch of one
    // without), read from the database once per run.
    RowSpool itemRows_;
    bool repeat_ = true;
    // The lot filter the batch was read whole with, each lot's rows kept; the lots given then and
    // not kept.
    std::optional<LotFilter> splitWith_;
    std::set<std::string> consumed_;
    // Sees each row of the first whole read of the batch (watchFirstWholeRead); whether it saw
    // them all; whether it ended the walks.
    std::function<bool(const RowView&)> watch_;
    bool watchedWhole_ = false;
    bool halted_ = false;
};

}  // namespace zv::remessa
