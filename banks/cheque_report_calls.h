#pragma once
// The reports the cheque-printing window opens: the issued-cheque list and the receipts.

namespace zv {

class TF_Impressao_Cheque_Pelvarin;

void MostraRelacaoChequesEmitidos(TF_Impressao_Cheque_Pelvarin& janela);
void MostraRecibosCheque(TF_Impressao_Cheque_Pelvarin& janela);

}  // namespace zv
