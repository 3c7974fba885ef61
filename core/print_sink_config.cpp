#include "core/print_sink_config.h"

#include "core/data_module.h"
#include "platform/report/print_sink.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

std::vector<std::string> PalavrasComando(const std::string& linha) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : linha) {
        if (c == '"') {
            quoted = !quoted;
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
    return std::make_unique<TPrintCommandSink>(std::move(comando));
}

}  // namespace zv
