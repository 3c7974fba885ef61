/*
 * Keeps a database record of documents sent to the printer until their outcome is known, so that
 * an interrupted job can be settled by asking the user. inicia comes first: it takes the lock of
 * this kind of document and resolves records left behind. confirmaReimpressao then tells which
 * documents to leave out, and imprimeFolha records, delivers and marks each batch. The records in
 * DOCUMENTO_EM_IMPRESSAO are the state that survives a crash between those steps.
 */
#include "core/impressao_unica.h"

#include <algorithm>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/run_lock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {
namespace {

// The separator goes in only once there is text before it, so two documents give "A; B" with
// nothing at either end.
std::string lista(const std::vector<TDocumentoEmImpressao>& documentos, const char* separador) {
    std::string out;
    for (const TDocumentoEmImpressao& d : documentos)
        out += (out.empty() ? "" : separador) + d.Descricao;
    return out;
}

// Opens no transaction itself; its callers wrap it in one, so a batch is removed as a whole.
void removeRegistros(const std::string& tipo, const std::vector<TDocumentoEmImpressao>& docs) {
    TQuery d;
    d.SQL().Add(
        "DELETE FROM ZORVA_FIN.DOCUMENTO_EM_IMPRESSAO WHERE TIPO = :TIPO AND CHAVE = :CHAVE");
    for (const TDocumentoEmImpressao& doc : docs) {
        d.ParamByName("TIPO").SetAsString(tipo);
        d.ParamByName("CHAVE").SetAsLargeInt(doc.Chave);
        d.ExecSQL();
    }
}

}  // namespace

TImpressaoUnica::TImpressaoUnica(std::string tipo, std::string plural, Marcacao marca,
                                 JaImpresso jaImpresso)
    : tipo_(std::move(tipo)),
      plural_(std::move(plural)),
      marca_(std::move(marca)),
      jaImpresso_(std::move(jaImpresso)) {}

TImpressaoUnica::~TImpressaoUnica() = default;

// ROWID settles the order of records that share the same DATA.
std::vector<TDocumentoEmImpressao> TImpressaoUnica::pendentes() const {
    TQuery q;
    q.SQL().Add(
        "SELECT CHAVE, NUMERO, NOMINAL, VALOR, DESCRICAO FROM ZORVA_FIN.DOCUMENTO_EM_IMPRESSAO"
        " WHERE TIPO = :TIPO ORDER BY DATA, ROWID");
    q.ParamByName("TIPO").SetAsString(tipo_);
    q.Open();
    std::vector<TDocumentoEmImpressao> out;
    for (; !q.Eof(); q.Next()) {
        TDocumentoEmImpressao d;
        d.Chave = q.FieldByName("CHAVE").AsLargeInt();
        d.Numero = q.FieldByName("NUMERO").AsString();
        d.Nominal = q.FieldByName("NOMINAL").AsString();
        d.Valor = q.FieldByName("VALOR").AsCurrency();
        d.Descricao = q.FieldByName("DESCRICAO").AsString();
        out.push_back(d);
    }
    return out;
}

// Returns the documents the user confirms as printed, already marked, so the caller can skip them.
// An empty result means nothing was left behind or the user wants them printed again.
std::vector<TDocumentoEmImpressao> TImpressaoUnica::inicia() {
    // A lock already held by this object is kept, so calling again does not collide with itself.
    if (!lock_) {
        TQuery q;
        TDatabase& db = q.Database();
        db.ensureConnected();
        // The lock's name comes from the kind in lower case, so different kinds can print at the
        // same time.
        lock_ = DatabaseRunLock::tryAcquire(db.Handle(), "impressao-" + LowerCase(tipo_));
        if (!lock_)
            throw Exception("Outra impressão de " + plural_ +
                            " está em andamento; espere que ela termine.");
    }
    // Holding the kind's lock, every record found was left by a job that did not end.
    const std::vector<TDocumentoEmImpressao> deixados = pendentes();
    if (deixados.empty()) return {};
    const int resposta = MessageDlg(
        "Uma impressão de " + plural_ +
            " foi interrompida depois de mandar estes à impressora e antes de marcá-los como "
            "impressos:\n" +
            lista(deixados, "\n") +
            "\nEles saíram da impressora?\nSim: ficam marcados como impressos e não são impressos "
            "de novo. Não: voltam a ser impressos. Cancelar: nada é impresso agora.",
        mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
    if (resposta == mrYes) {
        impresso(deixados);
        return deixados;
    }
    if (resposta == mrNo) {
        TQuery q;
        q.Database().runInTransaction([&] { removeRegistros(tipo_, deixados); });
        return {};
    }
    // Reached on Cancel or any other answer. The records stay, so the next job asks again.
    throw Exception("Nada foi impresso: uma impressão de " + plural_ +
                    " interrompida deixou sem saber se saíram da impressora " +
                    lista(deixados, "; ") +
                    ". Responda se saíram (sim) ou não (não) para imprimir.");
}

// Returns the keys to leave out of the printing. With documents 7, 8 and 9 of which 8 is marked,
// Yes gives an empty set, No gives {8}, and any other answer raises.
std::set<std::int64_t> TImpressaoUnica::confirmaReimpressao(
    const std::vector<TDocumentoEmImpressao>& documentos) {
    // Without a test for printed documents there is nothing to ask.
    if (!jaImpresso_) return {};
    std::vector<TDocumentoEmImpressao> marcados;
    for (const TDocumentoEmImpressao& d : documentos)
        if (jaImpresso_(d.Chave)) marcados.push_back(d);
    if (marcados.empty()) return {};
    const int resposta = MessageDlg(
        "Estes documentos já estão marcados como impressos:\n" + lista(marcados, "\n") +
            "\nImprimi-los de novo?\nSim: são impressos de novo. Não: ficam de fora e os outros "
            "são impressos. Cancelar: nada é impresso agora.",
        mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
    if (resposta == mrYes) return {};
    if (resposta == mrNo) {
        std::set<std::int64_t> fora;
        for (const TDocumentoEmImpressao& d : marcados) fora.insert(d.Chave);
        return fora;
    }
    throw Exception(
        "Nada foi impresso: já estão marcados como impressos: " + lista(marcados, "; ") +
        ". Responda se são impressos de novo (sim) ou ficam de fora (não).");
}

// One transaction covers the batch, so its records appear together or not at all.
void TImpressaoUnica::emImpressao(const std::vector<TDocumentoEmImpressao>& documentos) {
    if (documentos.empty()) return;
    TQuery i;
    i.SQL().Add(
        "INSERT INTO ZORVA_FIN.DOCUMENTO_EM_IMPRESSAO (TIPO, CHAVE, NUMERO, NOMINAL, VALOR,"
        " DESCRICAO, DATA) VALUES (:TIPO, :CHAVE, :NUMERO, :NOMINAL, :VALOR, :DESCRICAO, SYSDATE)");
    i.Database().runInTransaction([&] {
        for (const TDocumentoEmImpressao& d : documentos) {
            i.ParamByName("TIPO").SetAsString(tipo_);
            i.ParamByName("CHAVE").SetAsLargeInt(d.Chave);
            i.ParamByName("NUMERO").SetAsString(d.Numero);
            i.ParamByName("NOMINAL").SetAsString(d.Nominal);
            i.ParamByName("VALOR").SetAsCurrency(d.Valor);
            i.ParamByName("DESCRICAO").SetAsString(d.Descricao);
            i.ExecSQL();
        }
    });
}

// Marking and removing the records share a transaction, so a document does not end up marked while
// still recorded as pending, or the reverse.
void TImpressaoUnica::impresso(const std::vector<TDocumentoEmImpressao>& documentos) {
    if (documentos.empty()) return;
    TQuery q;
    q.Database().runInTransaction([&] {
        marca_(documentos);
        removeRegistros(tipo_, documentos);
    });
}

void TImpressaoUnica::naoImpresso(const std::vector<TDocumentoEmImpressao>& documentos) {
    if (documentos.empty()) return;
    TQuery q;
    q.Database().runInTransaction([&] { removeRegistros(tipo_, documentos); });
}

// The records must be stored before delivery: if the program dies during it, they are what inicia
// finds.
void TImpressaoUnica::imprimeFolha(const std::vector<TDocumentoEmImpressao>& documentos,
                                   const std::function<void()>& entrega) {
    emImpressao(documentos);
    try {
        entrega();
    } catch (...) {
        try {
            // A delivery that raised counts as not printed, so its records go and no question is
            // asked later.
            naoImpresso(documentos);
        } catch (const Exception&) {
            // The printer's failure is the one to tell; the record left makes the next job ask.
        }
        throw;
    }
    // Stands outside the try on purpose: the pages have been delivered, so a failure to mark them
    // must leave the records for inicia to ask about, not remove them.
    impresso(documentos);
}

}  // namespace zv
