#include "remittance/host_run.h"

#include "platform/rtl/exceptions.h"
#include "remittance/host_environment.h"
#include "remittance/run_globals.h"

namespace zv {

std::string ArquivoRemessa;
double QtdeRegistrosRemessa = 0;
int ErroArquivoRemessa = 0;

}  // namespace zv

namespace zv::remessa {

void runOnHostForms(const RemittanceWriter& writer, TF_Enviar_Pagamento_Banco** form,
                    TF_Enviar_Pagamento_Banco_Senha* senha) {
    if (!form || !*form || !senha) throw Exception("Remessa sem os formulários do host.");
    HostFormsEnvironment env(**form, *senha, writer.profile());
    ErroArquivoRemessa = 0;
    RunResult r;
    try {
        r = runRemittance(writer, env);
    } catch (const RunCancelled&) {
        ErroArquivoRemessa = 1;
        Abort();
    } catch (const Exception&) {
        throw;
    } catch (const FileWriteError& e) {
        throw EInOutError(e.what());
    } catch (const ConversionError& e) {
        throw EConvertError(e.what());
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
    ArquivoRemessa = r.path;
    QtdeRegistrosRemessa = r.counters.QtdeRegistrosRemessa;
    ErroArquivoRemessa = r.ErroArquivoRemessa;
    senha->QtdeRegistrosArquivo = r.counters.QtdeRegistrosArquivo;
    senha->QtdeRegistrosConferidos = r.counters.QtdeRegistrosConferidos;
    senha->ValorTotalGerado = r.counters.ValorTotalGerado;
    senha->ValorTotalPagar = r.counters.ValorTotalPagar;
}

}  // namespace zv::remessa
