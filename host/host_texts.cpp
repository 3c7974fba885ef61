/*
 * Gives the host's messages in Portuguese, Spanish or English, with the Portuguese wording itself
 * as the key of each lookup. The table and the library's texts go into one dispatcher, built the
 * first time something needs it, and setHostLanguage records the chosen language both there and in
 * a plain number. Text is then translated in two ways: hostText does one message at once, while
 * TranslatedOutput takes over a stream's buffer, gathers what is written into lines and sends them
 * through translatedLine. userMessage picks the words for an exception. Set the language before
 * writing, since lines already passed on keep the language they had.
 */
#include "host/host_texts.h"

#include <optional>
#include <ostream>
#include <streambuf>
#include <vector>

#include "core/failure_texts.h"
#include "core/library_texts.h"
#include "host/job.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/translation.h"

namespace zv::host {

namespace {

// The host's texts: Portuguese as the program writes it, then Spanish and English. A text is a
// whole line or message, or a part that a "{}" of another text stands for; "{}" stands for any
// text (a name, a number, a message), which keeps its place. Add a line for every new text.
constexpr TranslatedText kTexts[] = {
    // ---- usage
    {"uso: zorvafin-host [opções] <comando> [argumentos]",
     "uso: zorvafin-host [opciones] <comando> [argumentos]",
     "usage: zorvafin-host [options] <command> [arguments]"},
    {"opções:", "opciones:", "options:"},
    {"--db ARQUIVO", "--db ARCHIVO", "--db FILE"},
    {"--lib ARQUIVO", "--lib ARCHIVO", "--lib FILE"},
    {"--answers ARQUIVO", "--answers ARCHIVO", "--answers FILE"},
    {"--out PASTA", "--out CARPETA", "--out FOLDER"},
    {"--user NOME", "--user NOMBRE", "--user NAME"},
    {"mostra a versão do programa", "muestra la versión del programa",
     "shows the program's version"},
    {"para ver o uso: zorvafin-host --help", "para ver el uso: zorvafin-host --help",
     "to see the usage: zorvafin-host --help"},
    {"comandos:", "comandos:", "commands:"},
    {"banco de dados embutido (padrão: zorvafin.db)",
     "base de datos embebida (predeterminada: zorvafin.db)",
     "embedded database (default: zorvafin.db)"},
    {"a biblioteca (padrão: libzorvafin.so ao lado do programa)",
     "la biblioteca (predeterminada: libzorvafin.so junto al programa)",
     "the library (default: libzorvafin.so beside the program)"},
    {"respostas aos diálogos, uma por linha", "respuestas a los diálogos, una por línea",
     "answers to the dialogs, one a line"},
    {"onde as visualizações e os relatórios são salvos em PDF (padrão: .); o arquivo de remessa "
     "vai para a pasta de remessa da conta pagadora",
     "donde se guardan en PDF las vistas previas y los informes (predeterminado: .); el archivo de "
     "remesa va a la carpeta de remesas de la cuenta pagadora",
     "where previews and reports are saved as PDF (default: .); the remittance file goes to the "
     "remittance folder of the paying account"},
    {"idioma da sessão: 1 português, 2 espanhol, 3 inglês",
     "idioma de la sesión: 1 portugués, 2 español, 3 inglés",
     "language of the session: 1 Portuguese, 2 Spanish, 3 English"},
    {"empresa padrão da sessão (padrão: 1)",
     "empresa predeterminada de la sesión (predeterminada: 1)",
     "default company of the session (default: 1)"},
    {"usuário da sessão (padrão: ZORVA)", "usuario de la sesión (predeterminado: ZORVA)",
     "user of the session (default: ZORVA)"},
    {"saída: 0 feito, 1 cancelado pelo usuário, 2 erro, 3 parado por inconsistências",
     "salida: 0 hecho, 1 cancelado por el usuario, 2 error, 3 detenido por inconsistencias",
     "exit: 0 done, 1 cancelled by the user, 2 error, 3 stopped by inconsistencies"},
    {"roda o comando principal com os dados de demonstração",
     "ejecuta el comando principal con los datos de demostración",
     "runs the main command with the demonstration data"},
    {"uso: zorvafin-host {}", "uso: zorvafin-host {}", "usage: zorvafin-host {}"},
    // the commands' summaries
    {"gera o arquivo de remessa de pagamento eletrônico de um lote aprovado, na pasta de remessa "
     "da conta pagadora",
     "genera el archivo de remesa de pago electrónico de un lote aprobado, en la carpeta de "
     "remesas de la cuenta pagadora",
     "writes the electronic payment remittance file of an approved batch, in the remittance "
     "folder of the paying account"},
    {"lista os lotes de pagamento eletrônico (número, data, banco, leiaute, itens, total, "
     "situação)",
     "lista los lotes de pago electrónico (número, fecha, banco, diseño, ítems, total, estado)",
     "lists the electronic payment batches (number, date, bank, layout, items, total, state)"},
    {"entrega a conexão à biblioteca (DBSync), confere o que ela adotou e a libera",
     "entrega la conexión a la biblioteca (DBSync), verifica lo que adoptó y la libera",
     "hands the connection to the library (DBSync), checks what it adopted and releases it"},
    {"cria o banco de dados embutido com os dados de demonstração",
     "crea la base de datos embebida con los datos de demostración",
     "creates the embedded database with the demonstration data"},
    {"lista o que a carga da biblioteca registrou no SOAP",
     "lista lo que la carga de la biblioteca registró en SOAP",
     "lists what the library's load registered with SOAP"},
    {"lê um arquivo retorno de pagamento eletrônico e mostra as linhas para baixa",
     "lee un archivo de retorno de pago electrónico y muestra las líneas para la baja",
     "reads an electronic payment return file and shows the lines to settle"},
    {"abre a lista de títulos a pagar; com a chave, abre esse título para alteração",
     "abre la lista de títulos por pagar; con la clave, abre ese título para modificarlo",
     "opens the list of payable titles; with the key, opens that title for change"},
    {"abre a janela de impressão de cheques (modal, com a conferência do relógio)",
     "abre la ventana de impresión de cheques (modal, con la verificación del reloj)",
     "opens the cheque printing window (modal, with the clock check)"},
    {"imprime os boletos das notas de saída no formulário do banco",
     "imprime los boletos de las facturas de salida en el formulario del banco",
     "prints the boletos of the outgoing invoices on the bank's form"},
    {"imprime as duplicatas das notas (graulmon) ou dos títulos (fernolda)",
     "imprime las duplicatas de las facturas (graulmon) o de los títulos (fernolda)",
     "prints the duplicatas of the invoices (graulmon) or of the titles (fernolda)"},
    {"gera a remessa de cobrança dos títulos de demonstração ou lê um retorno de cobrança e "
     "mostra o relatório",
     "genera la remesa de cobranza de los títulos de demostración o lee un retorno de cobranza y "
     "muestra el informe",
     "writes the collection remittance of the demonstration titles or reads a collection return "
     "and shows the report"},
    {"cria, reaproveita ou consulta a cobrança PIX de um título no PSP das configurações",
     "crea, reutiliza o consulta el cobro PIX de un título en el PSP de la configuración",
     "creates, reuses or queries the PIX charge of a title at the PSP of the settings"},
    {"boleto de um título de demonstração (001, 021, 104, 237, 341, 341-pix, 399, 399-sr, 748) em "
     "PDF, visualizado ou impresso",
     "boleto de un título de demostración (001, 021, 104, 237, 341, 341-pix, 399, 399-sr, 748) en "
     "PDF, en vista previa o impreso",
     "boleto of a demonstration title (001, 021, 104, 237, 341, 341-pix, 399, 399-sr, 748) as PDF, "
     "previewed or printed"},

    // ---- the command line
    {"remessa precisa do leiaute e do pagamento", "remesa necesita el diseño y el pago",
     "remessa needs the layout and the payment"},
    {"leiaute desconhecido: {}", "diseño desconocido: {}", "unknown layout: {}"},
    {"leiaute desconhecido: {}; os leiautes conhecidos são:",
     "diseño desconocido: {}; los diseños conocidos son:",
     "unknown layout: {}; the known layouts are:"},
    {"leiaute {} não existe nesta biblioteca; os leiautes conhecidos são:",
     "el diseño {} no existe en esta biblioteca; los diseños conocidos son:",
     "layout {} does not exist in this library; the known layouts are:"},
    {"o leiaute {} ({}) não serve à conta pagadora do pagamento {}, que é do banco {}; escolha o "
     "leiaute do banco da conta",
     "el diseño {} ({}) no sirve a la cuenta pagadora del pago {}, que es del banco {}; elija el "
     "diseño del banco de la cuenta",
     "layout {} ({}) does not fit the paying account of payment {}, which is of bank {}; choose "
     "the layout of the account's bank"},
    {"o leiaute {} ({}) não serve à conta pagadora do pagamento {}, que é do banco {}, leiaute {}; "
     "escolha o leiaute do banco da conta",
     "el diseño {} ({}) no sirve a la cuenta pagadora del pago {}, que es del banco {}, diseño {}; "
     "elija el diseño del banco de la cuenta",
     "layout {} ({}) does not fit the paying account of payment {}, which is of bank {}, layout "
     "{}; "
     "choose the layout of the account's bank"},
    // the commands' usage
    {"boleto <título-demo> [--pdf ARQUIVO | --preview | --print] (PDF em --out)",
     "boleto <título-demo> [--pdf ARCHIVO | --preview | --print] (PDF en --out)",
     "boleto <demo-title> [--pdf FILE | --preview | --print] (PDF in --out)"},
    {"boleto <título-demo> [--pdf ARQUIVO | --preview | --print]",
     "boleto <título-demo> [--pdf ARCHIVO | --preview | --print]",
     "boleto <demo-title> [--pdf FILE | --preview | --print]"},
    {"boleto-nf <ovestra|banco_do_brasil|bradesco|credinosp|real> <primeiro-numero> <titulo>...",
     "boleto-nf <ovestra|banco_do_brasil|bradesco|credinosp|real> <primer-numero> <titulo>...",
     "boleto-nf <ovestra|banco_do_brasil|bradesco|credinosp|real> <first-number> <title>..."},
    {"cobranca remessa <arquivo> [341|653|104] [cnab400|cnab240] | cobranca retorno <arquivo>",
     "cobranca remessa <archivo> [341|653|104] [cnab400|cnab240] | cobranca retorno <archivo>",
     "cobranca remessa <file> [341|653|104] [cnab400|cnab240] | cobranca retorno <file>"},
    {"duplicata graulmon|fernolda <chave>...", "duplicata graulmon|fernolda <clave>...",
     "duplicata graulmon|fernolda <key>..."},
    {"pix <cobv|cob|loc|consulta-loc|consulta-cob> campo=valor ...   (campos: psp=<seção das "
     "configurações> chave nome cidade uf cep ambiente banco valor vencimento dias comprador "
     "documento expiracao txid idloc location)",
     "pix <cobv|cob|loc|consulta-loc|consulta-cob> campo=valor ...   (campos: psp=<sección de la "
     "configuración> chave nome cidade uf cep ambiente banco valor vencimento dias comprador "
     "documento expiracao txid idloc location)",
     "pix <cobv|cob|loc|consulta-loc|consulta-cob> field=value ...   (fields: psp=<section of the "
     "settings> chave nome cidade uf cep ambiente banco valor vencimento dias comprador documento "
     "expiracao txid idloc location)"},
    {"remessa <leiaute> <pagamento>   (leiaute: bradescocnab240, itau, brasil, real, santander, "
     "cnab240, bradesco, bradesco_v2, safra, citibank, hsbc, unibanco; um leiaute desconhecido "
     "lista os conhecidos)",
     "remessa <diseño> <pago>   (diseño: bradescocnab240, itau, brasil, real, santander, cnab240, "
     "bradesco, bradesco_v2, safra, citibank, hsbc, unibanco; un diseño desconocido lista los "
     "conocidos)",
     "remessa <layout> <payment>   (layout: bradescocnab240, itau, brasil, real, santander, "
     "cnab240, bradesco, bradesco_v2, safra, citibank, hsbc, unibanco; an unknown layout lists "
     "the known ones)"},
    {"retorno <leiaute> <arquivo>   (leiaute: cnab240, brasil, bradescocnab240, itau, santander, "
     "hsbc, real, bradesco, unibanco, safra)",
     "retorno <diseño> <archivo>   (diseño: cnab240, brasil, bradescocnab240, itau, santander, "
     "hsbc, real, bradesco, unibanco, safra)",
     "retorno <layout> <file>   (layout: cnab240, brasil, bradescocnab240, itau, santander, hsbc, "
     "real, bradesco, unibanco, safra)"},
    {"titulo [<chave>]", "titulo [<clave>]", "titulo [<key>]"},
    {"número de pagamento inválido: {}", "número de pago no válido: {}",
     "invalid payment number: {}"},
    {"Pagamento eletrônico {} não encontrado ou já enviado.",
     "Pago electrónico {} no encontrado o ya enviado.",
     "Electronic payment {} not found or already sent."},
    {"Há outra remessa em andamento neste banco de dados: espere ela terminar e gere esta de "
     "novo. Nada foi alterado.",
     "Hay otra remesa en curso en esta base de datos: espere que termine y genere esta de nuevo. "
     "Nada fue modificado.",
     "Another remittance is running on this database: wait for it to finish and write this one "
     "again. Nothing was changed."},
    {"retorno precisa do leiaute e do arquivo", "retorno necesita el diseño y el archivo",
     "retorno needs the layout and the file"},
    {"leiaute inválido: {}", "diseño no válido: {}", "invalid layout: {}"},
    {"Arquivo {} não encontrado.", "Archivo {} no encontrado.", "File {} not found."},
    {"formulário desconhecido: {}", "formulario desconocido: {}", "unknown form: {}"},
    {"chave de título inválida: {}", "clave de título no válida: {}", "invalid title key: {}"},
    {"não há título a pagar de chave {}", "no hay título por pagar de clave {}",
     "there is no payable title with key {}"},
    {"a janela não tem tela para os passos da chave",
     "la ventana no tiene pantalla para los pasos "
     "de la clave",
     "the window has no screen for the key's steps"},
    {"operação PIX desconhecida: {}", "operación PIX desconocida: {}", "unknown PIX operation: {}"},
    {"campo desconhecido ou sem valor: {}", "campo desconocido o sin valor: {}",
     "unknown field or field without a value: {}"},
    {"valor inválido (use 1234,56 ou 1234.56, sem separador de milhar): {}",
     "valor no válido (use 1234,56 o 1234.56, sin separador de miles): {}",
     "invalid amount (use 1234,56 or 1234.56, without a thousands separator): {}"},
    {"banco {} não tem PSP PIX; o PIX é feito pelo banco 341",
     "el banco {} no tiene PSP PIX; el PIX se hace por el banco 341",
     "bank {} has no PIX PSP; PIX goes through bank 341"},
    {"{} precisa de idloc=<id da location> (o txid sozinho não basta: a cobrança é lida pela sua "
     "location)",
     "{} necesita idloc=<id de la location> (el txid solo no basta: el cobro se lee por su "
     "location)",
     "{} needs idloc=<location id> (the txid alone is not enough: the charge is read through its "
     "location)"},
    {"idloc não é o número de uma location: {}", "idloc no es el número de una location: {}",
     "idloc is not the number of a location: {}"},
    {"vencimento inválido (use dd/mm/aaaa): {}", "vencimiento no válido (use dd/mm/aaaa): {}",
     "invalid due date (use dd/mm/yyyy): {}"},
    {"cobranca remessa precisa do arquivo (banco e leiaute opcionais)",
     "cobranca remessa necesita el archivo (banco y diseño opcionales)",
     "cobranca remessa needs the file (bank and layout optional)"},
    {"cobranca retorno precisa do arquivo", "cobranca retorno necesita el archivo",
     "cobranca retorno needs the file"},
    {"cobranca: use remessa ou retorno", "cobranca: use remessa o retorno",
     "cobranca: use remessa or retorno"},
    {"opção inválida: {}", "opción no válida: {}", "invalid option: {}"},
    {"use só uma de --pdf, --preview e --print", "use solo una de --pdf, --preview y --print",
     "use only one of --pdf, --preview and --print"},
    {"o título de demonstração vem antes das opções: {}",
     "el título de demostración va antes de las opciones: {}",
     "the demonstration title comes before the options: {}"},
    {"arquivo de respostas não pode ser lido: {}", "el archivo de respuestas no puede leerse: {}",
     "the answers file cannot be read: {}"},
    {"não foi possível gravar {}", "no fue posible grabar {}", "could not write {}"},
    {"mantido: {}", "mantenido: {}", "kept: {}"},
    {"criado: {}", "creado: {}", "created: {}"},
    {"falta o valor de {}", "falta el valor de {}", "missing the value of {}"},
    {"{} espera um número: {}", "{} espera un número: {}", "{} expects a number: {}"},
    {"opção desconhecida: {}", "opción desconocida: {}", "unknown option: {}"},
    {"comando desconhecido: {}", "comando desconocido: {}", "unknown command: {}"},
    {"{} não tem argumentos", "{} no tiene argumentos", "{} takes no arguments"},
    {"número de argumentos errado", "número de argumentos incorrecto", "wrong number of arguments"},
    {"nenhum comando de demonstração", "ningún comando de demostración",
     "no demonstration command"},
    {"idioma desconhecido: {}; os idiomas são {}", "idioma desconocido: {}; los idiomas son {}",
     "unknown language: {}; the languages are {}"},
    {"1 (português), 2 (espanhol) ou 3 (inglês)", "1 (portugués), 2 (español) o 3 (inglés)",
     "1 (Portuguese), 2 (Spanish) or 3 (English)"},

    // ---- how a job ended
    {"zorvafin-host: {}", "zorvafin-host: {}", "zorvafin-host: {}"},
    {"zorvafin-host {}: {}", "zorvafin-host {}: {}", "zorvafin-host {}: {}"},
    {"{}: cancelado", "{}: cancelado", "{}: cancelled"},
    {"cancelado", "cancelado", "cancelled"},
    {"erro: {}", "error: {}", "error: {}"},
    {"interface | operações | métodos | parâmetros | namespace",
     "interfaz | operaciones | métodos | parámetros | espacio de nombres",
     "interface | operations | methods | parameters | namespace"},
    {"não usar com credenciais: vão na URL", "no usar con credenciales: van en la URL",
     "not for use with credentials: they go in the URL"},
    {"classes | enumerações | arrays | tipos de texto | nomes de item",
     "clases | enumeraciones | arrays | tipos de texto | nombres de ítem",
     "classes | enumerations | arrays | text types | item names"},
    {"não registrado; falta a configuração", "no registrado; falta la configuración",
     "not registered; missing setting"},
    {"erro", "error", "error"},
    {"erro em LibExit: {}", "error en LibExit: {}", "error in LibExit: {}"},
    {"parado por inconsistências; nenhum arquivo foi gravado",
     "detenido por inconsistencias; no se grabó ningún archivo",
     "stopped by inconsistencies; no file was written"},
    {"parado por inconsistências; nenhum arquivo foi gravado ({})",
     "detenido por inconsistencias; no se grabó ningún archivo ({})",
     "stopped by inconsistencies; no file was written ({})"},

    // ---- the session
    {"banco de dados {} não existe; crie-o com: zorvafin-host init",
     "la base de datos {} no existe; créela con: zorvafin-host init",
     "database {} does not exist; create it with: zorvafin-host init"},
    {"o arquivo {} não é um banco de dados do zorvafin: confira --db ou crie um com: zorvafin-host "
     "init ({})",
     "el archivo {} no es una base de datos de zorvafin: revise --db o cree una con: zorvafin-host "
     "init ({})",
     "the file {} is not a zorvafin database: check --db or create one with: zorvafin-host init "
     "({})"},
    {"banco de dados {}: {}", "base de datos {}: {}", "database {}: {}"},
    {"banco de dados não aberto", "base de datos no abierta", "database not open"},
    {"biblioteca não carregada: {}", "biblioteca no cargada: {}", "library not loaded: {}"},
    {"biblioteca não carregada", "biblioteca no cargada", "library not loaded"},
    {"a biblioteca não exporta {}", "la biblioteca no exporta {}",
     "the library does not export {}"},
    {"biblioteca não descarregada: {}", "biblioteca no descargada: {}", "library not unloaded: {}"},
    {"banco de dados criado: {}", "base de datos creada: {}", "database created: {}"},
    {"banco de dados {} já existe; apague-o para criá-lo de novo",
     "la base de datos {} ya existe; bórrela para crearla de nuevo",
     "database {} already exists; delete it to create it again"},

    // ---- what dbsync tells
    {"Data_Base: conexão do host adotada", "Data_Base: conexión del host adoptada",
     "Data_Base: the host's connection adopted"},
    {"Data_Base: NÃO adotada", "Data_Base: NO adoptada", "Data_Base: NOT adopted"},
    {"parâmetros da sessão: {}", "parámetros de la sesión: {}", "session parameters: {}"},
    {"nenhum", "ninguno", "none"},
    {"usuário: {}", "usuario: {}", "user: {}"},
    {"empresa: {}", "empresa: {}", "company: {}"},
    {"idioma: {}", "idioma: {}", "language: {}"},
    {"linhas *BDE* restantes: {}", "filas *BDE* restantes: {}", "*BDE* rows left: {}"},
    {"janelas da biblioteca: {}", "ventanas de la biblioteca: {}", "the library's windows: {}"},
    {"LibExit: Data_Base liberada; janelas restantes: {}",
     "LibExit: Data_Base liberada; ventanas restantes: {}",
     "LibExit: Data_Base released; windows left: {}"},
    {"LibExit: Data_Base ainda existe; janelas restantes: {}",
     "LibExit: Data_Base todavía existe; ventanas restantes: {}",
     "LibExit: Data_Base still exists; windows left: {}"},
    {"dbsync: ok", "dbsync: ok", "dbsync: ok"},
    {"verificação falhou: {}", "la verificación falló: {}", "check failed: {}"},
    {"a biblioteca não tem a conexão Data_Base", "la biblioteca no tiene la conexión Data_Base",
     "the library has no Data_Base connection"},
    {"Data_Base não adotou a conexão do host", "Data_Base no adoptó la conexión del host",
     "Data_Base did not adopt the host's connection"},
    {"o parâmetro LANGUAGE não veio do host", "el parámetro LANGUAGE no vino del host",
     "the LANGUAGE parameter did not come from the host"},
    {"o idioma não é o do host", "el idioma no es el del host", "the language is not the host's"},
    {"o usuário não é o do host", "el usuario no es el del host", "the user is not the host's"},
    {"a empresa não é a do host", "la empresa no es la del host", "the company is not the host's"},
    {"a biblioteca não tem o despachante de idiomas",
     "la biblioteca no tiene el despachador de idiomas",
     "the library has no translation dispatcher"},
    {"as linhas *BDE* não foram apagadas", "las filas *BDE* no fueron borradas",
     "the *BDE* rows were not deleted"},
    {"LibExit não liberou o módulo de dados", "LibExit no liberó el módulo de datos",
     "LibExit did not release the data module"},

    // ---- what other jobs tell
    {"arquivo de remessa", "archivo de remesa", "remittance file"},
    {"arquivo de remessa: {}", "archivo de remesa: {}", "remittance file: {}"},
    {"resumo", "resumen", "summary"},
    {"resumo:", "resumen:", "summary:"},
    {"lotes: {}", "lotes: {}", "batches: {}"},
    {"itens", "ítems", "items"},
    {"itens: {}", "ítems: {}", "items: {}"},
    {"valor total", "importe total", "total amount"},
    {"valor total: {}", "importe total: {}", "total amount: {}"},
    {"registros", "registros", "records"},
    {"registros: {}", "registros: {}", "records: {}"},
    {"arquivo de retorno", "archivo de retorno", "return file"},
    {"arquivo de retorno: {}", "archivo de retorno: {}", "return file: {}"},
    {"linhas lidas", "líneas leídas", "lines read"},
    {"linhas lidas: {}", "líneas leídas: {}", "lines read: {}"},
    {"itens encontrados", "ítems encontrados", "items found"},
    {"itens encontrados: {}", "ítems encontrados: {}", "items found: {}"},
    {"valor dos documentos", "importe de los documentos", "document amount"},
    {"valor dos documentos: {}", "importe de los documentos: {}", "document amount: {}"},
    {"valor pago", "importe pagado", "amount paid"},
    {"valor pago: {}", "importe pagado: {}", "amount paid: {}"},
    {"itens rejeitados", "ítems rechazados", "items rejected"},
    {"itens rejeitados: {}", "ítems rechazados: {}", "items rejected: {}"},
    {"valor rejeitado", "importe rechazado", "amount rejected"},
    {"valor rejeitado: {}", "importe rechazado: {}", "amount rejected: {}"},
    {"itens não encontrados", "ítems no encontrados", "items not found"},
    {"itens não encontrados: {}", "ítems no encontrados: {}", "items not found: {}"},
    {"itens de outro lote ou banco", "ítems de otro lote o banco",
     "items of another batch or bank"},
    {"itens de outro lote ou banco: {}", "ítems de otro lote o banco: {}",
     "items of another batch or bank: {}"},
    {"valor não resolvido", "importe no resuelto", "amount unresolved"},
    {"valor não resolvido: {}", "importe no resuelto: {}", "amount unresolved: {}"},
    {"pagos com valor diferente do item", "pagados con importe distinto del ítem",
     "paid at an amount other than the item's"},
    {"pagos com valor diferente do item: {}", "pagados con importe distinto del ítem: {}",
     "paid at an amount other than the item's: {}"},
    {"pagamentos repetidos", "pagos repetidos", "repeated payments"},
    {"pagamentos repetidos: {}", "pagos repetidos: {}", "repeated payments: {}"},
    {"registros a conferir", "registros a verificar", "records to check"},
    {"registros a conferir:", "registros a verificar:", "records to check:"},
    {"o arquivo não passou na conferência; nenhum arquivo foi gravado e o pagamento não foi "
     "enviado",
     "el archivo no pasó la verificación; no se grabó ningún archivo y el pago no fue enviado",
     "the file failed its check; no file was written and the payment was not sent"},
    {"inconsistências do pagamento", "inconsistencias del pago", "inconsistencies of payment"},
    {"título", "título", "title"},
    {"fornecedor", "proveedor", "supplier"},
    {"número | data | banco | leiaute | itens | total | situação",
     "número | fecha | banco | diseño | ítems | total | estado",
     "number | date | bank | layout | items | total | state"},
    {"nenhum lote de pagamento eletrônico", "ningún lote de pago electrónico",
     "no electronic payment batch"},
    {"aviso: o pagamento foi enviado, mas uma resposta não serviu ao último diálogo",
     "aviso: el pago fue enviado, pero una respuesta no sirvió al último diálogo",
     "warning: the payment was sent, but an answer did not fit the last dialog"},
    {"aviso: uma resposta não serviu ao diálogo das inconsistências ({})",
     "aviso: una respuesta no sirvió al diálogo de las inconsistencias ({})",
     "warning: an answer did not fit the dialog of the inconsistencies ({})"},
    {"remessa interrompida, arquivo pendente {}", "remesa interrumpida, archivo pendiente {}",
     "interrupted remittance, file pending {}"},
    {"aviso: o pagamento foi enviado, mas uma resposta não serviu ao último diálogo ({})",
     "aviso: el pago fue enviado, pero una respuesta no sirvió al último diálogo ({})",
     "warning: the payment was sent, but an answer did not fit the last dialog ({})"},
    {"boleto impresso", "boleto impreso", "boleto printed"},
    {"boleto: {}", "boleto: {}", "boleto: {}"},
    {"boletos impressos", "boletos impresos", "boletos printed"},
    {"boletos impressos: {}", "boletos impresos: {}", "boletos printed: {}"},
    {"duplicatas impressas: {}", "duplicatas impresas: {}", "duplicatas printed: {}"},
    {"duplicatas enviadas à impressão: {}", "duplicatas enviadas a la impresión: {}",
     "duplicatas sent to the printer: {}"},
    {"nada impresso", "nada impreso", "nothing printed"},
    // the states of a batch
    {"enviado", "enviado", "sent"},
    {"enviado ({})", "enviado ({})", "sent ({})"},
    {"a enviar ({})", "por enviar ({})", "to send ({})"},
    {"duplicatas impressas", "duplicatas impresas", "duplicatas printed"},
    {"duplicatas enviadas à impressão", "duplicatas enviadas a la impresión",
     "duplicatas sent to the printer"},
    {"janela fechada: {}", "ventana cerrada: {}", "window closed: {}"},
    {"aviso: {}", "aviso: {}", "warning: {}"},
    {"arquivos na pasta de impressão {}: {}", "archivos en la carpeta de impresión {}: {}",
     "files in the print folder {}: {}"},

    // ---- the dialogs on the terminal
    {"'{}' não é um valor válido para o campo '{}'",
     "'{}' no es un valor válido para el campo '{}'", "'{}' is not a valid value for field '{}'"},
    {"'{}' é grande demais para o campo '{}' (máximo {})",
     "'{}' es demasiado grande para el campo '{}' (máximo {})",
     "'{}' is too large for field '{}' (at most {})"},
    {"'{}' tem mais casas decimais do que o campo '{}' guarda ({})",
     "'{}' tiene más decimales de los que guarda el campo '{}' ({})",
     "'{}' has more decimals than field '{}' keeps ({})"},
    {"mensagem ({}): {}", "mensaje ({}): {}", "message ({}): {}"},
    {"aviso", "advertencia", "warning"},
    {"informação", "información", "information"},
    {"confirmação", "confirmación", "confirmation"},
    {"mensagem", "mensaje", "message"},
    {"resposta [{}]:", "respuesta [{}]:", "answer [{}]:"},
    {"resposta inválida", "respuesta no válida", "invalid answer"},
    {"janela: {} ({})", "ventana: {} ({})", "window: {} ({})"},
    {"janela aberta: {} ({})", "ventana abierta: {} ({})", "window open: {} ({})"},
    // where an answer came from
    {"-> {} ({})", "-> {} ({})", "-> {} ({})"},
    {"padrão", "predeterminado", "default"},
    {"padrão, fim das respostas", "predeterminado, fin de las respuestas",
     "default, end of the answers"},
    {"padrão, fim da entrada", "predeterminado, fin de la entrada", "default, end of the input"},
    {"comando", "comando", "command"},
    {"caixa {}: {}", "cuadro {}: {}", "box {}: {}"},
    {"entrada {}: {} [{}]", "entrada {}: {} [{}]", "input {}: {} [{}]"},
    {"abrir arquivo: [{}]", "abrir archivo: [{}]", "open file: [{}]"},
    {"abrir arquivo {}: [{}]", "abrir archivo {}: [{}]", "open file {}: [{}]"},
    {"salvar arquivo: [{}]", "guardar archivo: [{}]", "save file: [{}]"},
    {"salvar arquivo {}: [{}]", "guardar archivo {}: [{}]", "save file {}: [{}]"},
    {"imprimir", "imprimir", "print"},
    {"imprimir {}", "imprimir {}", "print {}"},
    {"configurar impressora", "configurar impresora", "printer setup"},
    {"configurar impressora {}", "configurar impresora {}", "printer setup {}"},
    {"abrir arquivo com {}: {}", "abrir archivo con {}: {}", "open file with {}: {}"},
    {"visualização salva em {}", "vista previa guardada en {}", "preview saved in {}"},
    {"visualização {} salva em {}", "vista previa {} guardada en {}", "preview {} saved in {}"},
    // the window as `mostra` shows it: its state and counts
    {"janela {} \"{}\"", "ventana {} \"{}\"", "window {} \"{}\""},
    {"foco: {}", "foco: {}", "focus: {}"},
    {"nenhum", "ninguno", "none"},
    {"nenhuma", "ninguna", "none"},
    {"{} (desabilitado)", "{} (deshabilitado)", "{} (disabled)"},
    {"{} (itens desabilitados: {})", "{} (ítems deshabilitados: {})", "{} (disabled items: {})"},
    {"grade {}: fechada", "cuadrícula {}: cerrada", "grid {}: closed"},
    {"grade {}: 1 linha", "cuadrícula {}: 1 fila", "grid {}: 1 row"},
    {"grade {}: {} linhas", "cuadrícula {}: {} filas", "grid {}: {} rows"},
    {"linhas {} a {} de {}; para ver outras: linha {}: N, e mostra",
     "filas {} a {} de {}; para ver otras: linha {}: N, y mostra",
     "rows {} to {} of {}; to see others: linha {}: N, then mostra"},
    {"páginas {}: {}", "páginas {}: {}", "pages {}: {}"},
    {"página {} \"{}\"", "página {} \"{}\"", "page {} \"{}\""},
    {"painel {}", "panel {}", "panel {}"},
    {"painel {} \"{}\"", "panel {} \"{}\"", "panel {} \"{}\""},
    {"botão {} \"{}\"", "botón {} \"{}\"", "button {} \"{}\""},
    // a step of the answers that does not fit (the file and line first)
    {"{}: passo não usado: \"{}\" (nenhuma janela o esperava)",
     "{}: paso no usado: \"{}\" (ninguna ventana lo esperaba)",
     "{}: step not used: \"{}\" (no window was waiting for it)"},
    {"{}: \"{}\" não responde a este diálogo ({})", "{}: \"{}\" no responde a este diálogo ({})",
     "{}: \"{}\" does not answer this dialog ({})"},
    {"a janela {} não fecha e não há mais respostas",
     "la ventana {} no se cierra y no hay más respuestas",
     "window {} does not close and there are no more answers"},
    {"{}: falta o nome do controle", "{}: falta el nombre del control",
     "{}: the control's name is missing"},
    {"{}: não há controle {} na janela {}", "{}: no hay control {} en la ventana {}",
     "{}: there is no control {} on window {}"},
    {"{}: {} está oculto ou desabilitado", "{}: {} está oculto o deshabilitado",
     "{}: {} is hidden or disabled"},
    {"{}: {} não recebeu o foco: o foco está em {}",
     "{}: {} no recibió el foco: el foco está en {}",
     "{}: {} did not get the focus: the focus is on {}"},
    {"{}: {} não recebeu o foco: nenhum controle o tem",
     "{}: {} no recibió el foco: ningún control lo tiene",
     "{}: {} did not get the focus: no control has it"},
    {"{}: linha inválida \"{}\" (a primeira é 1)", "{}: fila no válida \"{}\" (la primera es 1)",
     "{}: invalid row \"{}\" (the first is 1)"},
    {"{}: {} não é um campo de texto", "{}: {} no es un campo de texto",
     "{}: {} is not a text field"},
    {"{}: {} não recebe o foco", "{}: {} no recibe el foco", "{}: {} does not take the focus"},
    {"{}: {} aceita no máximo {} caracteres (digitados {})",
     "{}: {} acepta como máximo {} caracteres (escritos {})",
     "{}: {} takes at most {} characters ({} typed)"},
    {"{}: {} não tem o item \"{}\"", "{}: {} no tiene el ítem \"{}\"", "{}: {} has no item \"{}\""},
    {"{}: o item \"{}\" de {} está desabilitado", "{}: el ítem \"{}\" de {} está deshabilitado",
     "{}: item \"{}\" of {} is disabled"},
    {"{}: {} não tem a página {}", "{}: {} no tiene la página {}", "{}: {} has no page {}"},
    {"{}: {} não tem itens para escolher", "{}: {} no tiene ítems para elegir",
     "{}: {} has no items to choose"},
    {"{}: {} não é uma caixa de marcar", "{}: {} no es una casilla de verificación",
     "{}: {} is not a check box"},
    {"{}: {} não aceita várias linhas", "{}: {} no acepta varias filas",
     "{}: {} takes no several rows"},
    {"{}: a grade {} não tem a linha {} (tem {})",
     "{}: la cuadrícula {} no tiene la fila {} (tiene {})",
     "{}: grid {} has no row {} (it has {})"},
    {"{}: a grade {} não mostra um conjunto de dados aberto",
     "{}: la cuadrícula {} no muestra un conjunto de datos abierto",
     "{}: grid {} shows no open dataset"},
    {"{}: o controle {} não é uma grade", "{}: el control {} no es una cuadrícula",
     "{}: control {} is not a grid"},
    {"{}: a grade {} não mostra a coluna {}", "{}: la cuadrícula {} no muestra la columna {}",
     "{}: grid {} shows no column {}"},
    {"{}: o controle {} não tem títulos de coluna para clicar",
     "{}: el control {} no tiene títulos de columna para pulsar",
     "{}: control {} has no column titles to click"},
    {"{}: {} não é uma grade", "{}: {} no es una cuadrícula", "{}: {} is not a grid"},
    {"{}: {} não tem a coluna {}", "{}: {} no tiene la columna {}", "{}: {} has no column {}"},
    {"{}: tecla desconhecida \"{}\"", "{}: tecla desconocida \"{}\"", "{}: unknown key \"{}\""},
    {"{}: não há item de menu {} na janela {}", "{}: no hay ítem de menú {} en la ventana {}",
     "{}: there is no menu item {} on window {}"},
    {"{}: o item de menu {} está desabilitado ou oculto",
     "{}: el ítem de menú {} está deshabilitado u oculto",
     "{}: menu item {} is disabled or hidden"},
    {"{}: \"{}\" precisa do nome do controle", "{}: \"{}\" necesita el nombre del control",
     "{}: \"{}\" needs the control's name"},
    {"{}: \"{}\" precisa do valor depois de ':'", "{}: \"{}\" necesita el valor después de ':'",
     "{}: \"{}\" needs the value after ':'"},
    {"{}: \"tecla\" precisa da tecla", "{}: \"tecla\" necesita la tecla",
     "{}: \"tecla\" needs the key"},
    {"{}: resposta desconhecida \"{}\" (botões: ok, cancel, yes, no, abort, retry, ignore, all; "
     "text: VALOR; file: CAMINHO; ou um passo de janela)",
     "{}: respuesta desconocida \"{}\" (botones: ok, cancel, yes, no, abort, retry, ignore, all; "
     "text: VALOR; file: RUTA; o un paso de ventana)",
     "{}: unknown answer \"{}\" (buttons: ok, cancel, yes, no, abort, retry, ignore, all; "
     "text: VALUE; file: PATH; or a window step)"},
    // the server's refusal of a text longer than its column
    {"ORA-12899: valor muito grande para a coluna {} (máximo: {})",
     "ORA-12899: valor demasiado grande para la columna {} (máximo: {})",
     "ORA-12899: value too large for column {} (maximum: {})"},
    {"ORA-12899: valor muito grande para a coluna {} (real: {}, máximo: {})",
     "ORA-12899: valor demasiado grande para la columna {} (real: {}, máximo: {})",
     "ORA-12899: value too large for column {} (actual: {}, maximum: {})"},
    // the refusal of a title that other rows refer to
    {"O título {} não pode ser excluído: há registros que se referem a ele. Nada foi excluído.",
     "El título {} no puede excluirse: hay registros que se refieren a él. Nada fue excluido.",
     "Title {} cannot be deleted: there are rows that refer to it. Nothing was deleted."},
    {"Pagamentos: {}", "Pagos: {}", "Payments: {}"},
    {"Pagamentos por fatura: {}", "Pagos por factura: {}", "Payments by invoice: {}"},
    {"Parcelas de nota de entrada: {}", "Cuotas de factura de entrada: {}",
     "Instalments of a purchase invoice: {}"},
    {"Itens de lote de pagamento eletrônico: {}", "Ítems de lote de pago electrónico: {}",
     "Items of an electronic payment batch: {}"},
    {"Modalidades de pagamento: {}", "Modalidades de pago: {}", "Payment modalities: {}"},
    {"Adiantamentos: {}", "Anticipos: {}", "Advances: {}"},
    {"Estornos de pagamento: {}", "Reversiones de pago: {}", "Payment reversals: {}"},
    {"Transações financeiras: {}", "Transacciones financieras: {}", "Financial transactions: {}"},
    {"Registros do log de remessa: {}", "Registros del log de remesa: {}",
     "Remittance log entries: {}"},
    {"Cancelamentos de pagamento eletrônico: {}", "Cancelaciones de pago electrónico: {}",
     "Electronic payment cancellations: {}"},

    // ---- a remittance stopped by more inconsistencies than are listed
    {"e mais {} inconsistências, não listadas uma a uma",
     "y {} inconsistencias más, no listadas una a una",
     "and {} more inconsistencies, not listed one by one"},

    // ---- the cheque window closed after an error it showed
    {"a janela de cheques fechou depois de um erro: {}",
     "la ventana de cheques se cerró después de un error: {}",
     "the cheque window closed after an error: {}"},
};

// Builds the dispatcher on the first call and hands out the same object afterwards. The
// initializer of a function-local static runs once, even with several threads calling together,
// and if it throws, the next call tries again. setHostLanguage, hostText and translatedLine all
// come through here, so whichever runs first pays for loading the tables.
TsiLangDispatcher& dispatcher() {
    static TsiLangDispatcher* d = [] {
        // The null owner means that no other component deletes it, and the raw pointer has no
        // destructor to run at exit, so a message written while other static objects are being
        // destroyed still finds it there.
        auto* made = new TsiLangDispatcher(nullptr);  // lives for the process, as the host does
        // kTexts has static storage and constant contents, so its rows and their strings stay
        // valid for as long as the dispatcher does.
        made->AddTexts(kTexts);
        // The library's routines the host runs itself (the settings file) speak its words.
        addLibraryTexts(*made);
        // The pointer reaches d after both sets of texts are in, so no caller is handed a
        // dispatcher with half its words.
        return made;
    }();
    return *d;
}

// The number of the session's language, 1 until setHostLanguage accepts another. It stands beside
// the dispatcher's active language so that translatedLine and the stream buffer can skip the
// lookup for Portuguese without touching the dispatcher. The two must change together: with 1 here
// and 3 there, hostText would ask for English while lines written through a stream stayed
// Portuguese.
int language = 1;

}  // namespace

// The numbers are the columns of kTexts counted from 1: Portuguese, Spanish, English. A fourth
// language needs more than a wider range here: another text in every row, and a new entry in the
// list of languages, both in unknownLanguage and in the row that translates it.
bool knownLanguage(int n) {
    // 0 and 4 are both refused; a number outside the range does not fall back to Portuguese.
    return n >= 1 && n <= 3;
}

// Returns the refusal in Portuguese, not yet translated. Its wording has to keep matching the row
// "idioma desconhecido: {}; os idiomas são {}", or the lookup would no longer find it. For 7, the
// first "{}" stands for "7" and the second for "1 (português), 2 (espanhol) ou 3 (inglês)", which
// has a row of its own so that it can be translated too.
std::string unknownLanguage(int n) {
    return "idioma desconhecido: " + std::to_string(n) +
           "; os idiomas são 1 (português), 2 (espanhol) ou 3 (inglês)";
}

// Checks first and changes afterwards: a refused number throws UsageError before anything is
// assigned, so the language in force stays in both places.
void setHostLanguage(int n) {
    if (!knownLanguage(n)) throw UsageError(unknownLanguage(n));
    // This also affects text still held in a stream buffer, because pass reads the number when the
    // line is sent. A line begun under Portuguese and finished after a change to 2 is looked up
    // whole for Spanish.
    language = n;
    // This may be the first call of dispatcher(), in which case the tables are loaded before the
    // language is set on them.
    dispatcher().SetActiveLanguage(n);
}

// Answers from the number kept here, so asking for the language does not load the tables.
int hostLanguage() {
    return language;
}

// Looks up one message in the active language. The argument is the finished Portuguese text with
// its values already in place: "Arquivo a.ret não encontrado." fits the row "Arquivo {} não
// encontrado." and becomes "File a.ret not found." in English. A change of wording or punctuation
// in a caller needs the same change in the table's first column.
std::string hostText(const std::string& portuguese) {
    return dispatcher().TranslateText(portuguese);
}

// The id is accepted and ignored, so two callers with different ids and the same Portuguese text
// get the same translation. A text that needs two translations would need two Portuguese wordings.
std::string hostText(const std::string& /*id*/, const std::string& portuguese) {
    return hostText(portuguese);
}

// Chooses the words in three steps. A text that failureMessage recognises gets its replacement,
// whatever the type of the exception; otherwise an exception that is not a database error keeps
// its own text; what is left goes through unknownDatabaseFailure. The order matters: with the type
// tested first, a recognised message inside a plain exception would come out in its technical
// form.
std::string userMessage(const std::exception& e) {
    // The pointer form of the cast gives null for another type, where the reference form would
    // throw std::bad_cast in the middle of error handling.
    const auto* ex = dynamic_cast<const Exception*>(&e);
    // An Exception is asked for its Message(); what() serves for the rest, such as a
    // std::runtime_error. The text is held in a string of its own.
    const std::string technical = ex ? ex->Message() : std::string(e.what());
    // An empty optional, not an empty string, means that the text was not recognised, so a
    // replacement is returned just as it comes.
    if (std::optional<std::string> words = failureMessage(technical)) return *words;
    if (!dynamic_cast<const EDatabaseError*>(&e)) return technical;  // already the user's words
    // Reached by an EDatabaseError, or a type derived from it, whose text failureMessage did not
    // recognise.
    return unknownDatabaseFailure(technical);
}

// Translates one line and keeps its indentation. The spaces at both ends are cut off before the
// lookup and put back after it, so the table needs a text once, however deep it is indented. With
// English set, "  erro  " has begin 2 and end 6: the key is "erro" and the result is "  error  ".
// The line must come without its line end, which would otherwise become part of the key.
std::string translatedLine(const std::string& line) {
    // The keys are Portuguese already, so there is nothing to look up, and leaving here also
    // avoids loading the tables.
    if (language == 1) return line;
    // Just the space character is trimmed; a tab would stay in the key. Searching byte by byte
    // does no harm to accented letters, since no byte of a multi-byte UTF-8 character equals a
    // space.
    const std::size_t begin = line.find_first_not_of(' ');
    // An empty line, or one of spaces, has no key. Leaving now also keeps npos out of the steps
    // below, where substr would throw for a start beyond the end of the string.
    if (begin == std::string::npos) return line;
    // One past the last character kept, so end - begin is the length of the key and substr(end)
    // gives the trailing spaces. Without any, end equals the size of the line, for which substr
    // returns an empty string and does not throw.
    const std::size_t end = line.find_last_not_of(' ') + 1;
    // TranslateWithAny is called on the class and not on an object, so nothing in that call itself
    // would build the host's dispatcher.
    dispatcher();  // the host's table is there before anything is looked up
    return line.substr(0, begin) +
           TsiLangDispatcher::TranslateWithAny(line.substr(begin, end - begin)) + line.substr(end);
}

// Keeps the text of a line until its end ('\n' or '\r') or a flush, then passes it on translated.
class TranslatedOutput::Buffer : public std::streambuf {
  public:
    // Keeps the stream's real buffer without owning it, so that buffer must outlive this object.
    // No put area is set up, and this is what brings all output to the overrides: with no room for
    // a character, sputc calls overflow each time, and sputn calls xsputn. A put area would let
    // single characters collect there and bypass pending_.
    explicit Buffer(std::streambuf* target) : target_(target) {}
    // Lets the destructor of TranslatedOutput give the real buffer back to the stream.
    std::streambuf* target() const { return target_; }

  protected:
    // Takes one character. A line end sends out the text gathered so far and then itself; other
    // characters wait in pending_. Returning eof is how a stream buffer reports failure, and the
    // stream that called it then sets its bad state.
    int_type overflow(int_type c) override {
        // eof as the argument means that there is no character to store. not_eof turns it into
        // some other value, which counts as success, and the gathered text stays where it is.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        // A carriage return ends a text too, so a progress line that is redrawn over itself is
        // passed on at each step. For "\r\n", the '\r' sends the text, and the '\n' finds pending_
        // empty and just goes through, so the text is not sent twice.
        if (ch == '\n' || ch == '\r') {
            // The text goes before its line end, and the || stops at the first failure: if the
            // text was cut short, the line end is not sent. The two are sent apart so that the
            // lookup sees "resumo:" without a '\n'. The target is not flushed here; that is left
            // to sync.
            if (!pass() || traits_type::eq_int_type(target_->sputc(ch), traits_type::eof()))
                return traits_type::eof();
        } else {
            // The character is held but reported as written, so a target that cannot take it shows
            // up later, at the line end or the flush.
            pending_ += ch;
        }
        return c;
    }
    // Takes a block of characters and returns how many were accepted. For "erro\nok", n is 7: the
    // first turn appends "erro" and overflow sends it at the '\n'; the second starts at 5, appends
    // "ok" and stops with i equal to 7. "ok" stays in pending_ until a line end or a flush,
    // although the result already counts it.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // The text up to each line end is kept in one piece.
        std::streamsize i = 0;
        while (i < n) {
            std::streamsize end = i;
            while (end < n && s[end] != '\n' && s[end] != '\r') ++end;
            // With two line ends in a row this run is empty and nothing is appended, so the second
            // one goes out alone as a blank line.
            pending_.append(s + i, static_cast<size_t>(end - i));
            i = end;
            // The block ended without a line end. Its last text waits for a later write, and s[i]
            // below would lie one past the characters given.
            if (i == n) break;
            // i still counts just the characters before the line end, so on failure the result is
            // smaller than n, which the stream takes as a failed write. Going through overflow
            // keeps the rule for ending a line in one place for both ways of writing.
            if (traits_type::eq_int_type(overflow(traits_type::to_int_type(s[i])),
                                         traits_type::eof()))
                return i;
            // overflow has dealt with the line end; without this step the loop would meet it again
            // at each turn and not finish.
            ++i;
        }
        return n;
    }
    // Runs when the stream is flushed. In the middle of a line it sends the first part as a text
    // of its own, which suits a prompt such as "resposta [ok]:" that waits on the same line, but
    // the rest is then looked up separately. Code that writes a message in pieces should therefore
    // flush after the last one. If the text cannot be passed on, the target is not synced, and -1
    // makes the stream set its bad state.
    int sync() override { return pass() ? target_->pubsync() : -1; }

  private:
    // Sends the gathered text on, translated where needed, and empties pending_; true means that
    // the target took all of it or that there was nothing to send. The lookup waits until now
    // because a message can arrive in several insertions: after "erro: " and then the details, the
    // row "erro: {}" can match just the joined text.
    bool pass() {
        // A blank line or a repeated flush has nothing to translate, so the target is left alone
        // and success is reported.
        if (pending_.empty()) return true;
        // Portuguese, the program's own language, passes as it is.
        const std::string translated = language == 1 ? std::string() : translatedLine(pending_);
        // Refers to one of two strings that both last until the function returns, so Portuguese
        // text is written without a copy. In that case out is pending_ itself.
        const std::string& out = language == 1 ? pending_ : translated;
        // The count is in bytes of the text actually sent. A translation can be longer or shorter
        // than the Portuguese, so comparing with the size of pending_ would report failures that
        // did not happen.
        const bool whole = target_->sputn(out.data(), static_cast<std::streamsize>(out.size())) ==
                           static_cast<std::streamsize>(out.size());
        // Has to follow the write, because out may refer to pending_. The text is dropped even
        // when the write fell short, so a later flush does not repeat the part that got out.
        pending_.clear();
        return whole;
    }

    std::streambuf* target_;
    // What was written since the last line end or flush. It holds no '\n' or '\r', since both
    // overflow and xsputn stop adding at those characters.
    std::string pending_;
};

// Puts the translating buffer in the stream's place for as long as this object lives. The real
// buffer and the flags are read in the initializer list, before the body changes either, so that
// the destructor can restore them. The stream must outlive the object. Two of these on one stream
// would form a chain, the second taking the first one's Buffer as its target, and would have to be
// destroyed in reverse order.
TranslatedOutput::TranslatedOutput(std::ostream& stream)
    : stream_(stream), buffer_(std::make_unique<Buffer>(stream.rdbuf())), flags_(stream.flags()) {
    // A stream that flushes after every insertion (the error output) would hand over the pieces
    // of a line; a whole line is passed on at its end anyway.
    stream_.unsetf(std::ios::unitbuf);
    // From here on, insertions into the stream go through Buffer, wherever in the program they are
    // made. Text written earlier is already with the real buffer and so stays ahead of what
    // follows.
    stream_.rdbuf(buffer_.get());
}

// Undoes the constructor, and the order counts. buffer_ is destroyed after this body has run, so
// the stream must have let go of it by then, or its next use would reach freed memory.
TranslatedOutput::~TranslatedOutput() {
    // A last line without a line end is still in pending_ and would be lost with the buffer. The
    // flush has to come while Buffer is still in place: after the swap it would reach just the
    // real buffer.
    stream_.flush();
    // Setting a buffer through rdbuf also clears the stream's error state. A caller that needs to
    // know whether its writes succeeded has to flush and check the stream before this object goes.
    stream_.rdbuf(buffer_->target());
    // Brings back unitbuf if the stream had it, along with the other format flags as they were at
    // construction, so a std::hex set in the meantime is undone. Width, precision and fill are not
    // among the flags and stay as they are.
    stream_.flags(flags_);
}

}  // namespace zv::host
