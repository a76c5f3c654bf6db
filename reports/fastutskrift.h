#pragma once
// A fixed printout without its window: the page buffer, the page check, the
// run through the print engine, and what the printouts share (ranges by
// name, amounts, person blocks turned into e-mail rows).

#include "core/data/dbanrop.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// Left-aligned in `bredd` (padded or cut); right-aligned in `bredd`, never cut.
QString Fast(const QString &text, int bredd);
QString Hoger(const QString &text, int bredd);
// An amount with two decimals right-aligned in `bredd`.
QString Belopp(double belopp, int bredd);
// Column +offset from the left margin.
QString Kol(int offset);
// Dashes as wide as `text` (an underline), and dashes up to absolute column `kolumn` (a rule).
QString Understrykning(const QString &text);
QString Linje(int kolumn);

// Sorts as the name indexes do: Swedish order, case ignored.
void SorteraNamn(QStringList &lista);

// A name range of two combo boxes: item text L(25) upper-cased, compared in
// Swedish order; an empty box is open at its end.
struct TNamnintervall {
    QString From;
    QString To;
    static TNamnintervall Av(const QString &fran, const QString &till);
    bool Innehaller(const QString &namn) const;
};

// Items "name L(25) \ id" of a register, for the range combo boxes, in name order.
QStringList NamnposterAv(int tabell);

// The department codes of the persons (slot 4) cut to `bredd`: distinct,
// sorted, and `blank` blanks first when some person has none; `langst` gets
// the longest code's length.
QStringList Avdelningskoder(int bredd, int blank, int *langst = nullptr);

// The department code groups of a level: each distinct upper-cased leading
// part once, in order of the codes.
QStringList Avdelningsgrupper(const QStringList &koder, int niva);
// The group key of a department code at a level: L(niva), upper-cased.
QString Gruppnyckel(const QString &kod, int niva);

// Replaces every row of type `typ` in pslista.db: deletes them all under the lock.
void TaBortListrader(const QString &typ);
// Stores a person's mail text as a row of type `typ` (lines joined by CR LF).
void SparaListrad(const QString &psId, const QString &typ, const QDate &datum, const QStringList &rader);
// The page buffer as a mail's lines: dash fill and column codes as the text file writes them.
QStringList Epostrader(const QStringList &sida);

// The library's free text of a printout, a text file in the local-files
// directory ("perli.dat", "fragli.dat"): empty when the file is missing.
QStringList LasFritext(const QString &fil);
bool SparaFritext(const QString &fil, const QStringList &rader);

// Readers of journals, counted once per run: a journal's routing order is
// built the first time one of its readers is asked for, never per reader.
class TLasarraknare {
public:
    // Readers on the list that `psId` is on; 0 when the journal is missing
    // or the person is on none of its lists.
    int PaLista(const QString &tsId, const QString &psId);
    // Circulation rows of the journal.
    int Alla(const QString &tsId);

private:
    QHash<QString, QHash<QString, int>> m_paLista;  // journal id, RaknaPaCirkLista
    QHash<QString, int> m_alla;
};

class TFastUtskrift {
public:
    TFastUtskrift(int typ, int rubrik);
    virtual ~TFastUtskrift() = default;

    QStringList liLista;  // the page being built
    QDate Idag = QDate::currentDate();
    // Called after each record walked; the window lets the cancel button work.
    std::function<void(int)> Framsteg;
    // The page about to be output, for the window's page buffer.
    std::function<void(const QStringList &)> VisaSida;

    int Typ() const { return m_typ; }
    int Satt() const { return m_satt; }
    // Starts the output in mode `satt`, runs Skriv, closes the output: the
    // number of items printed, -1 when the output could not be started.
    int Kor(int satt);
    // Pages handed to the output in the last run.
    int Sidor() const { return m_sidor; }

    virtual void PNORub();
    // True when a new page was started for `antal` lines; a page holding only
    // its heading takes the block, which then runs on line by line.
    bool FNSidKontroll(int antal);

protected:
    // The printout's walk; the frame has opened the output.
    virtual int Skriv() = 0;
    // False when the output would hold nothing worth a sheet: the printer job is aborted.
    virtual bool Behall() const { return true; }

    // One line: cut to 120 characters; a full page breaks first.
    void Rad(const QString &rad);
    // Outputs the page; false when the user stopped the preview.
    bool MataUtSida();
    // Lines added since the heading.
    bool HarRader() const { return RadNrEfterRubrik() < RadNrNu(); }
    int RadNrEfterRubrik() const { return m_rubrikSlut; }
    int RadNrNu() const;
    // While a mail text is built the page never breaks.
    bool Epostlage = false;
    // Turns the page buffer into a mail for `psId` and gives its page number back.
    void SparaSomEpost(const QString &psId, const QString &typ);
    // The standard heading: organisation L(31), title L(bredd), page number at +70, date at +32.
    void Standardrubrik(int titelBredd, bool sidnummer = true);
    void SattRubrikSlut() { m_rubrikSlut = RadNrNu(); }

private:
    int m_typ;
    int m_rubrik;
    int m_satt = 0;
    int m_sidor = 0;
    int m_rubrikSlut = 0;
    // The heading lines of the running output, made for this title width.
    bool m_kors = false;
    int m_rubrikBredd = -1;
    QString m_rubrikRad;
    QString m_datumRad;
};
