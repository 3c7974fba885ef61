/*
 * Chooses the print sink from the settings: a folder first, then a command line split into words,
 * then the default sink. The time-out is read only when a command is used, so a bad one raises no
 * error while a folder is set.
 */
#include "core/print_sink_config.h"

#include "core/data_module.h"
#include "platform/report/print_sink.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/text_conversions.h"

namespace zv {

std::vector<std::string> PalavrasComando(const std::string& linha) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : linha) {
        if (c == '"') {
            quoted = !quoted;
            // A quote alone starts a word, so "" gives an empty argument, and quoted parts join
            // their neighbours: a"b c"d is the one word ab cd.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) throw EConvertError("Comando de impressão com aspas sem fechar: " + linha);
    if (inWord) words.push_back(word);
    return words;
}

std::unique_ptr<TPrintSink> SinkImpressaoConfigurado() {
    const std::string pasta = Trim(settingValue("impressao", "pasta"));
    if (!pasta.empty()) return std::make_unique<TSpoolFolderSink>(pasta);
    std::vector<std::string> comando = PalavrasComando(settingValue("impressao", "comando"));
    if (comando.empty()) return defaultPrintSink();
    const std::string limite = Trim(settingValue("impressao", "tempo_limite"));
    int segundos = kDefaultPrintTimeout;
    // A blank entry keeps the default; the range is tested only once the text has parsed.
    if (!limite.empty() && (!TryStrToInt(limite, segundos) || segundos < 1 || segundos > 86400))
        throw EConvertError("Configuração [impressao] tempo_limite inválida: \"" + limite +
                            "\" (segundos, de 1 a 86400)");
    return std::make_unique<TPrintCommandSink>(std::move(comando), segundos);
}

}  // namespace zv
