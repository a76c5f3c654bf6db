/*
 * Checks, formats and stores the rows of the extra circulation list. A row is a TExtraVal in the
 * dialog and seven text cells in the grid and the file. ByggExtraRad checks a TExtraVal and makes
 * the cells, and TolkaExtraCeller turns cells back into a TExtraVal. SparaExtraLista writes seven
 * lines a row, and LasExtraLista reads them back in blocks of seven. Every journal lookup goes
 * through LasTidskrift, which refuses an empty id, or one with control characters, before
 * searching the register.
 */
#include "workflow/extralista.h"

#include "core/data/dbanrop.h"
#include "core/links/lankrader.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/strangrutiner.h"

#include <QFile>
#include <algorithm>

namespace {

bool HarStyrtecken(const QString &text)
{
    // Control characters here are the codes below 32 and DEL (127).
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
}

bool LasTidskrift(const QString &tsId, TPost &ts)
{
    return !tsId.isEmpty() && !HarStyrtecken(tsId) && SokPost(tbTsReg, ixPrimar, tsId, ts);
}

QString Tidskriftspost(const TPost &ts)
{
    return VansterJustera(TrimHoger(ts[fTsReg::Titel]), ExtraTitelBredd, u' ') + '\\' + ts[fTsReg::TsId];
}

}  // namespace

QString ExtraListaFil()
{
    return HamtaKatalog(kgLokala) + "extrali.dat";
}

QStringList ListaExtraTidskrifter()
{
    QStringList lista;
    TPost ts;
    // The loop runs while ForstaPost and NastaPost return false; a true return ends it after the
    // last row.
    for (bool slut = ForstaPost(tbTsReg, ixPrimar, ts); !slut; slut = NastaPost(tbTsReg, ixPrimar, ts))
        lista << Tidskriftspost(ts);
    return lista;
}

QString ExtraTsId(const QString &text)
{
    // The last "\" is used, so a title that itself holds a "\" still yields the id.
    const qsizetype plats = text.lastIndexOf(u'\\');
    return plats < 0 ? QString() : text.mid(plats + 1).trimmed();
}

QStringList ListaExtraNummer(const QString &tsId)
{
    QStringList nummer;
    for (const QString &rad : ListaAnkomsthistorik(tsId, true))
        nummer << LasKolumn(rad, kolHistorik::Volym).trimmed() + ':' + LasKolumn(rad, kolHistorik::Nummer).trimmed();
    return nummer;
}

bool ForeslaExtraListor(const QString &tsId, QString &forsta, QString &sista, int &cirkEx)
{
    TPost ts;
    if (!LasTidskrift(tsId, ts)) return false;
    const QString ex = SlotVarde(ts, KopplingTs, 4);
    cirkEx = LedandeTal(ex);
    // Example: slot 4 holding "3" gives first "1", last "3" and cirkEx 3.
    forsta = cirkEx < 1 ? QStringLiteral("0") : QStringLiteral("1");
    sista = ex;
    return true;
}

bool FelaktigtListnummer(const QString &text, int cirkEx)
{
    return FelaktigtVarde(vtHeltal, text.trimmed(), 0, cirkEx);
}

int ByggExtraRad(const TExtraVal &val, QStringList &celler)
{
    const QString tsId = ExtraTsId(val.Titel);
    TPost ts;
    // Checks run in field order and stop at the first failure, so each attempt reports one field.
    if (!val.Titel.contains(u'\\') || !LasTidskrift(tsId, ts)) return efTitel;
    const QString nummer = TrimHoger(val.Nummer);
    if (nummer.size() > ExtraNummerLangd || HarStyrtecken(nummer)) return efNummer;
    const int cirkEx = LedandeTal(SlotVarde(ts, KopplingTs, 4));
    if (FelaktigtListnummer(val.Forsta, cirkEx)) return efForsta;
    if (FelaktigtListnummer(val.Sista, cirkEx)) return efSista;
    const auto mark = [](bool pa) { return pa ? u'x' : u' '; };
    // The title cell keeps only the text before the last "\"; the id gets its own cell, taken from
    // the register row. Example: circulation and contents on, direct copies off, give the switch
    // cell "x x". A negative set count is stored as 0.
    celler = QStringList{val.Titel.left(val.Titel.lastIndexOf(u'\\')).trimmed(),
                         nummer,
                         val.Forsta.trimmed(),
                         val.Sista.trimmed(),
                         QString(mark(val.Cirk)) + mark(val.Direkt) + mark(val.Innehall),
                         QString::number(std::max(0, val.Antal)),
                         ts[fTsReg::TsId]};
    return efIngen;
}

TExtraVal TolkaExtraCeller(const QStringList &celler)
{
    const auto cell = [&](int k) { return celler.value(k); };
    TExtraVal val;
    TPost ts;
    const QString tsId = cell(ekTsId).trimmed();
    // A journal that no longer exists keeps its stored title and id as typed text, so a later
    // ByggExtraRad refuses it with efTitel.
    val.Titel = LasTidskrift(tsId, ts) ? Tidskriftspost(ts) : cell(ekTitel) + '\\' + tsId;
    val.Nummer = cell(ekNummer);
    val.Forsta = cell(ekForsta);
    val.Sista = cell(ekSista);
    const QString v = cell(ekVal);
    // A switch is on only for an "x" at its own position; a shorter cell leaves the missing
    // switches off.
    val.Cirk = v.mid(0, 1) == u"x";
    val.Direkt = v.mid(1, 1) == u"x";
    val.Innehall = v.mid(2, 1) == u"x";
    val.Antal = LedandeTal(cell(ekAntal).trimmed());
    return val;
}

bool SparaExtraLista(const QList<QStringList> &rader)
{
    QStringList linjer;
    for (const QStringList &rad : rader) {
        if (rad.value(ekTsId).trimmed().isEmpty()) continue;
        // Missing cells are written as empty lines, so every row takes exactly seven lines and the
        // blocks stay aligned for LasExtraLista.
        for (int k = 0; k < ExtraKolumner; ++k) linjer << rad.value(k);
    }
    return SkrivAnsiRader(ExtraListaFil(), linjer);
}

TExtraLaddning LasExtraLista()
{
    TExtraLaddning laddning;
    if (!QFile::exists(ExtraListaFil())) return laddning;
    const QStringList linjer = LasAnsiRader(ExtraListaFil(), &laddning.Finns);
    if (!laddning.Finns) return laddning;
    // Example: 16 lines make two whole rows; the remaining two lines are reported as incomplete
    // row 3, with 2 of 7 lines.
    const qsizetype hela = linjer.size() / ExtraKolumner;
    for (qsizetype r = 0; r < hela; ++r) {
        const QStringList rad = linjer.mid(r * ExtraKolumner, ExtraKolumner);
        const QString tsId = rad[ekTsId].trimmed();
        TPost ts;
        if (!LasTidskrift(tsId, ts)) {
            // Row numbers in the messages count from 1.
            laddning.Overhoppade << QStringLiteral("Rad %1 (%2): ingen tidskrift har id-nr \"%3\".")
                                        .arg(r + 1)
                                        .arg(rad[ekTitel].trimmed(), tsId);
            continue;
        }
        laddning.Rader << rad;
    }
    if (const qsizetype rest = linjer.size() % ExtraKolumner)
        laddning.Overhoppade << QStringLiteral("Rad %1: ofullständig, %2 av %3 rader.")
                                    .arg(hela + 1)
                                    .arg(rest)
                                    .arg(ExtraKolumner);
    return laddning;
}

QString ExtraOverhoppadeText(const QStringList &overhoppade)
{
    return QStringLiteral("Detta i %1 lästes inte:\n").arg(ExtraListaFil()) + overhoppade.join(u'\n');
}
