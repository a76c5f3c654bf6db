#pragma once
// Circulation lists without a window: one list per circulating copy of an
// arrived issue, merged from the journal's circulation template and handed
// to the print engine page by page; then the direct-copy sheets and the
// contents lists. Runs over the queue of arrived issues (mode 1), the
// arrivals of one day (mode 2) or the rows of the extra list (mode 3).

#include "core/data/dbanrop.h"
#include "core/templates/mallfalt.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The modes of the printout, carried in the form's Tag.
enum CirkUtskriftLage : int { cuIdag = 1, cuVissDag = 2, cuExtra = 3 };

constexpr int CirkBestLangd = 39;  // a queue line
constexpr int AllaListor = 99;     // the last list of a run that names none

// One issue to print: lists ForstaLista..SistaLista of its circulating
// copies, and as switched its direct-copy sheets and contents lists.
struct TCirkBegaran {
    QString TsId;
    QString Hanvisning;  // volume ":" issue
    QString Datum;       // arrival date YYYYMMDD
    int ForstaLista = 1;
    int SistaLista = AllaListor;
    bool Cirk = true;
    bool Direkt = false;
    bool Innehall = false;
};

// A queue line: journal 1-10, issue 11-25, date 26-33, lists already
// circulating 34-36, last list 37-39. False for a line the queue does not
// hold: shorter than CirkBestLangd, or a list column with other than digits
// and blanks. `hanterade` takes the lists already circulating.
bool TolkaCirkBestRad(const QString &rad, TCirkBegaran &begaran, int &hanterade);

// A row of the extra list: columns 1..6 of its grid (issue, first list, last
// list, the switches "x" in characters 1-3, number of sets, journal id).
struct TExtraRad {
    TCirkBegaran Begaran;
    int Omgangar = 0;
};
TExtraRad TolkaExtraRad(const QStringList &kolumner, const QString &datum);

// The queue lines as read, CR LF, LF or CR ended.
QStringList LasCirkBest(bool *ok = nullptr);
// Removes from the queue one line equal to each of `utskrivna`, keeping every
// other line, also those appended since it was read; the queue is written
// beside and renamed, and goes when nothing is left. False after a message
// when it cannot be written.
bool TomCirkBest(const QStringList &utskrivna);

class TCirkUtskrift {
public:
    TCirkUtskrift();

    // The work lists: the template being printed, the field-code catalogue
    // with its values, the values of one group, the return route, the
    // readers, the lines of the page (or label page) being built.
    QStringList meMall, liFalt, liVarde, liRetur, liLasare, liLista;
    int AntalListor = 0;
    int AntalEtiketter = 0;  // labels placed since the last output page

    // Told the number of steps of a run, then each step done; the form moves
    // its gauge and lets window messages run (a cancel among them).
    std::function<void(int)> SattAntalSteg;
    std::function<void(int)> Steg;

    // The catalogue of the circulation kind, the register groups and the
    // print font of circulation lists; once a form.
    void Forbered();

    // A whole run to output mode `satt` (UtSkrivare, UtSkarm, UtTextfil).
    // Mode 1 prints the queue and, after a printer run, asks whether to
    // empty it of what was printed; mode 2 the arrivals of `datum` with
    // status "0"; mode 3 `extra`. Returns the number of lists printed. A
    // template that cannot be read or holds no text ends the run after its
    // message: nothing printed, the queue kept, 0.
    int Kor(int lage, int satt, const QString &datum = {}, const QList<TExtraRad> &extra = {});

    // Prints one issue. False when something it was to print was left
    // undone by a cancel or by a template that could not be read, which
    // ends the run; a journal that no longer exists prints nothing and
    // counts as done.
    bool PNSkrivCirkLista(const TCirkBegaran &begaran);
    // Ends a list: blank readers, foot, then the end of the label or page.
    void PrintPersonLines();
    void PNORub();
    void FNSidKontroll(int antal);
    void FNAvSlutaEtikett();

private:
    bool Etiketter() const;
    void Starta();
    void Avsluta(int satt);
    void SkrivMallrad(const QString &rad);
    void FyllCi(const QStringList &varden);
    bool FyllPerson(const QString &psId, bool fyllNamn);
    bool LaddaMall(int nr);
    // Reads template `nr`; when it cannot be read or holds no text, the run
    // ends (true).
    bool MallSaknas(int nr);
    void DelaMall();
    QStringList Returrader(int lista) const;
    // Prints routing or contents lines grouped by list number.
    bool SkrivListor(const QStringList &rader, int idKolumn, int forsta, int sista, bool innehall, int antal,
                     const TCirkBegaran &begaran);
    int SkrivIdag(int satt);

    TRegistergrupp m_ts, m_ps;
    // A reader's values, read once a run: most readers are on many journals.
    QHash<QString, QStringList> m_personer;
    QStringList m_huvud, m_block, m_fot;
    int m_blanka = 0;
    bool m_mallFel = false;  // a template ended the run
};
