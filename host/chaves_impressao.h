#pragma once
// The keys a printing command is given: whole numbers, each naming a row, so that a key that names
// nothing is an error naming it and never a blank form.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/print_sink_config.h"
#include "platform/report/print_sink.h"

#include "host/job.h"
#include "host/session.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace zv::host {

// The words from `primeira` on as keys; UsageError for one that is not a whole number.
inline std::vector<std::int64_t> lerChaves(const std::vector<std::string>& palavras,
                                           std::size_t primeira, const std::string& oque) {
    std::vector<std::int64_t> chaves;
    for (std::size_t i = primeira; i < palavras.size(); ++i) {
        std::int64_t n = 0;
        if (!TryStrToInt64(palavras[i], n) || n < 0)
            throw UsageError(oque + " inválido: " + palavras[i]);
        chaves.push_back(n);
    }
    return chaves;
}

// Raises "`ausente`: k1, k2" for the keys that `sql` (one parameter, :CHAVE) finds no row for.
inline void exigirChaves(const std::vector<std::int64_t>& chaves, const std::string& sql,
                         const std::string& ausente) {
    TQuery q(kHostAlias);
    q.SQL().Add(sql);
    std::string faltam;
    for (std::int64_t chave : chaves) {
        q.Close();
        q.ParamByName("CHAVE").SetAsLargeInt(chave);
        q.Open();
        if (q.IsEmpty()) faltam += (faltam.empty() ? "" : ", ") + std::to_string(chave);
    }
    if (!faltam.empty()) throw Exception(ausente + ": " + faltam);
}

// Where a command's print jobs go when the settings keep them in a spool folder: the folder, and
// what the command added to it. Made before the jobs run.
class DestinoImpressao {
  public:
    DestinoImpressao() {
        const std::unique_ptr<TPrintSink> sink = SinkImpressaoConfigurado();
        if (const auto* pasta = dynamic_cast<const TSpoolFolderSink*>(sink.get())) {
            std::error_code ec;
            const auto p = std::filesystem::absolute(pasta->folder(), ec);
            pasta_ = (ec ? std::filesystem::path(pasta->folder()) : p).lexically_normal().string();
            antes_ = arquivos();
        }
    }
    // "arquivos na pasta de impressão PASTA: 0001-Dup.pdf, ...": the files named (a sink's own
    // list), else the ones that were not there before.
    void relatar(std::ostream& out, const std::vector<std::string>& guardados = {}) const {
        if (pasta_.empty()) return;
        std::vector<std::string> nomes;
        if (!guardados.empty()) {
            for (const std::string& g : guardados)
                nomes.push_back(std::filesystem::path(g).filename().string());
        } else {
            for (const std::string& n : arquivos())
                if (!antes_.count(n)) nomes.push_back(n);
        }
        if (nomes.empty()) return;
        out << "arquivos na pasta de impressão " << pasta_ << ":";
        for (std::size_t i = 0; i < nomes.size(); ++i) out << (i ? ", " : " ") << nomes[i];
        out << "\n";
    }
    const std::string& pasta() const { return pasta_; }

  private:
    std::set<std::string> arquivos() const {
        std::set<std::string> nomes;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(pasta_, ec), fim; !ec && it != fim;
             it.increment(ec))
            if (it->is_regular_file()) nomes.insert(it->path().filename().string());
        return nomes;
    }
    std::string pasta_;
    std::set<std::string> antes_;
};

// What a printing command says when it ends: how many jobs went out, or, when none did (every
// set-up cancelled, nothing left to print), "nada impresso" and the cancelled ending (exit 1).
inline void relatarImpressos(std::ostream& out, long impressos, const std::string& oque) {
    if (impressos <= 0) {
        out << "nada impresso\n";
        throw EAbort("nada impresso");
    }
    out << oque << ": " << impressos << "\n";
}

}  // namespace zv::host
