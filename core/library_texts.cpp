/*
 * Gives the library's Portuguese messages their Spanish and English wording and hands them to a
 * language dispatcher. The code that raises or shows a message keeps writing it in Portuguese, and
 * that text is the first column here. The two must therefore agree: the clock warning in
 * core/library.h and the DBSync error in core/library.cpp each appear word for word, and rewording
 * one there means rewording its line here. Messages that carry values are stored as patterns, and
 * a second table, from failureTexts(), is handed over after this one.
 */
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

    // ---- what the windows show: a message or question a line at a time, as the host prints it
    // (a value keeps its place as "{}"), and the titles of the windows a clerk opens
    {"Título a Pagar", "Título a Pagar", "Payable Title"},
    {"Título Pagar Detalhe", "Título a Pagar Detalle", "Payable Title Detail"},
    {"Impressão dos Cheques", "Impresión de los Cheques", "Cheque Printing"},
    {"Adicionar Cheques", "Añadir Cheques", "Add Cheques"},
    {"Informe o número da cópia cheque...", "Informe el número de la copia del cheque...",
     "Enter the number of the cheque copy..."},
    // record windows, filters and searches
    {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"},
    {"Usuário não possui permissão para incluir registros!",
     "¡El usuario no tiene permiso para incluir registros!",
     "The user is not allowed to add records!"},
    {"Usuário não possui permissão para excluir registros!",
     "¡El usuario no tiene permiso para borrar registros!",
     "The user is not allowed to delete records!"},
    {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?",
     "Do you save record?"},
    {"Data Inválida!", "¡Fecha no válida!", "Invalid Date!"},
    {"Estilo válido : DD/MM/AAAA", "Formato válido : DD/MM/AAAA", "Valid form : DD/MM/YYYY"},
    {"Valor numérico inválido!", "¡Valor numérico no válido!", "Invalid numeric value!"},
    {"Selecione um campo disponível!", "¡Seleccione un campo disponible!",
     "Select an available field!"},
    {"Erro no filtro!", "¡Error en el filtro!", "Error in the filter!"},
    {"Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.",
     "Verifique que el CRITERIO DE SELECCIÓN no tenga errores.",
     "Check that the SELECTION CRITERION has no errors."},
    {"Informe uma das situações, \"Ativo\" ou \"Inativo\" !",
     "¡Informe una de las situaciones, \"Activo\" o \"Inactivo\"!",
     "Choose one of the states, \"Active\" or \"Inactive\"!"},
    {"Valor inválido para a pesquisa por {}: \"{}\" (informe um número).",
     "Valor no válido para la búsqueda por {}: \"{}\" (informe un número).",
     "Invalid value for the search by {}: \"{}\" (enter a number)."},
    {"Valor inválido para a pesquisa por {}: \"{}\" (informe uma data dd/mm/aaaa).",
     "Valor no válido para la búsqueda por {}: \"{}\" (informe una fecha dd/mm/aaaa).",
     "Invalid value for the search by {}: \"{}\" (enter a date dd/mm/yyyy)."},
    {"Registro em uso, não pode ser excluído.", "Registro en uso, no se puede borrar.",
     "Record in use, it cannot be deleted."},
    {"Registro já cadastrado.", "Registro ya registrado.", "Record already registered."},
    {"o registro foi alterado ou excluído por outro usuário: nada foi gravado; saia da janela e "
     "abra o registro de novo",
     "el registro fue modificado o borrado por otro usuario: no se grabó nada; salga de la "
     "ventana y abra el registro de nuevo",
     "the record was changed or deleted by another user: nothing was saved; leave the window and "
     "open the record again"},
    {"Atenção", "Atención", "Attention"},
    {"Atenção!", "¡Atención!", "Attention!"},
    {".:: Advertência ::.", ".:: Advertencia ::.", ".:: Warning ::."},
    {".:: Confirmação ::.", ".:: Confirmación ::.", ".:: Confirmation ::."},
    {".:: Informação ::.", ".:: Información ::.", ".:: Information ::."},
    {".:: Opção Não Disponível ::.", ".:: Opción No Disponible ::.",
     ".:: Option Not Available ::."},
    {".:: Somente Transferência Bancária ::.", ".:: Solo Transferencia Bancaria ::.",
     ".:: Bank Transfer Only ::."},
    {"Favor verificar.", "Favor verificar.", "Please check."},
    {"Favor Verificar!", "¡Favor Verificar!", "Please Check!"},
    {"Por Favor verificar.", "Por Favor verificar.", "Please check."},
    {"Confirma a exclusão?", "¿Confirma el borrado?", "Delete it?"},

    // banks, bank statements, bar-code types and cheques
    {"Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!",
     "¡No se encontró ningún \"Tipo de CodBar\" para borrar!",
     "No \"Bar-code Type\" was found to delete!"},
    {"Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!",
     "¡No se encontró ningún \"Tipo de CodBar\" para copiar!",
     "No \"Bar-code Type\" was found to copy!"},
    {"Existem registros de campos para esse tipo de CodBar.",
     "Existen registros de campos para ese tipo de CodBar.",
     "There are field records for this bar-code type."},
    {"Deseja excluir eles para poder continuar?", "¿Desea borrarlos para poder continuar?",
     "Delete them to go on?"},
    {"Campo descrição precisa ser preenchido.", "El campo descripción debe completarse.",
     "The description field must be filled in."},
    {"Histórico Bancário Inexistente.", "Histórico Bancario Inexistente.",
     "Bank History does not exist."},
    {"Histórico Bancário não é do tipo 'Crédito'.",
     "El Histórico Bancario no es del tipo 'Crédito'.",
     "The Bank History is not of the 'Credit' kind."},
    {"Histórico Bancário não é do tipo 'Débito'.", "El Histórico Bancario no es del tipo 'Débito'.",
     "The Bank History is not of the 'Debit' kind."},
    {"Nome de Campo Inválido!", "¡Nombre de Campo no Válido!", "Invalid Field Name!"},
    {"Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.",
     "¡Operación no permitida! Ya existe un Tipo de Código de Barras Predeterminado para este "
     "Banco.",
     "Operation not allowed! There is already a Default Bar-code Type for this Bank."},
    {"Banco Destino informado ({}) não encontrado !",
     "¡Banco Destino informado ({}) no encontrado!", "Target Bank entered ({}) not found!"},
    {"Informe um Banco válido!", "¡Informe un Banco válido!", "Enter a valid Bank!"},
    {"Problemas ao Copiar Tipo. Processo Cancelado!",
     "Problemas al Copiar el Tipo. ¡Proceso Cancelado!", "Problems copying the Type. Cancelled!"},
    {"ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !",
     "ATENCIÓN: ¡Es necesario seleccionar los cheques para emitir el recibo!",
     "ATTENTION: Select the cheques to issue the receipt!"},
    {"Banco Inexistente !", "¡Banco Inexistente!", "Bank does not exist!"},
    {"Agência Inexistente !", "¡Agencia Inexistente!", "Branch does not exist!"},
    {"Conta Inexistente !", "¡Cuenta Inexistente!", "Account does not exist!"},
    {"Este registro já existe !", "¡Este registro ya existe!", "This record already exists!"},
    {"Número inicial e/ou final não pode ser ZERO !",
     "¡El número inicial y/o final no puede ser CERO!",
     "The first and/or last number cannot be ZERO!"},
    {"Número inicial não pode ser maior que o final !",
     "¡El número inicial no puede ser mayor que el final!",
     "The first number cannot be greater than the last!"},
    {"Período inicial e/ou final não pode ficar em branco !",
     "¡El período inicial y/o final no puede quedar en blanco!",
     "The start and/or end of the period cannot be blank!"},
    {"Período inicial não pode ser maior que o final !",
     "¡El período inicial no puede ser mayor que el final!",
     "The start of the period cannot be after its end!"},
    {"Condições Especiais", "Condiciones Especiales", "Special Conditions"},
    {"{} Cheques impressos: {}; não impressos: {}.", "{} Cheques impresos: {}; no impresos: {}.",
     "{} Cheques printed: {}; not printed: {}."},
    {"{} Cheques impressos: {}.", "{} Cheques impresos: {}.", "{} Cheques printed: {}."},
    {"{} Nenhum cheque foi impresso; não impressos: {}.",
     "{} No se imprimió ningún cheque; no impresos: {}.",
     "{} No cheque was printed; not printed: {}."},
    {"{} (não marcado como impresso)", "{} (no marcado como impreso)", "{} (not marked printed)"},
    {"{} Duplicatas impressas: {}; não impressas: {}.",
     "{} Duplicatas impresas: {}; no impresas: {}.", "{} Duplicatas printed: {}; not printed: {}."},
    {"{} Nenhuma duplicata foi impressa; não impressas: {}.",
     "{} No se imprimió ninguna duplicata; no impresas: {}.",
     "{} No duplicata was printed; not printed: {}."},
    {"{} Boletos impressos: {}; não impressos: {}.", "{} Boletos impresos: {}; no impresos: {}.",
     "{} Boletos printed: {}; not printed: {}."},
    {"{} Nenhum boleto foi impresso; não impressos: {}.",
     "{} No se imprimió ningún boleto; no impresos: {}.",
     "{} No boleto was printed; not printed: {}."},
    {"O comando de impressão \"{}\" falhou (código {})",
     "El comando de impresión \"{}\" falló (código {})",
     "The print command \"{}\" failed (code {})"},
    {"O comando de impressão \"{}\" falhou (código {}){}",
     "El comando de impresión \"{}\" falló (código {}){}",
     "The print command \"{}\" failed (code {}){}"},
    {"O comando de impressão \"{}\" foi interrompido (sinal {}){}",
     "El comando de impresión \"{}\" fue interrumpido (señal {}){}",
     "The print command \"{}\" was interrupted (signal {}){}"},
    {"O comando de impressão \"{}\" não terminou em {} segundos e foi encerrado; o trabalho não "
     "foi impresso",
     "El comando de impresión \"{}\" no terminó en {} segundos y fue cerrado; el trabajo no se "
     "imprimió",
     "The print command \"{}\" did not end in {} seconds and was stopped; the job was not "
     "printed"},
    {"Não foi possível executar o comando de impressão \"{}\"",
     "No fue posible ejecutar el comando de impresión \"{}\"",
     "The print command \"{}\" could not be run"},
    {"Não foi possível executar o comando de impressão \"{}\": {}",
     "No fue posible ejecutar el comando de impresión \"{}\": {}",
     "The print command \"{}\" could not be run: {}"},
    {"Nenhum comando de impressão configurado", "Ningún comando de impresión configurado",
     "No print command is set up"},

    // certificates and keys the settings name
    {"O arquivo de chave \"{}\" guarda segredos e pode ser lido por outros usuários (modo {}): "
     "ajuste com chmod 600 \"{}\"",
     "El archivo de clave \"{}\" guarda secretos y puede ser leído por otros usuarios (modo {}): "
     "ajústelo con chmod 600 \"{}\"",
     "The key file \"{}\" holds secrets and can be read by other users (mode {}): set it with "
     "chmod 600 \"{}\""},
    {"O arquivo de chave \"{}\" pode ser alterado por outros usuários (modo {}): ajuste com "
     "chmod {} \"{}\"",
     "El archivo de clave \"{}\" puede ser modificado por otros usuarios (modo {}): ajústelo con "
     "chmod {} \"{}\"",
     "The key file \"{}\" can be changed by other users (mode {}): set it with chmod {} \"{}\""},
    {"O arquivo de certificado \"{}\" pode ser alterado por outros usuários (modo {}): ajuste "
     "com chmod {} \"{}\"",
     "El archivo de certificado \"{}\" puede ser modificado por otros usuarios (modo {}): "
     "ajústelo con chmod {} \"{}\"",
     "The certificate file \"{}\" can be changed by other users (mode {}): set it with chmod {} "
     "\"{}\""},

    // payable titles: the list, the detail window and its tabs
    {"Numero do Titulo Precisa Ser Preenchido !", "¡El Número del Título debe completarse!",
     "The Title Number must be filled in!"},
    {"Espécie de Título não permitida para o usuário! Por favor, verifique!",
     "¡Especie de Título no permitida para el usuario! ¡Por favor, verifique!",
     "Title kind not allowed for the user! Please check!"},
    {"Espécie de título não permitida para o usuário! Por favor, verifique!",
     "¡Especie de título no permitida para el usuario! ¡Por favor, verifique!",
     "Title kind not allowed for the user! Please check!"},
    {"ATENÇÃO: Já foi efetuado um pedido de cheque para este título !",
     "ATENCIÓN: ¡Ya se hizo un pedido de cheque para este título!",
     "ATTENTION: A cheque was already requested for this title!"},
    {"O prazo de vencimento deve ser maior que {} dias!",
     "¡El plazo de vencimiento debe ser mayor que {} días!",
     "The due term must be longer than {} days!"},
    {"O campo {} não pode ser alterado neste título!",
     "¡El campo {} no puede modificarse en este título!",
     "The field {} cannot be changed on this title!"},
    {"As notas relacionadas ao título serão excluidas!",
     "¡Las facturas relacionadas con el título serán borradas!",
     "The invoices linked to the title will be deleted!"},
    {"Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
     "Entidades!",
     "¡Atención! Este Proveedor está inactivado en el Sistema. ¡Verificar el Registro de "
     "Entidades!",
     "Attention! This Supplier is inactive in the System. Check the Entities Register!"},
    {"Atenção! Informe a data de vencimento!", "¡Atención! ¡Informe la fecha de vencimiento!",
     "Attention! Enter the due date!"},
    {"ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do "
     "Título!",
     "ATENCIÓN: ¡La Fecha Límite del Descuento no puede ser mayor que la Fecha de Vencimiento del "
     "Título!",
     "ATTENTION: The Discount Deadline cannot be after the Title's Due Date!"},
    {"Moeda Inválida", "Moneda no Válida", "Invalid Currency"},
    {"Não é possível realizar esta operação com um fornecedor bloqueado",
     "No es posible realizar esta operación con un proveedor bloqueado",
     "This operation cannot be done with a blocked supplier"},
    {"Fornecedor bloqueado", "Proveedor bloqueado", "Supplier blocked"},
    {"OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.",
     "¡OPERACIÓN NO PERMITIDA! Es Obligatorio adjuntar un archivo. Por favor verifique.",
     "OPERATION NOT ALLOWED! A file must be attached. Please check."},
    {"OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.",
     "¡OPERACIÓN NO PERMITIDA! Es Obligatorio informar la Descripción del Archivo. Por favor "
     "verifique.",
     "OPERATION NOT ALLOWED! The File Description must be entered. Please check."},
    {"ATENÇÃO! A Nota Fiscal selecionada não possue anexos.",
     "¡ATENCIÓN! La Factura seleccionada no tiene adjuntos.",
     "ATTENTION! The selected Invoice has no attachments."},
    {"Este contrato não pertence a este fornecedor !",
     "¡Este contrato no pertenece a este proveedor!",
     "This contract does not belong to this supplier!"},
    {"Favorecido inválido, ou não ativo no Sistema!",
     "¡Beneficiario no válido, o no activo en el Sistema!",
     "Invalid payee, or not active in the System!"},
    {"Cadastre um empenho válido!", "¡Registre un compromiso válido!",
     "Register a valid commitment!"},
    {"Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada "
     "como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!",
     "¡Esta cuenta contable puede no estar registrada, puede no estar activa o no estar marcada "
     "como visible para el módulo financiero! ¡Verifique el registro de Cuenta Contable!",
     "This ledger account may not be registered, may not be active or not marked visible to the "
     "finance module! Check the Ledger Account register!"},
    {"Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar "
     "ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!",
     "¡Este compromiso puede no estar registrado o no estar permitido para el usuario, puede no "
     "estar activo o no ser un compromiso financiero! ¡Verifique en el registro de compromisos!",
     "This commitment may not be registered or not allowed for the user, may not be active or "
     "not be a finance commitment! Check the commitment register!"},
    {"Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode "
     "não estar ativo ou não pertencer a esta conta contábil! Verifique no cadastro de Conta "
     "Contábil!",
     "¡Este objeto de costo puede no estar registrado o no estar permitido para el usuario, puede "
     "no estar activo o no pertenecer a esta cuenta contable! ¡Verifique en el registro de Cuenta "
     "Contable!",
     "This cost object may not be registered or not allowed for the user, may not be active or "
     "not belong to this ledger account! Check the Ledger Account register!"},
    {"Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode "
     "não estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!",
     "¡Este objeto de costo puede no estar registrado o no estar permitido para el usuario, puede "
     "no estar activo o no pertenecer a este compromiso! ¡Verifique en el registro de "
     "compromisos!",
     "This cost object may not be registered or not allowed for the user, may not be active or "
     "not belong to this commitment! Check the commitment register!"},
    {"Usuário não possui permissão para excluir a Ocorrência !",
     "¡El usuario no tiene permiso para borrar la Ocurrencia!",
     "The user is not allowed to delete the Occurrence!"},
    {"Operação não permitida! A Ocorrência pertence a Ocorrência de Logística ({}). Por favor, "
     "efetue a exclusão pela tela de Ocorrência de Logística.",
     "¡Operación no permitida! La Ocurrencia pertenece a la Ocurrencia de Logística ({}). Por "
     "favor, bórrela en la pantalla de Ocurrencia de Logística.",
     "Operation not allowed! The Occurrence belongs to the Logistics Occurrence ({}). Please "
     "delete it in the Logistics Occurrence window."},
    {"Por Favor informe o Complemento!", "¡Por Favor informe el Complemento!",
     "Please enter the Complement!"},
    {"Valor deve ser digitado !", "¡El valor debe digitarse!", "The amount must be typed!"},
    {"Digite a quantidade de parcelas !", "¡Digite la cantidad de cuotas!",
     "Type the number of installments!"},
    {"Atenção! Faltam {} a serem distribuídos na apuração dos custos!!!",
     "¡Atención! ¡Faltan {} por distribuir en el cálculo de los costos!",
     "Attention! {} are still to be apportioned to the costs!"},
    {"Erro ao atualizar a Distribuição Financeira. ({})",
     "Error al actualizar la Distribución Financiera. ({})",
     "Error updating the Financial Apportionment. ({})"},
    {"Deseja incluir a Distribuição Financeira com base na Tabela {}?",
     "¿Desea incluir la Distribución Financiera según la Tabla {}?",
     "Add the Financial Apportionment from Table {}?"},
    {"O total do rateio custo ( {} ) não confere com o",
     "El total del prorrateo de costo ( {} ) no coincide con el",
     "The cost apportionment total ( {} ) does not match the"},
    {"valor do título ( {} ) !", "¡valor del título ( {} )!", "title amount ( {} )!"},
    {"Empenho Inexistente ou não permitido para o usuário!",
     "¡Compromiso Inexistente o no permitido para el usuario!",
     "Commitment does not exist or is not allowed for the user!"},
    {"Conta Contábil Inexistente ou não permitida para o usuário!",
     "¡Cuenta Contable Inexistente o no permitida para el usuario!",
     "Ledger Account does not exist or is not allowed for the user!"},
    {"Objeto Custo Inexistente ou não permitido para o usuário!",
     "¡Objeto de Costo Inexistente o no permitido para el usuario!",
     "Cost Object does not exist or is not allowed for the user!"},
    {"Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, "
     "verifique no Plano de Contas Unificado, aba Objeto Custo!",
     "¡Objeto de Costo no permitido para el usuario u Objeto de Costo no configurado para la "
     "cuenta, verifique en el Plan de Cuentas Unificado, pestaña Objeto Costo!",
     "Cost Object not allowed for the user or not set up for the account, check the Unified Chart "
     "of Accounts, Cost Object tab!"},
    {"Empenho não cadastrado ou não permitido para o objeto de custo!",
     "¡Compromiso no registrado o no permitido para el objeto de costo!",
     "Commitment not registered or not allowed for the cost object!"},
    {"Conta Contábil não cadastrada ou não permitida para o objeto de custo!",
     "¡Cuenta Contable no registrada o no permitida para el objeto de costo!",
     "Ledger Account not registered or not allowed for the cost object!"},
    {"O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !",
     "¡El compromiso debe pertenecer a un grupo de compromisos del tipo 'Despesas' o 'Não "
     "Operacionais'!",
     "The commitment must belong to a commitment group of the kind 'Despesas' or 'Não "
     "Operacionais'!"},
    {"Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio!",
     "¡Objeto de Costo no permitido para esta Cuenta Contable! ¡Verificar la Tabla de Prorrateo!",
     "Cost Object not allowed for this Ledger Account! Check the Apportionment Table!"},
    {"Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
     "cadastro de Plano de Contas!",
     "¡Cuenta Contable no válida o no visible en el Módulo Financiero! ¡Es necesario configurarla "
     "en el registro del Plan de Cuentas!",
     "Ledger Account invalid or not visible to the Finance Module! Set it up in the Chart of "
     "Accounts register!"},
    {"Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de "
     "Notas de Entrada, é necessário ajustar a Distribuição Financeira da Nota!",
     "¡Operación no permitida! ¡Para ajustar la Distribución Financiera de Títulos originados en "
     "Facturas de Entrada, es necesario ajustar la Distribución Financiera de la Factura!",
     "Operation not allowed! To adjust the Financial Apportionment of Titles from Incoming "
     "Invoices, adjust the Invoice's Financial Apportionment!"},
    {"Tabela de rateio inválida: \"{}\"", "Tabla de prorrateo no válida: \"{}\"",
     "Invalid apportionment table: \"{}\""},
    {"ATENÇÃO: É necessário selecionar o(s) Título(s) !",
     "ATENCIÓN: ¡Es necesario seleccionar el/los Título(s)!", "ATTENTION: Select the Title(s)!"},
    {"Não existe pagamento para o título {}!", "¡No existe pago para el título {}!",
     "There is no payment for title {}!"},
    {"Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. "
     "Por favor, verifique!",
     "Se informó un Descuento para este Título pero no la Fecha Límite del Descuento. ¡Por favor, "
     "verifique!",
     "A Discount was entered for this Title but not the Discount Deadline. Please check!"},
    {"O registro de auditoria não pôde ser gravado: {}",
     "El registro de auditoría no pudo grabarse: {}", "The audit record could not be written: {}"},
    {"Data de Emissão não permitida!", "¡Fecha de Emisión no permitida!",
     "Issue Date not allowed!"},
    {"Informe uma data entre {} e {}", "Informe una fecha entre {} y {}",
     "Enter a date between {} and {}"},
    {"Fornecedor inexistente ou inativo!", "¡Proveedor inexistente o inactivo!",
     "Supplier does not exist or is inactive!"},
    {"Espécie de título inexistente: \"{}\"! Por favor, verifique!",
     "Especie de título inexistente: \"{}\"! ¡Por favor, verifique!",
     "Title kind does not exist: \"{}\"! Please check!"},
    {"O documento \"{}\" não é um número de matrícula!",
     "¡El documento \"{}\" no es un número de matrícula!",
     "The document \"{}\" is not a registration number!"},
    {"A matrícula informada não pertence a mesma empresa do título!",
     "¡La matrícula informada no pertenece a la misma empresa del título!",
     "The registration entered does not belong to the title's company!"},
    {"Data vencimento maior que {} dias!", "¡Fecha de vencimiento mayor que {} días!",
     "Due date more than {} days away!"},
    {"ATENÇÃO: Este fornecedor está inativo !", "ATENCIÓN: ¡Este proveedor está inactivo!",
     "ATTENTION: This supplier is inactive!"},
    {"É necessário informar o contrato !", "¡Es necesario informar el contrato!",
     "The contract must be entered!"},
    {"Empresa não permitida para este usuário!", "¡Empresa no permitida para este usuario!",
     "Company not allowed for this user!"},
    {"Local de Cobrança não permitido para este usuário!",
     "¡Lugar de Cobro no permitido para este usuario!",
     "Collection Place not allowed for this user!"},
    {"Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o "
     "processo de aprovação!",
     "¡Atención! ¡El Beneficiario no puede modificarse con el Título Aprobado; si es necesario, "
     "deshaga el proceso de aprobación!",
     "Attention! The Payee cannot be changed on an Approved Title; if needed, undo the "
     "approval!"},
    {"Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, "
     "Adiantamentos e Conversão por suas respectivas Telas!",
     "¡Atención! ¡Los Títulos originados en Facturas de Entrada, Contratos, Anticipos y "
     "Conversión solo pueden borrarse en sus respectivas Pantallas!",
     "Attention! Titles from Incoming Invoices, Contracts, Advances and Conversion can only be "
     "deleted in their own Windows!"},
    {"Atenção! Não é permitido excluir um título já aprovado!",
     "¡Atención! ¡No se permite borrar un título ya aprobado!",
     "Attention! An approved title cannot be deleted!"},
    {"Atenção! Não é permitido excluir um título já vistado!",
     "¡Atención! ¡No se permite borrar un título ya visado!",
     "Attention! A title already endorsed cannot be deleted!"},
    {"Atenção! Não é permitido excluir um título reprovado!",
     "¡Atención! ¡No se permite borrar un título rechazado!",
     "Attention! A rejected title cannot be deleted!"},

    // payment modalities, bar codes and PIX keys
    {"Código de Pagamento não localizado!", "¡Código de Pago no encontrado!",
     "Payment Code not found!"},
    {"Banco do Fornecedor não Localizado! Por favor, verifique!",
     "¡Banco del Proveedor no Encontrado! ¡Por favor, verifique!",
     "Supplier's Bank not Found! Please check!"},
    {"Banco do fornecedor não localizado! Por favor, verifique.",
     "¡Banco del proveedor no encontrado! Por favor, verifique.",
     "Supplier's bank not found! Please check."},
    {"Banco não encontrado. Verifique!", "Banco no encontrado. ¡Verifique!",
     "Bank not found. Check!"},
    {"Atenção! Usuário sem permissão para atualizar o cadastro do fornecedor!",
     "¡Atención! ¡Usuario sin permiso para actualizar el registro del proveedor!",
     "Attention! The user is not allowed to update the supplier's register!"},
    {"Confirma a atualização dos dados referente", "¿Confirma la actualización de los datos de",
     "Update the data of the"},
    {"a banco, agência e conta-corrente no cadastro do fornecedor?",
     "banco, agencia y cuenta corriente en el registro del proveedor?",
     "bank, branch and current account in the supplier's register?"},
    {"Não foi possível atualizar os dados no cad. do fornecedor! ({})",
     "¡No fue posible actualizar los datos en el registro del proveedor! ({})",
     "The supplier's register could not be updated! ({})"},
    {"Erro ao atualizar os dados do fornecedor. ({})",
     "Error al actualizar los datos del proveedor. ({})",
     "Error updating the supplier's data. ({})"},
    {"Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"",
     "Atención: Solo se permite PIX para Forma de Lanzamiento = \"Transferências via PIX\"",
     "Attention: PIX is only allowed for Entry Form = \"Transferências via PIX\""},
    {"Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não "
     "permite o envio.",
     "¡Atención! El Título tiene la observación Pago Electrónico y la Modalidad seleccionada no "
     "permite el envío.",
     "Attention! The Title carries the Electronic Payment note and the selected Modality does "
     "not allow sending it."},
    {"Informe o Banco da Modalidade para Ler o Codbar!",
     "¡Informe el Banco de la Modalidad para Leer el Codbar!",
     "Enter the Modality's Bank to Read the bar code!"},
    {"Problemas ao abrir conexão com o leitor de CodBar!",
     "¡Problemas al abrir la conexión con el lector de CodBar!",
     "Problems opening the connection to the bar-code reader!"},
    {"Verifique as suas configurações no cadastro de parâmetros ou no botão \"Leitor\" desta "
     "Tela!",
     "¡Verifique su configuración en el registro de parámetros o en el botón \"Leitor\" de esta "
     "Pantalla!",
     "Check your settings in the parameters register or with the \"Leitor\" button of this "
     "Window!"},
    {"Informe o banco do fornecedor/pagamento para continuar!",
     "¡Informe el banco del proveedor/pago para continuar!",
     "Enter the supplier's/payment's bank to go on!"},
    {"É necessário que o fornecedor, possua uma conta no Banco Santander para efetuar o "
     "pagamento!!",
     "¡Es necesario que el proveedor tenga una cuenta en el Banco Santander para efectuar el "
     "pago!",
     "The supplier must have an account at Banco Santander for the payment!"},
    {"Atenção !", "¡Atención!", "Attention!"},
    {"O valor a pagar não pode ser maior que o valor do título!",
     "¡El valor a pagar no puede ser mayor que el valor del título!",
     "The amount to pay cannot be greater than the title's amount!"},
    {"Atenção! O valor aberto do título é diferente do valor contido na linha digitável do "
     "Boleto. Verifique!",
     "¡Atención! El valor abierto del título es diferente del valor de la línea digitable del "
     "Boleto. ¡Verifique!",
     "Attention! The title's open amount differs from the amount in the Boleto's typeable line. "
     "Check!"},
    {"Esta modalidade está no(a) {} e pode ser consultada, mas não alterada.",
     "Esta modalidad está en el/la {} y puede consultarse, pero no modificarse.",
     "This modality is in the {} and can be viewed, but not changed."},
    {"Esta modalidade está no(a) {} e não pode ser excluída.",
     "Esta modalidad está en el/la {} y no puede borrarse.",
     "This modality is in the {} and cannot be deleted."},
    {"CNPJ do Favorecido inválido !", "¡CNPJ del Beneficiario no válido!", "Invalid payee CNPJ!"},
    {"CPF do Favorecido inválido !", "¡CPF del Beneficiario no válido!", "Invalid payee CPF!"},
    {"O tipo de chave está marcado, necessário informar a chave pix.",
     "El tipo de clave está marcado, es necesario informar la clave pix.",
     "The key type is chosen; the PIX key must be entered."},
    {"O padrão do Tipo Chave E-mail está incorreto",
     "El formato del Tipo Clave E-mail es incorrecto", "The form of the E-mail Key Type is wrong"},
    {"Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!",
     "¡El Tipo Clave CPF/CNPJ debe tener 11 o 14 caracteres!",
     "The CPF/CNPJ Key Type must have 11 or 14 characters!"},
    {"Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.",
     "¡Atención! Es obligatorio completar el código de barras. Por favor verifique.",
     "Attention! The bar code must be filled in. Please check."},
    {"Atenção! É obrigatório o preenchimento da {} Por favor verique.",
     "¡Atención! Es obligatorio completar la {} Por favor verifique.",
     "Attention! The {} must be filled in. Please check."},
    {"Atenção! A Conta Corrente informada({}) possui caracteres especiais. Verifique o cadastro "
     "de Entidades!",
     "¡Atención! La Cuenta Corriente informada({}) tiene caracteres especiales. ¡Verifique el "
     "registro de Entidades!",
     "Attention! The Current Account entered({}) has special characters. Check the Entities "
     "register!"},
    {"É necessário informar o Banco!", "¡Es necesario informar el Banco!",
     "The Bank must be entered!"},
    {"Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco",
     "¡Atención! Esta modalidad de pago solo se permite entre cuentas del mismo banco",
     "Attention! This payment modality is only allowed between accounts of the same bank"},
    {"Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes",
     "¡Atención! Esta modalidad de pago solo se permite entre cuentas de bancos diferentes",
     "Attention! This payment modality is only allowed between accounts of different banks"},
    {"Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.",
     "¡Atención! Esta modalidad de pago solo se permite entre cuentas del banco 409-Unibanco.",
     "Attention! This payment modality is only allowed between accounts of bank 409-Unibanco."},
    {"CPF da Chave Pix inválido!", "¡CPF de la Clave Pix no válido!", "Invalid PIX key CPF!"},
    {"CNPJ da Chave Pix inválido!", "¡CNPJ de la Clave Pix no válido!", "Invalid PIX key CNPJ!"},
    {"Atenção! Quantidade de dígitos do Código de Barra Incorreta!",
     "¡Atención! ¡Cantidad de dígitos del Código de Barras Incorrecta!",
     "Attention! Wrong number of digits in the Bar Code!"},
    {"Atenção! Quantidade de dígitos da Linha Digitável Incorreta!",
     "¡Atención! ¡Cantidad de dígitos de la Línea Digitable Incorrecta!",
     "Attention! Wrong number of digits in the Typeable Line!"},
    {"Atenção! O Código de Barra deve conter somente dígitos!",
     "¡Atención! ¡El Código de Barras debe contener solo dígitos!",
     "Attention! The Bar Code must hold digits only!"},
    {"Atenção! Linha Digitável Incorreta!", "¡Atención! ¡Línea Digitable Incorrecta!",
     "Attention! Wrong Typeable Line!"},
    {"Dac´s da Linha Digitável não conferem!",
     "¡Los dígitos verificadores de la Línea Digitable no coinciden!",
     "The check digits of the Typeable Line do not match!"},
    {"Atenção! Código de Barra Incorreto!", "¡Atención! ¡Código de Barras Incorrecto!",
     "Attention! Wrong Bar Code!"},
    {"Dígito verificador do Código de Barras não confere!",
     "¡El dígito verificador del Código de Barras no coincide!",
     "The Bar Code's check digit does not match!"},
    {"Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse "
     "banco!",
     "¡Atención! ¡La cantidad de dígitos del Código de Barras no alcanza para la configuración de "
     "este banco!",
     "Attention! The Bar Code has too few digits for this bank's set-up!"},
    {"Existem campos parametrizados que vão até a posição {} e o código de barras informado "
     "possui apenas {} posições.",
     "Existen campos configurados que llegan hasta la posición {} y el código de barras informado "
     "tiene solo {} posiciones.",
     "Set-up fields reach position {} and the bar code entered has only {} positions."},
    {"Atenção! O trecho \"{}\" do Código de Barra não é um número válido para o campo {}!",
     "¡Atención! ¡El tramo \"{}\" del Código de Barras no es un número válido para el campo {}!",
     "Attention! The part \"{}\" of the Bar Code is not a valid number for the field {}!"},
    {"Atenção! Dígito Verificador não confere!", "¡Atención! ¡El Dígito Verificador no coincide!",
     "Attention! The Check Digit does not match!"},
    {"Atenção! Dígito Verificardo não confere!", "¡Atención! ¡El Dígito Verificador no coincide!",
     "Attention! The Check Digit does not match!"},
    {"Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.",
     "¡Atención! El Bloque de la Línea digitable debe contener 12 dígitos. Por favor verifique.",
     "Attention! The Typeable Line's Block must hold 12 digits. Please check."},
    {"Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
     "verifique.",
     "¡Atención! El Bloque 1 debe completarse antes de los demás bloques. Por favor verifique.",
     "Attention! Block 1 must be filled in before the other blocks. Please check."},

    // occurrences of a payable title
    {"Operação não permitida! Usuário: \"{}\", não tem permissão na oocorrencia a pagar: \"{}\". "
     " Por favor, verifique!",
     "¡Operación no permitida! Usuario: \"{}\", no tiene permiso en la ocurrencia a pagar: "
     "\"{}\".  ¡Por favor, verifique!",
     "Operation not allowed! User \"{}\" has no right on the payable occurrence \"{}\".  Please "
     "check!"},
    {"Operação não permitida! Usuário: \"{}\", não tem permissão na Ocorrência à pagar.  Por "
     "favor, verifique!",
     "¡Operación no permitida! Usuario: \"{}\", no tiene permiso en la Ocurrencia a pagar.  ¡Por "
     "favor, verifique!",
     "Operation not allowed! User \"{}\" has no right on the Payable Occurrence.  Please check!"},
    {"Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento "
     "em dias Fixo. Por favor verifique.",
     "Operación no Permitida. La Ocurrencia se generó automáticamente según la Regla de "
     "Vencimiento en días Fijos. Por favor verifique.",
     "Operation not Allowed. The Occurrence was made automatically by the Fixed-day Due Rule. "
     "Please check."},
    {"Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo "
     "devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser "
     "a primeira a ser excluída.",
     "¡Borrado No Permitido! Las instrucciones configuradas para actualizar datos del título deben "
     "borrarse según su orden de creación: la última creada debe ser la primera en borrarse.",
     "Deletion Not Allowed! Instructions set to update the title's data must be deleted in the "
     "order they were made: the last one made must be the first one deleted."},

    // cheque settings refused before a job opens
    {"Configuração do cheque inválida: \"{}\" do banco não pode ser {}.",
     "Configuración del cheque no válida: \"{}\" del banco no puede ser {}.",
     "Invalid cheque set-up: the bank's \"{}\" cannot be {}."},
    {"Configuração do cheque inválida: a posição \"{}\" (linha {}, coluna {}) fica fora do cheque "
     "de {} linhas e {} colunas.",
     "Configuración del cheque no válida: la posición \"{}\" (línea {}, columna {}) queda fuera "
     "del cheque de {} líneas y {} columnas.",
     "Invalid cheque set-up: the position \"{}\" (line {}, column {}) lies off the cheque of {} "
     "lines and {} columns."},
    {"O cheque {} não pode ser impresso: {}.", "El cheque {} no puede imprimirse: {}.",
     "Cheque {} cannot be printed: {}."},
    {"O cheque {} paga títulos demais para o verso: {} caracteres, e o verso leva {}.",
     "El cheque {} paga demasiados títulos para el reverso: {} caracteres, y el reverso lleva {}.",
     "Cheque {} pays too many titles for its back: {} characters, and the back holds {}."},

    // remittance run messages
    {"Atenção: Envio do arquivo cancelado! Devido as inconsistência o arquivo não foi gerado",
     "Atención: ¡Envío del archivo cancelado! Debido a las inconsistencias el archivo no se generó",
     "Attention: Sending the file cancelled! Because of the inconsistencies the file was not "
     "written"},
    {"O arquivo {} já existe no diretório! Por favor, digite outro nome!",
     "¡El archivo {} ya existe en el directorio! ¡Por favor, digite otro nombre!",
     "The file {} already exists in the folder! Please type another name!"},
    {"O nome {} já é o de outro pagamento enviado! Por favor, digite outro nome!",
     "¡El nombre {} ya es el de otro pago enviado! ¡Por favor, digite otro nombre!",
     "The name {} is already another sent payment's! Please type another name!"},
    {"O arquivo {} não fica na pasta de remessa {}! Por favor, digite outro nome!",
     "¡El archivo {} no queda en la carpeta de remesa {}! ¡Por favor, digite otro nombre!",
     "The file {} is not in the remittance folder {}! Please type another name!"},
};

}  // namespace

// Hands both tables to the dispatcher it is given and changes nothing else. Nothing here remembers
// which dispatchers were served, so a second call passes the same tables again; once per
// dispatcher is enough. A new message needs its three texts in the order Portuguese, Spanish,
// English, with as many "{}" in each. For example, "O prazo de vencimento deve ser maior que {}
// dias!" with the value 30 corresponds to "The due term must be longer than 30 days!" in English.
void addLibraryTexts(TsiLangDispatcher& dispatcher) {
    // The placeholders have no numbers, so a translation must bring the values in the order of the
    // Portuguese: in the cheque position message they are position, line, column, lines, columns
    // in all three languages. A message shown over two lines has one entry per line, and its
    // translated halves must still join: "Update the data of the" is followed by "bank, branch and
    // current account in the supplier's register?". Some texts fit two patterns: one ending in ";
    // não impressos: 1002." also fits "{} Cheques impressos: {}.", and the fuller pattern stands
    // first.
    dispatcher.AddTexts(kTexts);
    // A separate table, declared in core/failure_texts.h and fetched only when this line runs. A
    // message belonging to that table is edited there, not in kTexts. Both calls are needed:
    // without this one the dispatcher would receive only the messages listed above.
    dispatcher.AddTexts(failureTexts());
}

}  // namespace zv
