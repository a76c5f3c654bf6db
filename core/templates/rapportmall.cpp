/*
 * Reads and writes report templates as text lines, each a two-digit section code followed by its
 * text. RapportmallRader turns a TRapportmall into lines section by section. LasRapportmall writes
 * those lines as ANSI with CRLF endings through ErsattOandradFil, or reads a file back, sending
 * each line by its code into the matching field or list. The name helpers check and build
 * "rappN.frm" names.
 */
#include "core/templates/rapportmall.h"

#include "core/templates/brevmall.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Gives the two-digit section code, for example "03" for 3.
QString Kod(int kod)
{
    return HogerJustera(QString::number(kod), 2, u'0');
}

QStringList *Textsektion(TRapportmall &mall, int kod)
{
    // Codes 1 and 2 are handled by the reader itself. Any code outside 3 to 18 gives null, so such
    // lines are skipped on read.
    switch (kod) {
    case 3: return &mall.Sortering;
    case 4: return &mall.Grupp;
    case 5: return &mall.Berakning;
    case 6: return &mall.SidRubrik;
    case 7: return &mall.GruppRubrik;
    case 8: return &mall.GruppSlut;
    case 9: return &mall.RapportSlut;
    default: return kod >= 10 && kod <= 18 ? &mall.Detalj[kod - 10] : nullptr;
    }
}

void Skriv(QStringList &ut, int kod, const QString &text)
{
    // Trailing blanks are dropped, and the stored line, code included, is cut to RapportFilBredd.
    ut << (Kod(kod) + TrimHoger(text)).left(RapportFilBredd);
}

// A text section up to its last line that holds anything.
void SkrivSektion(QStringList &ut, int kod, const QStringList &rader)
{
    // Only trailing empty lines are left out; empty lines inside a section are kept.
    qsizetype sista = -1;
    for (qsizetype i = 0; i < rader.size(); ++i)
        if (!TrimHoger(rader[i]).isEmpty()) sista = i;
    for (qsizetype i = 0; i <= sista; ++i) Skriv(ut, kod, rader[i]);
}

int GiltigtRegister(int reg)
{
    // A register outside 1 to 5 is read as 1.
    return reg >= 1 && reg <= 5 ? reg : 1;
}

}  // namespace

TRapportmall TomRapportmall()
{
    TRapportmall mall;
    for (int n = 1; n <= BerakningAntal; ++n) mall.Berakning << "BE." + QString::number(n);
    for (int i = 0; i < TomDetaljRader; ++i) mall.Detalj[0] << QString(RapportRadBredd, u' ');
    return mall;
}

bool GiltigtRapportnamn(const QString &filnamn)
{
    return !filnamn.isEmpty() && filnamn != u"." && !filnamn.contains(u'/') && !filnamn.contains(u'\\') &&
           !filnamn.contains(QStringLiteral("..")) && !filnamn.contains(QChar(0));
}

int Rapportnummer(const QString &filnamn)
{
    const QString namn = filnamn.toLower();
    // The match ignores case, so "RAPP12.FRM" gives 12. The digits are those between the
    // four-character "rapp" and ".frm".
    if (!namn.startsWith(u"rapp") || !namn.endsWith(u".frm")) return 0;
    const QString siffror = namn.mid(4, namn.size() - 8);
    // At most nine digits, so toInt cannot overflow. "rapp0.frm" also gives 0.
    if (siffror.isEmpty() || siffror.size() > 9) return 0;
    for (QChar c : siffror)
        if (c < u'0' || c > u'9') return 0;
    return siffror.toInt();
}

QString RapportFilnamn(int nr)
{
    return "rapp" + QString::number(nr) + ".frm";
}

QStringList RapportmallRader(const TRapportmall &mall)
{
    QStringList ut;
    Skriv(ut, 1, QString::number(mall.Register));
    Skriv(ut, 2, mall.Beskrivning);
    // Blank sort and group lines are dropped everywhere, while every calculation line is written.
    for (const QString &rad : mall.Sortering)
        if (!TrimHoger(rad).isEmpty()) Skriv(ut, 3, rad);
    for (const QString &rad : mall.Grupp)
        if (!TrimHoger(rad).isEmpty()) Skriv(ut, 4, rad);
    for (const QString &rad : mall.Berakning) Skriv(ut, 5, rad);
    SkrivSektion(ut, 6, mall.SidRubrik);
    SkrivSektion(ut, 7, mall.GruppRubrik);
    SkrivSektion(ut, 8, mall.GruppSlut);
    SkrivSektion(ut, 9, mall.RapportSlut);
    for (int k = 0; k < DetaljAntal; ++k) SkrivSektion(ut, 10 + k, mall.Detalj[k]);
    return ut;
}

bool LasRapportmall(int mode, const QString &filnamn, TRapportmall &mall, int kapacitet, TFilavtryck *avtryck)
{
    const QString fil = HamtaKatalog(kgGlobala) + filnamn;
    // Reading starts from a bare template, so no fields from an earlier template survive. A file
    // without "05" lines therefore has no calculated columns.
    if (mode == lsLas) mall = TRapportmall();
    if (!GiltigtRapportnamn(filnamn)) {
        if (mode == lsLas) mall = TomRapportmall();
        VisaIOFel(mode, fil);
        return false;
    }
    if (mode != lsLas) {
        QByteArray ut;
        for (const QString &rad : RapportmallRader(mall)) ut += TillAnsi(rad) + "\r\n";
        // Without `avtryck`, a default fingerprint is passed.
        TFilavtryck utanJamforelse;
        const int resultat = ErsattOandradFil(fil, ut, avtryck ? *avtryck : utanJamforelse);
        if (resultat == feFel) VisaIOFel(lsSkriv, fil);
        // Only feSparad counts as success. An error shows a message, and any other result returns
        // false silently.
        return resultat == feSparad;
    }
    if (avtryck) *avtryck = TFilavtryck{};
    // A missing file is not an error: it reads as the empty template, with the fingerprint from
    // SaknadFil.
    if (!QFileInfo::exists(fil)) {
        mall = TomRapportmall();
        if (avtryck) *avtryck = SaknadFil();
        return true;
    }
    QFile f(fil);
    if (!f.open(QIODevice::ReadOnly)) {
        mall = TomRapportmall();
        VisaIOFel(lsLas, fil);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (avtryck) *avtryck = Filavtryck(bytes);
    for (const QString &rad : DelaAnsiRader(bytes, RapportFilBredd)) {
        const int kod = LedandeTal(rad.left(2));
        const QString text = TrimHoger(rad.mid(2));
        if (kod == 1) {
            mall.Register = GiltigtRegister(LedandeTal(text));
        } else if (kod == 2) {
            // A negative capacity yields an empty description.
            mall.Beskrivning = text.left(qMax(0, kapacitet));
        } else if (QStringList *sektion = Textsektion(mall, kod)) {
            *sektion << (kod >= 10 ? VansterJustera(text, RapportRadBredd, u' ') : text);
        }
    }
    return true;
}
