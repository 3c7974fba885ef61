// The CNAB 240 payment return readers, each on the files of its bank: the file header's bank
// (positions 1-3) picks the reader, any other bank goes to the generic one.

#include <cstring>

#include "returns/cnab240_readers.h"
#include "tests/fuzz/return_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zv;
    void (*reader)(TF_Processar_Retorno**) = ProcessarRetornoCNAB240;
    const std::string_view bank = fuzz::text(data, size).substr(0, 3);
    if (bank == "001") reader = ProcessarRetornoBrasil;
    if (bank == "033") reader = ProcessarRetornoSantander;
    if (bank == "237") reader = ProcessarRetornoBradescoCNAB240;
    if (bank == "341") reader = ProcessarRetornoItau;
    if (bank == "356") reader = ProcessarRetornoREAL;
    if (bank == "399") reader = ProcessarRetornoHSBC;
    fuzz::readReturn(reader, data, size);
    return 0;
}
