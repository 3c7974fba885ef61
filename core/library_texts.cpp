#include "core/library_texts.h"

#include "core/failure_texts.h"

#include "platform/ui/translation.h"

namespace zv {

namespace {

// Portuguese as the library writes it, then Spanish and English; "{}" stands for any text, which
// keeps its place. Add a line for every message a user may read.
constexpr TranslatedText kTexts[] = {
    // ---- start-up, connection and settings
    {"DBSync depois de LibExit: a biblioteca precisa ser carregada de novo",
     "DBSync después de LibExit: la biblioteca debe cargarse de nuevo",
     "DBSync after LibExit: the library must be loaded again"},
    {"A senha do papel ZORVA_USER não está nas configurações",
     "La contraseña del rol ZORVA_USER no está en la configuración",
     "The password of the ZORVA_USER role is not in the settings"},
    {"A senha do papel ZORVA_USER nas configurações é inválida",
     "La contraseña del rol ZORVA_USER en la configuración no es válida",
     "The password of the ZORVA_USER role in the settings is invalid"},
    {"O arquivo de configurações \"{}\" (ZORVAFIN_CONFIG) não existe: confira o caminho ou crie o "
     "arquivo",
     "El archivo de configuración \"{}\" (ZORVAFIN_CONFIG) no existe: revise la ruta o cree el "
     "archivo",
     "The settings file \"{}\" (ZORVAFIN_CONFIG) does not exist: check the path or create the "
     "file"},
    {"O arquivo de configurações \"{}\" pode ser alterado por outros usuários (modo {}): ajuste "
     "com chmod {} \"{}\"",
     "El archivo de configuración \"{}\" puede ser modificado por otros usuarios (modo {}): "
     "ajústelo con chmod {} \"{}\"",
     "The settings file \"{}\" can be changed by other users (mode {}): set it with chmod {} "
     "\"{}\""},
    {"O arquivo de configurações \"{}\" guarda segredos e pode ser lido por outros usuários (modo "
     "{}): ajuste com chmod 600 \"{}\"",
     "El archivo de configuración \"{}\" guarda secretos y puede ser leído por otros usuarios "
     "(modo {}): ajústelo con chmod 600 \"{}\"",
     "The settings file \"{}\" holds secrets and can be read by other users (mode {}): set it "
     "with chmod 600 \"{}\""},
    {"Não é possível abrir o arquivo de configurações \"{}\": {}",
     "No es posible abrir el archivo de configuración \"{}\": {}",
     "The settings file \"{}\" cannot be opened: {}"},
    {"O arquivo de configurações \"{}\" não é um arquivo comum",
     "El archivo de configuración \"{}\" no es un archivo común",
     "The settings file \"{}\" is not a regular file"},
    {"Não é possível abrir o arquivo \"{}\": {}", "No es posible abrir el archivo \"{}\": {}",
     "The file \"{}\" cannot be opened: {}"},
    {"Não é possível criar o arquivo \"{}\": {}", "No es posible crear el archivo \"{}\": {}",
     "The file \"{}\" cannot be created: {}"},
    {"Não é possível gravar o arquivo \"{}\": {}", "No es posible grabar el archivo \"{}\": {}",
     "The file \"{}\" cannot be written: {}"},
    {"Sequence {} não existe!", "¡La secuencia {} no existe!", "Sequence {} does not exist!"},
    {"Tipo de dado inválido!", "¡Tipo de dato no válido!", "Invalid data type!"},

    // ---- remittance and return files
    {"É necessário parametrizar o diretório do arquivo de remessa!",
     "¡Es necesario configurar el directorio del archivo de remesa!",
     "The folder of the remittance file must be set up!"},
    {"Disco cheio ao gravar o arquivo de remessa {}: libere espaço e gere a remessa de novo ({})",
     "Disco lleno al grabar el archivo de remesa {}: libere espacio y genere la remesa de nuevo "
     "({})",
     "Disk full while writing the remittance file {}: free space and write the remittance again "
     "({})"},
    {"Erro ao gravar o arquivo de remessa {}: {}", "Error al grabar el archivo de remesa {}: {}",
     "Error writing the remittance file {}: {}"},
    {"Erro ao ler o arquivo de remessa {}: {}", "Error al leer el archivo de remesa {}: {}",
     "Error reading the remittance file {}: {}"},
    {"Remessa sem os formulários do host.", "Remesa sin los formularios del host.",
     "Remittance without the host's forms."},
    {"Atenção! Não pode ser processado no Retorno um arquivo de Remessa!",
     "¡Atención! ¡No se puede procesar en el Retorno un archivo de Remesa!",
     "Attention! A remittance file cannot be processed as a return!"},
    {"Confirmação de Pagamentos", "Confirmación de Pagos", "Payment Confirmation"},
    {"Confirmação de Agendamento", "Confirmación de Programación", "Scheduling Confirmation"},
    {"Consistência de Arquivo", "Consistencia de Archivo", "File Consistency"},
    {"Não existe Pagamento nesta data!", "¡No existe Pago en esta fecha!",
     "There is no Payment on this date!"},

    // ---- cheques and payable titles
    {"Data/hora do servidor é muito diferente do computador local.",
     "La fecha/hora del servidor es muy diferente de la del equipo local.",
     "The server's date/time is very different from the local computer's."},
    {"Deseja imprimir o(s) cheque(s) ?", "¿Desea imprimir el/los cheque(s)?",
     "Print the cheque(s)?"},
    {"Deseja imprimir o(s) verso(s) do(s) cheque(s) ?",
     "¿Desea imprimir el/los reverso(s) del/de los cheque(s)?",
     "Print the back(s) of the cheque(s)?"},
    {"Deseja imprimir a(s) cópia(s) de cheque(s) ?", "¿Desea imprimir la(s) copia(s) de cheque(s)?",
     "Print the copy (copies) of the cheque(s)?"},
    {"Deseja imprimir a relação de cheques emitidos ?",
     "¿Desea imprimir la relación de cheques emitidos?", "Print the list of cheques issued?"},
    {"Deseja excluir o registro ?", "¿Desea eliminar el registro?", "Delete the record?"},
    {"Informe o Fornecedor!", "¡Informe el Proveedor!", "Enter the Supplier!"},
    {"Informe uma data válida !", "¡Informe una fecha válida!", "Enter a valid date!"},
    {"Confirma a criação das parcelas?", "¿Confirma la creación de las cuotas?",
     "Create the installments?"},
    {"Parcelas geradas com sucesso !", "¡Cuotas generadas con éxito!",
     "Installments created successfully!"},
    {"Dados atualizados!", "¡Datos actualizados!", "Data updated!"},
    {"Não há Dados para Imprimir!", "¡No hay Datos para Imprimir!", "There is no Data to Print!"},
    {"Banco não Localizado! Por favor, verifique!", "¡Banco no Encontrado! ¡Por favor, verifique!",
     "Bank not Found! Please check!"},
};

}  // namespace

void addLibraryTexts(TsiLangDispatcher& dispatcher) {
    dispatcher.AddTexts(kTexts);
    dispatcher.AddTexts(failureTexts());
}

}  // namespace zv
