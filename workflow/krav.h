#pragma once
// Demand letters without a window: the overdue or demanded loans, one
// letter page per loan merged from "krav1.frm", and each demand recorded in
// the loan under the TSLAN.DB lock.

#include "core/data/dbanrop.h"
#include "core/templates/mallfalt.h"

#include <QString>
#include <QStringList>
#include <functional>

// The selection modes and print scopes, by their radio buttons' Tags.
enum KravLage : int { klForfallna = 1, klUpprepade = 2 };
enum KravOmfang : int { koSamtliga = 1, koEnstaka = 4 };

constexpr int KravLantagarBredd = 25;

// Whether a ListaLan line is listed in mode `lage` on day `idag` for the
// borrower filter `lantagare` (empty: every borrower; otherwise the first
// 25 characters of the borrower name, exactly).
bool IKravUrval(const QString &lanrad, int lage, const QString &lantagare, const QString &idag);
// The listed loans as sorted lines: title, issue, borrower, loan date, " \", key text.
QStringList ListaKrav(int lage, const QString &lantagare, const QString &idag);
// The distinct borrower names of the loans not returned, sorted.
QStringList ListaKravLantagare();
// Records one demand: the last demand date becomes `idag` and the count
// grows by one. False, nothing written, when the loan is gone.
bool RegistreraKrav(const QString &nyckeltext, const QString &idag);

class TKravUtskrift {
public:
    // The template, the field-code catalogue with its values, and the page being built.
    QStringList meMall, liFalt, liLista;

    std::function<void(int)> SattAntalSteg;
    std::function<void(int)> Steg;

    // The demand catalogue and the demand template.
    void Forbered();
    // The merge values of one loan, as the catalogue lists them.
    void FyllVarden(const QString &nyckeltext, const QString &idag);
    // One letter per key text to output mode `satt`; a demand is recorded
    // for each letter that can reach the borrower (printer and text file),
    // never for a screen preview. Returns the number of letters; -1 when
    // the output could not be opened or the template could not be read or
    // holds no text (its message said, nothing printed, no demand recorded).
    int Kor(int satt, const QStringList &nycklar, const QString &idag);

private:
    bool LasMall();

    TRegistergrupp m_ts, m_ps;
    bool m_mallLast = false;
};
