#pragma once
// The report runner without its window: the run's name/value list, the
// typed conditions, the selection and its sort keys, the calculated columns
// and the sections of a report, page by page through the print engine.

#include "core/data/dbanrop.h"
#include "core/templates/mallfalt.h"
#include "core/templates/rapportmall.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

constexpr int VillkorAntal = 9;
constexpr int VillkorBredd = 25;  // a condition's field code and value are at most this long
constexpr int SortBredd = 30;     // one sort or group value in a key

enum VillkorOperator : int { voLika = 0, voMindre = 1, voStorre = 2, voMindreLika = 3, voStorreLika = 4, voSkild = 5 };

struct TRapportvillkor {
    bool Och = false;      // "and" with the rows before; row 1 has none
    QString Falt;          // the code as the catalogue spells it
    int Index = -1;        // its line in the name/value list
    int Operator = voLika;
    bool Numerisk = false;  // "#" before the value
    QString Varde;          // upper case, at most VillkorBredd, a blank when empty
};

// The condition rows of the window (row 1 first) into conditions; `och`
// holds the "and" choice of each row. Rows after the first blank one are not
// read. The operator is the leftmost one in the row, a two-character one
// winning at the same place; blanks round the code and the value are
// ignored. Returns -1, or the index of the first row without an operator or
// with a code that is not in `katalog`.
int TolkaVillkor(const QStringList &rader, const QList<bool> &och, const QStringList &katalog,
                 QList<TRapportvillkor> &villkor);
// True when the record whose values stand in `katalog` passes: "and" binds
// tighter than "or"; no conditions pass every record.
bool UppfyllerVillkor(const QList<TRapportvillkor> &villkor, const QStringList &katalog);

// Amounts: fixed point with four decimals.
using TBelopp = qint64;
constexpr TBelopp BeloppEtt = 10000;
// Leading blanks, an optional "-", digits with at most one "." or "," and
// up to four decimals (a fifth rounds); 0 when unreadable.
TBelopp LasBelopp(const QString &text);
// "-12.3400"
QString BeloppText(TBelopp belopp);
// Rounded to a whole number, half away from zero, with the locale's thousands separator.
QString AvrundatBelopp(TBelopp belopp);
// An expression of operands joined by one kind of operator: the first of
// "(*)", "(/)", "(+)", "(-)" that occurs splits it, left to right; division
// by zero gives 0. `operand` gives the value of one operand.
TBelopp BeraknaUttryck(const QString &uttryck, const std::function<TBelopp(const QString &)> &operand);
// The columns n (1..9) whose "<BE.n>" a line holds.
QList<int> AnvandaKolumner(const QString &rad);

// The related kinds of a register, in the order of their sections "11" on.
QStringList RelateradeSorter(int reg);

// A selected record: its sort key and, beside it, its key in the register,
// where the run keeps the record as it was selected, and the counts its
// entries took then.
struct TSortpost {
    QString Nyckel;
    QString Id;
    qsizetype Post = -1;
    QStringList Extra;
};

class TRapportkorning {
public:
    explicit TRapportkorning(const TRapportmall &mall);

    TRapportmall Mall;
    QStringList liVarde;      // the run's name/value list
    QList<TSortpost> liSort;  // the selection, sorted
    QStringList liLista;      // the page being built

    // The gauge: value and maximum. Called with every step; the window decides what to show.
    std::function<void(int, int)> Framsteg;
    // The page about to be output, for the window's page buffer.
    std::function<void(const QStringList &)> VisaSida;

    int Tabell() const { return Mall.Register; }
    // The window's field list: the catalogue, the operators and "#".
    QStringList Faltlista() const;

    void LaddaReg(const TPost &post);
    void LaddaBeRakning(const QString &kod);
    // The calculated columns a line prints (AnvandaKolumner): rounded to
    // whole numbers for the line, then back to 0 after it.
    void TaBortDecimalBerakn(const QList<int> &kolumner);
    void NollStallBerakn(const QList<int> &kolumner);
    TBelopp Kolumn(int n) const { return m_kolumn[n - 1]; }

    // Fills liSort with the records that pass; false, liSort empty, when
    // Avbryt ended it.
    bool Valj(const QList<TRapportvillkor> &villkor);
    // The record loaded in liVarde: its sort and group keys, from the codes Valj prepared.
    QString Sortnyckel() const;
    QString Gruppnyckel() const;
    QString Postnyckel(const TPost &post) const;

    // Selects, then prints to output mode `satt`: the number of items
    // processed, -1 when the output could not be started.
    int Kor(int satt, const QList<TRapportvillkor> &villkor);
    // Prints liSort to the open output; the number of items processed.
    int Skriv();

    void PNORub();
    bool FNSidKontroll(int antal);
    void SkrivGruppRubrik();
    void SkrivGruppSlut();
    void SkrivRapportSlut();
    void SkrivDetalj();

private:
    // A section line as the run prints it: merged, and the calculated columns it uses.
    struct TRapportrad {
        TForberedRad Rad;
        QList<int> Kolumner;
    };
    // The selected records, each with only the fields the printing reads,
    // their texts back to back: a run over many records keeps none whole.
    class TSparadePoster {
    public:
        // Keeps the fields `falt` of each record; room for `antal` records.
        void Borja(QList<int> falt, qsizetype antal);
        // Returns the record's number.
        qsizetype LaggTill(const TPost &post);
        // Record `nr`'s kept fields into `post`; its other fields stay as they are.
        void Las(qsizetype nr, TPost &post) const;

    private:
        QList<int> m_falt;
        QString m_text;
        std::vector<qsizetype> m_slut;  // where each kept field of each record ends in m_text
        qsizetype m_antal = 0;
    };

    // The first sort field is the one the register's name index orders by
    // first: the selection walks that index and is then mostly in order.
    bool SorteradPaNamn() const;
    // Whether liSort stands as the sort would leave it.
    bool ArSorterad() const;
    // Prepares the codes of Mall.Sortering and Mall.Grupp once for the run.
    void ForberedNycklar();
    // Which registers' extra entries the template or the conditions use.
    void SokExtraVarden(const QList<TRapportvillkor> &villkor);
    QStringList ExtraVarden(int reg, const TPost &post) const;
    void FyllRegister(int reg, const TPost &post, const QStringList &extra);
    // The fields of a record of `reg` that the selection and the printing read.
    QList<int> Postfalt(int reg) const;
    void LaggTill(const QString &rad);
    const TRapportrad &Rapportrad(const QString &rad) const;
    const TForberedRad &Forberedd(const QString &rad) const;
    QString Ersatt(const QString &rad) const;
    void Sidbrytning();
    void SkrivRelaterade(const QString &sort);
    void SkrivSektionsrad(const QString &rad);
    TBelopp Operand(const QString &operand) const;
    void SattKolumn(int n, TBelopp varde);

    QStringList m_katalog;  // the name/value list without values
    QStringList m_koder;    // each entry's first KodBredd characters, padded
    std::array<TRegistergrupp, 6> m_grupper;
    QString m_tsIdKod;  // the journal id's code, whose sort value is its number right-aligned
    std::array<qsizetype, 6> m_gruppStart{};  // each register group's entries in the list
    std::array<qsizetype, 6> m_gruppAntal{};
    std::array<QList<qsizetype>, BerakningAntal> m_kolumnIndex;  // the entries of "BE.n"
    mutable QHash<QString, TRapportrad> m_rader;
    mutable QHash<QString, TForberedRad> m_forberedda;
    struct TSortfalt {
        TForberedRad Rad;
        bool TsId = false;  // the journal id's code: its value right-aligned in ten digits
    };
    std::vector<TSortfalt> m_sortfalt;
    std::vector<TForberedRad> m_gruppfalt;
    QByteArray m_marke;  // the table as the selection read it
    TSparadePoster m_poster;  // the selected records, in the order read
    std::array<bool, 6> m_extra{};
    std::array<TBelopp, BerakningAntal> m_kolumn{};
    const TPost *m_post = nullptr;  // the record being printed
    int m_rubrikRader = 0;
    QString m_marginal;  // the left margin's column code
    std::optional<int> m_marginalVid;  // the margin it was made for
    bool m_stoppad = false;  // the preview was stopped: no further page goes out
};
