#include "core/print/funkprn.h"

#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtMath>

int UtskriftSatt = UtSkrivare;
QFont UtskriftsFont;
QColor UtskriftsFarg(Qt::black);
int SkrivarUpplosning = 300;
int RadHojd = 0;
int TeckenBredd = 0;
int RaderPerSida = 0;
int ToppMarginal = 0;
int VansterMarginal = 1;
int CirkListTyp = 1;
int EtikettBredd = 1;
int EtikettAntal = 1;
int SidNr = 0;
int RadNr = 0;
bool Avbryt = false;
QFile TextFil;
QString TextFilNamn;
int AntalSidor = 0;
int AktuellSida = 0;
QString PdfFil;
QString UtskriftsNamn;
Skrivarurval SkrivarUrval = Skrivarurval::Systemets;

namespace {

struct Motor {
    QPrinter *skrivare = nullptr;
    QPainter *malare = nullptr;
    QFont kanvasFont;
    int sidorUt = 0;  // pages output by the running job
    SidVisare visare;
    PdfFragare fragare;
    // A text-file page and line, kept so that their room is reused.
    QByteArray sida;
    QString rad;
};

Motor &M()
{
    static Motor m;
    return m;
}

void FrigorSkrivare()
{
    Motor &m = M();
    if (m.malare && m.malare->isActive()) m.malare->end();
    delete m.malare;
    m.malare = nullptr;
    delete m.skrivare;
    m.skrivare = nullptr;
}

QString SkrivarNamn(const QPrinter *p)
{
    return p->outputFormat() == QPrinter::PdfFormat ? PdfSkrivare : p->printerName();
}

QPrinter *NySkrivare(const QString &namn)
{
    auto *p = new QPrinter(QPrinter::HighResolution);
    if (namn == PdfSkrivare) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setPageSize(QPageSize(QPageSize::A4));
    } else {
        p->setPrinterName(namn);
    }
    return p;
}

int SnappaUpplosning(int dpi)
{
    if (dpi < 100) return 75;
    if (dpi < 225) return 150;
    if (dpi < 450) return 300;
    if (dpi < 900) return 600;
    return 1200;
}

const TSkrivarInst &Installning(int typ)
{
    const TListInst &l = UtskriftsFormat.Lista[qBound(0, typ, 4)];
    return UtskriftsFormat.Skrivare[l.Skrivare == 2 ? 1 : 0];
}

int Kolumn(QChar kod)
{
    return kod.unicode() + 1;
}

QFontMetrics Metrik(int satt)
{
    return satt == UtSkrivare ? QFontMetrics(M().kanvasFont, Skrivare()) : QFontMetrics(UtskriftsFont);
}

// The longest start of a text that is at most `rum` wide on paper (mode 0,
// measured as it is drawn, in one run) or in the preview font (mode 1),
// without the blanks at its end.
QString Passa(int satt, const QString &text, qreal rum)
{
    qsizetype n = 0;
    if (satt == UtSkrivare) {
        const QFontMetricsF fm(M().kanvasFont, Skrivare());
        qsizetype hogst = text.size();
        while (n < hogst) {
            const qsizetype mitt = (n + hogst + 1) / 2;
            if (fm.horizontalAdvance(text.left(mitt)) <= rum)
                n = mitt;
            else
                hogst = mitt - 1;
        }
    } else {
        const QFontMetrics fm = Metrik(satt);
        int bredd = 0;
        for (; n < text.size(); ++n) {
            bredd += fm.horizontalAdvance(text[n]);
            if (bredd > rum) break;
        }
    }
    while (n > 0 && text[n - 1] == u' ') --n;
    return text.left(n);
}

// Column codes of the preview become blanks up to the column, counted in
// the preview font. A column keeps its place: text running into it is cut
// one blank short of it.
QString UtvidgaKolumner(const QString &rad)
{
    const int medel = MedelTeckenBredd(UtSkarm);
    const int blank = TextBredd(UtSkarm, " ");
    QString ut;
    for (int i = 0; i < rad.size(); ++i) {
        if (rad[i] != KolumnKod) {
            ut += rad[i];
            continue;
        }
        if (i + 1 >= rad.size()) break;
        const int mal = (Kolumn(rad[++i]) - 1) * medel;
        ut = Passa(UtSkarm, ut, mal - blank);
        const int antal = blank > 0 ? (mal - TextBredd(UtSkarm, ut)) / blank : 0;
        if (antal > 0) ut += QString(antal, ' ');
    }
    return ut;
}

// A text-file line into `ut`, whose room is reused from line to line: the
// same rule as the preview with one column a character, so a column code
// cuts the text before it to one short of the column, drops the blanks at
// its end and pads to the column.
void TextfilRadTill(QString &ut, const QString &rad)
{
    const QString justerad = JusteraKolumn(UtTextfil, rad);
    const QStringView text = QStringView(justerad).first(qMin(justerad.size(), qsizetype(SkarmBredd)));
    ut.resize(0);
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype kod = text.indexOf(KolumnKod, i);
        if (kod < 0) kod = text.size();
        ut.append(text.sliced(i, kod - i));
        if (kod + 1 >= text.size()) break;
        const qsizetype mal = Kolumn(text[kod + 1]) - 1;
        qsizetype n = qBound(qsizetype(0), mal - 1, ut.size());
        while (n > 0 && ut[n - 1] == u' ') --n;
        ut.truncate(n);
        if (mal > n) ut.resize(mal, u' ');
        i = kod + 2;
    }
}

// UTF-8 as QString::toUtf8 gives it; a line of ASCII, the common case, is copied without a conversion.
void LaggTillUtf8(QByteArray &ut, const QString &text)
{
    const qsizetype start = ut.size();
    ut.resize(start + text.size());
    char *p = ut.data() + start;
    const QChar *c = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (c[i].unicode() >= 0x80) {
            ut.resize(start);
            ut += text.toUtf8();
            return;
        }
        p[i] = char(c[i].unicode());
    }
}

// A line as it goes on paper: its runs of text, each at its x, and where
// the widest run ends. Each run ends one blank short of the next column.
struct TPappersrad {
    struct Del {
        int x;
        QString text;
    };
    QList<Del> delar;
    qreal slutet = 0;
};

TPappersrad DelaRad(const QString &rad)
{
    const QFontMetricsF fm(M().kanvasFont, Skrivare());
    const qreal blank = fm.horizontalAdvance(u' ');
    TPappersrad ut;
    int x = 1;
    int kolumn = 0;  // where the run's column starts; the line's first run is drawn one unit in
    QString del;
    auto lagg = [&](QString text) {
        if (!text.isEmpty()) {
            ut.slutet = qMax(ut.slutet, x + fm.horizontalAdvance(text));
            ut.delar.append({x, std::move(text)});
        }
        del.clear();
    };
    for (int i = 0; i < rad.size(); ++i) {
        if (rad[i] != KolumnKod) {
            del += rad[i];
            continue;
        }
        if (i + 1 >= rad.size()) break;
        const int nasta = (Kolumn(rad[++i]) - 1) * TeckenBredd;
        lagg(Passa(UtSkrivare, del, nasta - blank - kolumn));
        x = kolumn = nasta;
    }
    while (del.endsWith(u' ')) del.chop(1);
    lagg(del);
    return ut;
}

// A page whose widest line passes the printable width of the page is drawn
// narrower, all its lines alike so that their columns stay in line: no
// character is lost and nothing passes the edge.
void RitaSida(QPainter &m, const QStringList &rader, int upp)
{
    const int kant = Skrivare()->width();
    QList<TPappersrad> sida;
    qreal slutet = 0;
    for (const QString &rad : rader) {
        sida.append(DelaRad(JusteraKolumn(UtSkrivare, rad)));
        slutet = qMax(slutet, sida.last().slutet);
    }
    const bool smalna = slutet > kant;
    if (smalna) {
        m.save();
        m.scale(kant / slutet, 1.0);
    }
    for (int i = 0; i < sida.size(); ++i)
        for (const TPappersrad::Del &d : std::as_const(sida[i].delar)) m.drawText(d.x, RadHojd * i + upp, d.text);
    if (smalna) m.restore();
}

bool SkrivSkarmsida(const QStringList &rader)
{
    FastPost p(SkarmPostStorlek);
    for (int i = 0; i < rader.size(); ++i) p.sattText(i * (SkarmBredd + 1), SkarmBredd, rader[i].left(SkarmBredd));
    p.sattText(int(rader.size()) * (SkarmBredd + 1), SkarmBredd, SkarmSlut);
    QFile f(SkarmFilNamn());
    const bool ok = f.open(QIODevice::ReadWrite) && f.seek(qint64(AntalSidor) * SkarmPostStorlek) &&
                    f.write(p.bytes()) == SkarmPostStorlek;
    if (!ok) {
        VisaIOFel(lsSkriv, SkarmFilNamn());
        return false;
    }
    ++AntalSidor;
    AktuellSida = AntalSidor;
    return true;
}

}  // namespace

QStringList SkrivarLista()
{
    QStringList lista;
    if (SkrivarUrval == Skrivarurval::Inga) return lista;
    if (SkrivarUrval == Skrivarurval::Systemets) lista = QPrinterInfo::availablePrinterNames();
    lista << PdfSkrivare;
    return lista;
}

int StandardSkrivare()
{
    const QStringList lista = SkrivarLista();
    if (lista.isEmpty()) return -1;
    return qMax(0, lista.indexOf(QPrinterInfo::defaultPrinterName()));
}

QPrinter *Skrivare()
{
    Motor &m = M();
    if (!m.skrivare) {
        const QStringList lista = SkrivarLista();
        const int i = StandardSkrivare();
        m.skrivare = NySkrivare(i >= 0 ? lista[i] : PdfSkrivare);
        qAddPostRoutine(FrigorSkrivare);
    }
    return m.skrivare;
}

int SkrivarIndex()
{
    return SkrivarLista().indexOf(SkrivarNamn(Skrivare()));
}

void ValjSkrivare(int index)
{
    const QStringList lista = SkrivarLista();
    if (index < 0 || index >= lista.size()) return;
    QPrinter *p = Skrivare();
    // The same printer keeps what its print dialog set.
    if (SkrivarNamn(p) == lista[index] || M().malare) return;
    delete p;
    M().skrivare = NySkrivare(lista[index]);
}

void ValjTypensSkrivare(int typ)
{
    const int index = Installning(typ).SkrivarIndex;
    ValjSkrivare(index >= 0 && index < SkrivarLista().size() ? index : StandardSkrivare());
}

QFont HamtaInstFont(const TSkrivarInst &inst)
{
    QFont f(inst.FontNamn);
    if (inst.FontStorlek > 0) f.setPointSize(inst.FontStorlek);
    f.setBold(inst.FontStil & 1);
    f.setItalic(inst.FontStil & 2);
    f.setUnderline(inst.FontStil & 4);
    f.setStrikeOut(inst.FontStil & 8);
    return f;
}

QColor HamtaInstFarg(const TSkrivarInst &inst)
{
    // Negative values name system colours; text colour is black.
    const int c = inst.FontFarg;
    if (c < 0 || c > 0xFFFFFF) return Qt::black;
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void SattInstFont(TSkrivarInst &inst, const QFont &font)
{
    inst.FontNamn = font.family().left(32);
    inst.FontStorlek = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    inst.FontHojd = -qRound(inst.FontStorlek * 300 / 72.0);
    inst.FontStil = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
                    (font.strikeOut() ? 8 : 0);
}

void SattSkrivarFont(int typ)
{
    LasSkrivUtskriftsformat(lsLas, UtskriftsFormat);
    const TSkrivarInst &inst = Installning(typ);
    UtskriftsFont = HamtaInstFont(inst);
    UtskriftsFarg = HamtaInstFarg(inst);
}

bool StartaUtskrift(int typ)
{
    if (SkrivarLista().isEmpty()) {
        Meddelande(HamtaText(txIngenSkrivare), mtVarning, MB_OK);
        return false;
    }
    typ = qBound(0, typ, 4);
    ValjTypensSkrivare(typ);

    QPrinter *p = Skrivare();
    SkrivarUpplosning = SnappaUpplosning(p->resolution());
    p->setResolution(SkrivarUpplosning);
    const int sidHojd = p->height();

    M().kanvasFont = UtskriftsFont;
    const QFontMetrics fm(M().kanvasFont, p);
    RadHojd = fm.height() + 2;
    // The advances are fractional; rounding the average up keeps the text of
    // a fixed-pitch font within its columns however long it is.
    const QFontMetricsF fmf(M().kanvasFont, p);
    qreal bredd = fmf.horizontalAdvance(QStringLiteral("ÅÄÖ"));
    for (int c = 32; c <= 127; ++c) bredd += fmf.horizontalAdvance(QChar(c));
    TeckenBredd = qCeil(bredd / 99);

    const TListInst &l = UtskriftsFormat.Lista[typ];
    RaderPerSida = sidHojd / RadHojd - MmTillEnhetX(l.MarginalTopp) - MmTillEnhetX(l.MarginalBotten);
    VansterMarginal = MmTillEnhetY(l.MarginalVanster);
    ToppMarginal = MmTillEnhetX(l.MarginalTopp);
    const TListInst &c = UtskriftsFormat.Lista[0];
    CirkListTyp = c.Layout;
    EtikettBredd = c.EtikettBredd;
    EtikettAntal = c.EtikettHojd;
    return true;
}

bool OppnaUtskrift(int satt)
{
    Motor &m = M();
    m.sidorUt = 0;
    switch (satt) {
    case UtSkrivare: {
        QPrinter *p = Skrivare();
        if (SkrivarNamn(p) == PdfSkrivare) {
            QString fil = PdfFil;
            if (fil.isEmpty() && !m.fragare) {
                // Nothing can ask for the file: say so rather than print nothing.
                VisaIOFel(lsSkriv, PdfSkrivare, QStringLiteral("ingen fil är vald"));
                return false;
            }
            if (fil.isEmpty()) fil = m.fragare(UtskriftsNamn);
            if (fil.isEmpty()) return false;
            p->setOutputFileName(fil);
        }
        auto *malare = new QPainter;
        if (!malare->begin(p)) {
            delete malare;
            VisaIOFel(lsSkriv, SkrivarNamn(p) == PdfSkrivare ? p->outputFileName() : p->printerName());
            return false;
        }
        malare->setFont(m.kanvasFont);
        malare->setPen(UtskriftsFarg);
        m.malare = malare;
        return true;
    }
    case UtSkarm: {
        AntalSidor = 0;
        AktuellSida = 0;
        QFile f(SkarmFilNamn());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            VisaIOFel(lsSkriv, SkarmFilNamn());
            return false;
        }
        return true;
    }
    case UtTextfil:
        TextFil.close();
        TextFil.setFileName(TextFilNamn);
        if (TextFilNamn.isEmpty() || !TextFil.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            VisaIOFel(lsSkriv, TextFilNamn);
            return false;
        }
        return true;
    default:
        return false;
    }
}

int NySida(int satt, const QStringList &rader)
{
    Motor &m = M();
    switch (satt) {
    case UtSkrivare: {
        if (!m.malare) return 0;
        // A new sheet only after one was printed, so the job never starts blank.
        if (m.sidorUt > 0) Skrivare()->newPage();
        RitaSida(*m.malare, rader, m.malare->fontMetrics().ascent());
        ++m.sidorUt;
        return 0;
    }
    case UtSkarm: {
        QStringList visade;
        for (const QString &rad : rader) visade << UtvidgaKolumner(JusteraKolumn(UtSkarm, rad).left(200));
        // A record holds 99 lines and the end mark; a longer page goes on in the next record.
        int start = 0;
        do {
            const QStringList del = visade.mid(start, SkarmRader - 1);
            if (!SkrivSkarmsida(del)) return 1;
            if (m.visare && m.visare(del) == 1) return 1;
            start += SkarmRader - 1;
        } while (start < visade.size());
        return 0;
    }
    case UtTextfil: {
        QByteArray &sida = m.sida;
        sida.resize(0);
        if (m.sidorUt > 0) sida += "\f\r\n";
        // For people to read, not read back: UTF-8, as every editor shows it.
        for (const QString &rad : rader) {
            TextfilRadTill(m.rad, rad);
            LaggTillUtf8(sida, m.rad);
            sida += "\r\n";
        }
        if (TextFil.write(sida) != sida.size()) {
            VisaIOFel(lsSkriv, TextFil.fileName());
            return 1;
        }
        ++m.sidorUt;
        return 0;
    }
    default:
        return 0;
    }
}

void StangUtskrift(int satt)
{
    Motor &m = M();
    switch (satt) {
    case UtSkrivare:
    case UtAvbrytJobb:
        if (!m.malare) return;
        if (satt == UtAvbrytJobb) Skrivare()->abort();
        m.malare->end();
        delete m.malare;
        m.malare = nullptr;
        if (satt == UtAvbrytJobb && SkrivarNamn(Skrivare()) == PdfSkrivare)
            QFile::remove(Skrivare()->outputFileName());
        return;
    case UtTextfil:
        TextFil.close();
        return;
    default:
        return;
    }
}

QString PositionsText(int kolumn)
{
    return QString(KolumnKod) + QChar(char16_t(qMax(1, kolumn) - 1));
}

QString JusteraKolumn(int satt, const QString &rad)
{
    int i = 0;
    while (i < rad.size() && rad[i] != StreckMarke) i += rad[i] == KolumnKod ? 2 : 1;
    if (i >= rad.size()) return rad;
    const QString efter = rad.mid(i + 1);
    int bredd = 0;
    if (efter.startsWith(KolumnKod))
        bredd = efter.size() > 1 ? (Kolumn(efter[1]) - 1) * MedelTeckenBredd(satt) : 0;
    else
        bredd = TextBredd(satt, TrimHoger(efter));
    const int streck = TextBredd(satt, "-");
    return rad.left(i) + QString(streck > 0 ? qMax(0, bredd / streck) : 0, '-');
}

int TextBredd(int satt, const QString &text)
{
    if (satt != UtSkrivare && satt != UtSkarm) return int(text.size());
    const QFontMetrics fm = Metrik(satt);
    int bredd = 0;
    for (QChar c : text) bredd += fm.horizontalAdvance(c);
    return bredd;
}

int MedelTeckenBredd(int satt)
{
    if (satt == UtSkrivare) return TeckenBredd;
    if (satt != UtSkarm) return 1;
    int bredd = TextBredd(UtSkarm, QStringLiteral(" ÅÄÖ"));
    for (char16_t c = u'A'; c <= u'Z'; ++c) bredd += TextBredd(UtSkarm, QString(QChar(c)));
    return bredd / 30;
}

int MmTillEnhetX(int mm)
{
    return RadHojd > 0 ? (SkrivarUpplosning / 25) * mm / RadHojd : 0;
}

int MmTillEnhetY(int mm)
{
    return TeckenBredd > 0 ? (SkrivarUpplosning / 25) * mm / TeckenBredd + 1 : 1;
}

QString TextfilRad(const QString &rad)
{
    QString ut;
    TextfilRadTill(ut, rad);
    return ut;
}

QString ForeslaFilnamn(const QString &namn, const QString &andelse)
{
    QString ut;
    for (QChar c : namn)
        ut += c.category() == QChar::Other_Control || QStringLiteral("\\/:*?\"<>|").contains(c) ? QChar(u' ') : c;
    ut = ut.simplified().left(64);
    // A leading dot hides the file; a trailing dot is lost on a Windows share.
    while (ut.startsWith(u'.') || ut.startsWith(u' ')) ut.remove(0, 1);
    while (ut.endsWith(u'.') || ut.endsWith(u' ')) ut.chop(1);
    return (ut.isEmpty() ? QStringLiteral("Utskrift") : ut) + u'.' + andelse;
}

QString SkarmFilNamn()
{
    return HamtaKatalog(kgLokala) + "Screen" + (TerminalAnvandare > 0 ? QString::number(TerminalAnvandare) : QString()) +
           ".dat";
}

QStringList LasSkarmsida(int sida)
{
    FastPost p(SkarmPostStorlek);
    if (sida < 1 || !LasFastPost(SkarmFilNamn(), sida - 1, p)) return {};
    QStringList rader;
    for (int i = 0; i < SkarmRader; ++i) {
        const QString rad = p.text(i * (SkarmBredd + 1), SkarmBredd);
        if (rad == SkarmSlut) break;
        rader << rad;
    }
    return rader;
}

void SattSidVisare(SidVisare visare)
{
    M().visare = std::move(visare);
}

void SattPdfFragare(PdfFragare fragare)
{
    M().fragare = std::move(fragare);
}

bool FragaAvbrytUtskrift()
{
    if (Meddelande(HamtaText(82), mtFraga, MB_YESNO) != ID_YES) return false;
    Avbryt = true;
    return true;
}
