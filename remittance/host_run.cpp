/*
 * Runs a writer over the host's open forms: it refuses missing forms, builds the environment
 * around them, empties the confirmation form's results, runs the remittance and, unless the run
 * was cancelled, copies its counters back.
 */
#include "remittance/host_run.h"

#include "platform/rtl/exceptions.h"
#include "remittance/host_environment.h"

namespace zv::remessa {

void runOnHostForms(const RemittanceWriter& writer, TF_Enviar_Pagamento_Banco** form,
                    TF_Enviar_Pagamento_Banco_Senha* senha) {
    if (!form || !*form || !senha) throw Exception("Remessa sem os formulários do host.");
    HostFormsEnvironment env(**form, *senha, writer.profile());
    // Emptied before the run, so one that throws leaves no file name or line count of an earlier
    // run.
    senha->ArquivoRemessaGerado.clear();
    senha->QtdeLinhasArquivo = 0;
    senha->RemessasRecuperadas.clear();
    const RunResult r = runRemittance(writer, env);
    if (r.end == RunEnd::Cancelled) throw RunCancelled();

    // The host's confirmation form shows the run's counters and totals in its own fields.
    senha->QtdeRegistrosArquivo = static_cast<double>(r.counters.QtdeRegistrosArquivo);
    senha->QtdeRegistrosConferidos = static_cast<double>(r.counters.QtdeRegistrosConferidos);
    senha->ValorTotalGerado = r.counters.ValorTotalGerado.toDouble();
    senha->ValorTotalPagar = r.counters.ValorTotalPagar.toDouble();
}

}  // namespace zv::remessa
