#pragma once

#include <functional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace zv {

class Exception;
class TQuery;

// The accounting-inconsistency list as the error dialog drives it: the window (owned by the
// application object) and its query of the recorded inconsistencies.
struct TJanelaInconsistencia {
    TCustomForm* Form = nullptr;
    TQuery* Q_Inconsistencia = nullptr;
};
// The windows layer provides the list window; the error dialog only creates and shows it.
void registerJanelaInconsistencia(std::function<TJanelaInconsistencia()> create);

// The library's error dialog: the user's message for an exception (asked of the database's error
// package) with the raw text kept as technical information the user can copy.
class TF_Erro : public TForm {
  public:
    explicit TF_Erro(TComponent* AOwner = nullptr);
    ~TF_Erro() override;

    std::string sMensagemTecnica;
    TImage* Image1;
    TImage* Image2;
    TMemo* Memo1;
    TSpeedButton* SpeedButton1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Copiarinformaestcnicas1;
    TMenuItem* Fechar1;

    // The application's exception handler (installed by DBSync). An error naming the on-line
    // accounting check ("CTB_ONLINE") lists the pending inconsistencies instead of the dialog.
    void Translate(TObject* Sender, Exception& E);
    void SpeedButton1Click(TObject* Sender);
    void Copiarinformaestcnicas1Click(TObject* Sender);

  private:
    void inconsistenciaContabil();
};

extern TF_Erro* F_Erro;

}  // namespace zv
