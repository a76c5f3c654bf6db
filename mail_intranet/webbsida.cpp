/*
 * Builds the preview of an intranet page. ByggWebbsida uses the page command to choose a frame and
 * the values for its placeholders, and FLSendSida fills that frame through the recursive Fyll. The
 * frame is the stored "definfo" fragment unless a frame command supplies the on-screen text
 * instead. SkrivWebbsida then writes the result to the file that WebbsidansFil names.
 */
#include "mail_intranet/webbsida.h"

#include "core/data/dbanrop.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "mail_intranet/html.h"
#include "mail_intranet/webbinnehall.h"

#include <QSaveFile>
#include <QStringList>

namespace {

// Deeper than any frame nests its fragments; a guard, not a layout rule.
constexpr int MaxDjup = 16;

// Copies the text up to each "<#name>" and puts the recursively filled value in its place.
// `pagaende` holds the names on the current path. `stopp` is shared by every level, so an unknown
// name also stops the outer calls, and each keeps its own rest unfilled. A name already on the
// path, or one past MaxDjup levels, is dropped with nothing in its place: with A = "x<#A>y",
// "<#A>" gives "xy".
QString Fyll(const QString &text, const QHash<QString, QString> &varden, QStringList &pagaende, bool &stopp)
{
    QString ut;
    qsizetype pos = 0;
    while (!stopp) {
        const qsizetype p = text.indexOf(QLatin1String("<#"), pos);
        if (p < 0) break;
        const qsizetype q = text.indexOf(u'>', p + 2);
        const QString namn = q < 0 ? QString() : text.mid(p + 2, q - p - 2);
        // On a stop, pos still points before this "<#", so the return keeps the placeholder and
        // all that follows as written.
        if (q < 0 || !varden.contains(namn)) {
            stopp = true;
            break;
        }
        ut += text.mid(pos, p - pos);
        if (!pagaende.contains(namn) && pagaende.size() < MaxDjup) {
            pagaende << namn;
            ut += Fyll(varden.value(namn), varden, pagaende, stopp);
            // Popped after the value, so a name may appear again beside itself, only not inside
            // itself.
            pagaende.removeLast();
        }
        pos = q + 1;
    }
    return ut + text.mid(pos);
}

// Gives 26 links, A to Z, each followed by a space. The letter is both the BB parameter and the
// link text.
QString Bokstavslista(const QString &modul)
{
    QString ut;
    for (char c = 'A'; c <= 'Z'; ++c)
        ut += QStringLiteral("<A HREF=\"/lunavik/%1/lista?BB=%2\">%2</A> ").arg(modul, QChar::fromLatin1(c));
    return ut;
}

// The first person in name order, whose eyes the pages are seen through.
bool ForstaPerson(TPost &ps)
{
    // ForstaPost returns true when there is no row, so this is true when a person was read into
    // ps.
    return !ForstaPost(tbPsReg, ixSekundar, ps);
}

}  // namespace

QString FLSendSida(const QString &ram, const QHash<QString, QString> &varden)
{
    QStringList pagaende;
    bool stopp = false;
    return Fyll(ram, varden, pagaende, stopp);
}

QString ByggWebbsida(const TWebbsidaUppdrag &uppdrag, const QDate &idag)
{
    // What the page reads is one state, its files' locks taken once.
    const LasKorning korning({tbTsReg, tbPsReg, tbLvReg, tbAmReg, tbTsAmne, tbTsLev, tbTsAnm, tbPsTsCirk, tbPsTsDir,
                              tbAnKom, tbURL, tbDagAnkom, tbTocInfo, tbHTML, tbBestall, tbWVillkor});
    const TWebbkontext ktx{uppdrag.Version, uppdrag.Sprak, uppdrag.Mall, idag};
    const auto fragment = [&](const char *namn) { return HamtaFragment(namn, ktx.Version, ktx.Sprak); };
    QString infodel, personId, personNamn, tsLista, tjLedig, sprak;
    QString ram = fragment("definfo");
    const auto person = [&](TPost &ps) {
        if (!ForstaPerson(ps)) return false;
        personId = KodaHtml(ps[fPsReg::PsId]);
        personNamn = KodaHtml(ps[fPsReg::Namn]);
        return true;
    };

    const QString &sida = uppdrag.Sida;
    // Only backslash commands are matched by name, case-insensitively through upper-casing. Other
    // commands are compared to Sida exactly.
    const QString namn = sida.startsWith(u'\\') ? sida.mid(1).toUpper() : QString();
    TPost ps;
    if (namn == u"LOSEN") {
        person(ps);
        infodel = uppdrag.Text + fragment("avslut");
    } else if (namn == u"VISATJL") {
        if (person(ps) && KopplingPs[6] > 0)
            tjLedig = "<INPUT TYPE=\"text\" NAME=\"tjledig\" SIZE=20 value=\"" +
                      KodaHtml(SlotVarde(ps, KopplingPs, 6)) + "\">";
        infodel = uppdrag.Text + fragment("avslut");
    } else if (namn == u"TSBEST") {
        if (person(ps)) tsLista = ByggBestallningsformular(ps[fPsReg::PsId]);
        infodel = uppdrag.Text + fragment("avslut");
    } else if (sida == u"MinaTs") {
        infodel = (ForstaPerson(ps) ? ByggMinaTs(ktx, ps[fPsReg::PsId]) : QString()) + fragment("minats") +
                  fragment("avslut");
    } else if (sida == u"TsEnsam") {
        TPost ts;
        infodel = (!ForstaPost(tbTsReg, ixSekundar, ts) ? ByggTsEnstaka(ktx, ts[fTsReg::TsId]) : QString()) +
                  fragment("avslut");
    } else if (sida == u"TsLista") {
        infodel = fragment("tslist") + ByggTitellista(ktx, "A", "tsenstaka", TListslag::Tidskrifter) +
                  fragment("avslut");
    } else if (sida == u"Ankomst") {
        infodel = fragment("ankom") + ByggAnkomstlista(ktx) + fragment("avslut");
    } else if (sida == u"Bestallda") {
        infodel = fragment("bestlist") + ByggBestallda(ktx) + fragment("avslut");
    } else if (sida == u"VisaSprak") {
        sprak = ByggSprakval(HamtaMall(ktx, "WEB99"), ktx.Sprak);
        infodel = fragment("sprak") + fragment("avslut");
    } else if (namn == u"MENYRAM") {
        // MAILADRESS also gets infodel, so the frame's address placeholder shows this opening
        // mailto anchor.
        infodel = "<A HREF=\"mailto:" + KodaHtml(ComGlo.EMail.trimmed()) + "\">";
        ram = uppdrag.Text;
    } else if (namn == u"BIBLRAM" || namn == u"DEFINFO") {
        ram = uppdrag.Text;
    } else if (!namn.isEmpty()) {
        infodel = uppdrag.Text;
    }

    const QHash<QString, QString> varden{
        {"MODULENAME", ktx.Modul}, {"INFODEL", infodel},       {"MAILADRESS", infodel},
        {"AMNE", QString()},       {"BOKSTAVLISTA", Bokstavslista(ktx.Modul)},
        {"PERSONID", personId},    {"PERSONNAMN", personNamn}, {"TSLISTA", tsLista},
        {"TJLEDIG", tjLedig},      {"SPRAK", sprak}};
    return FLSendSida(ram, varden);
}

QString WebbsidansFil()
{
    return HamtaKatalog(kgLokala) + "tt.html";
}

bool SkrivWebbsida(const QString &fil, const QString &html, QString *fel)
{
    // QSaveFile writes to a temporary file, and only commit replaces `fil`. When open or write
    // fails, commit is skipped and the old file stays.
    QSaveFile f(fil);
    if (f.open(QIODevice::WriteOnly) && f.write("\xEF\xBB\xBF" + html.toUtf8()) >= 0 && f.commit()) return true;
    if (fel) *fel = f.errorString();
    return false;
}
