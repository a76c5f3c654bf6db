#pragma once
// The subject register: the shared register window over AMREG.DB with the
// journals that have the subject; a changed or deleted code reaches the
// journals' subject links.

#include "registers/tfmregister.h"

class QAction;
class TGrid;

// Empties the shared search values of every register window.
void ClearSokPost();

class TfmRegAm : public TfmRegister {
    Q_OBJECT
public:
    explicit TfmRegAm(QWidget *parent = nullptr);
    ~TfmRegAm() override;

    QWidget *tsTsLista;
    TGrid *sgTsLista;
    QAction *meTsLista;

    void meTsListaClick();

protected:
    QList<int> Tabeller() const override;
    void SattFlikrubriker() override;
    void VisaLankar() override;
    void RensaLankar() override;
};
