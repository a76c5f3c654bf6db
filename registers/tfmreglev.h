#pragma once
// The supplier register: the shared register window over LVREG.DB with the
// supplier's three e-mail and three web addresses and the journals it
// delivers; a new or deleted id reaches the journal links, claims and orders.

#include "registers/leverantorsregister.h"
#include "registers/tfmregister.h"

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class TGrid;

// The journals tab of the supplier and subject windows: one column per
// journal field, headed by the journal register's field names.
void SattTidskriftsrubriker(TGrid *grid);

class TfmRegLv : public TfmRegister {
    Q_OBJECT
public:
    explicit TfmRegLv(QWidget *parent = nullptr);
    ~TfmRegLv() override;

    QWidget *tsEpost;
    std::array<QLabel *, 4> lbEpost{};
    QLineEdit *edEpost1;
    QLineEdit *edEpost2;
    QLineEdit *edEpost3;
    QWidget *tsUrl;
    QLabel *lbUrlRubrik;
    std::array<QLabel *, 4> lbURL{};
    QLineEdit *edURL1;
    QLineEdit *edURL2;
    QLineEdit *edURL3;
    QWidget *tsTsLista;
    TGrid *sgTsLista;
    QAction *meTsLista;

    void meTsListaClick();
    // The supplier map's slot rules, then the id's.
    bool KontrollFalt(int k) override;

protected:
    QList<int> Tabeller() const override;
    void SattFlikrubriker() override;
    void VisaLankar() override;
    void RensaLankar() override;
    QList<TPost> Lankrader(int tabell) const override;

private:
    // The six address edits in the order of TLevAdresser.
    std::array<QLineEdit *, 7> Adressfalt() const;
    TLevAdresser Visade() const;
};
