#include "core/data/tabellmotor.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <sqlite3.h>

TabellFel::TabellFel(const QString &f, const QString &m, bool nyckel)
    : std::runtime_error((f + ": " + m).toStdString()), fil(f), meddelande(m), nyckelfel(nyckel)
{
}

int JamforNamn(const QString &a, const QString &b)
{
    static QCollator kollator = [] {
        QCollator k(QLocale(QLocale::Swedish, QLocale::Sweden));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return kollator.compare(a, b);
}

namespace {

int SvenskJamforelse(void *, int la, const void *a, int lb, const void *b)
{
    return JamforNamn(QString::fromUtf8(static_cast<const char *>(a), la),
                      QString::fromUtf8(static_cast<const char *>(b), lb));
}

QString Citera(const QString &namn)
{
    return '"' + QString(namn).replace('"', "\"\"") + '"';
}

bool ArText(FaltTyp t)
{
    return t == FaltTyp::Text || t == FaltTyp::Memo;
}

void Utfor(sqlite3 *db, const QString &sql, const QString &fil)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        QString m = QString::fromUtf8(err ? err : "okänt fel");
        sqlite3_free(err);
        throw TabellFel(fil, m);
    }
}

sqlite3 *OppnaAnslutning(const QString &path, int flaggor, const QString &fil)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flaggor, nullptr) != SQLITE_OK) {
        QString m = QString::fromUtf8(db ? sqlite3_errmsg(db) : "kan inte öppnas");
        sqlite3_close(db);
        throw TabellFel(fil, m);
    }
    sqlite3_extended_result_codes(db, 1);
    // A quoted name that is no column is an error, never a text of that name:
    // a file of another shape must not read as data.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_create_collation(db, "SVENSKA", SQLITE_UTF8, nullptr, SvenskJamforelse);
    try {
        // Shared directories may be network file systems: rollback journal, full sync.
        Utfor(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", fil);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

// The column names of the table in the file, in order; empty when it has no such table.
QStringList LasKolumner(sqlite3 *db, const QString &tabell, const QString &fil)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = ("PRAGMA table_info(" + Citera(tabell) + ")").toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw TabellFel(fil, QString::fromUtf8(sqlite3_errmsg(db)));
    QStringList kolumner;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        kolumner << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw TabellFel(fil, QString::fromUtf8(sqlite3_errmsg(db)));
    return kolumner;
}

bool ArIIndex(const TabellDef &def, int f0)
{
    if (f0 < def.nyckelFalt) return true;
    for (int s : def.sekFalt)
        if (s - 1 == f0) return true;
    return false;
}

}  // namespace

Tabell::Tabell(const TabellDef &def) : m_def(def)
{
    sattIndex({});
}

Tabell::~Tabell()
{
    stang();
}

QString Tabell::tabellNamn(const TabellDef &def)
{
    QString f = QString::fromLatin1(def.fil);
    return f.left(f.lastIndexOf('.'));
}

void Tabell::skapaFil(const TabellDef &def, const QString &katalog)
{
    const QString fil = QString::fromLatin1(def.fil);
    sqlite3 *db = OppnaAnslutning(katalog + fil, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fil);
    QStringList kolumner, nyckel;
    for (int i = 0; i < int(def.falt.size()); ++i) {
        const FaltDef &f = def.falt[i];
        QString typ;
        switch (f.typ) {
        case FaltTyp::Text: typ = QString("VARCHAR(%1) NOT NULL DEFAULT ''").arg(f.storlek); break;
        case FaltTyp::Memo: typ = "TEXT NOT NULL DEFAULT ''"; break;
        case FaltTyp::Heltal: typ = "INT"; break;  // INT, not INTEGER: never a rowid alias
        case FaltTyp::Tal: typ = "REAL"; break;
        }
        kolumner << Citera(f.namn) + ' ' + typ;
        if (i < def.nyckelFalt) nyckel << Citera(f.namn);
    }
    if (!nyckel.isEmpty()) kolumner << "PRIMARY KEY (" + nyckel.join(", ") + ')';
    QString sql = "CREATE TABLE IF NOT EXISTS " + Citera(tabellNamn(def)) + " (" +
                  kolumner.join(", ") + ");";
    if (*def.sekIndex) {
        QStringList delar;
        for (int s : def.sekFalt) {
            const FaltDef &f = def.falt[s - 1];
            delar << Citera(f.namn) + (def.sekNamnordning && ArText(f.typ) ? " COLLATE SVENSKA" : "");
        }
        sql += "CREATE INDEX IF NOT EXISTS " + Citera(def.sekIndex) + " ON " +
               Citera(tabellNamn(def)) + " (" + delar.join(", ") + ");";
    }
    try {
        Utfor(db, sql, fil);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

void Tabell::fel(const QString &vad, bool nyckelfel) const
{
    throw TabellFel(QString::fromLatin1(m_def.fil), vad, nyckelfel);
}

void Tabell::kollaOppen() const
{
    if (!m_db) fel("tabellen är inte öppen");
}

void Tabell::sattKatalog(const QString &katalog)
{
    stang();
    m_katalog = katalog;
}

void Tabell::oppna()
{
    if (m_db) return;
    if (!QFile::exists(sokvag()))
        fel(m_katalog.isEmpty() || QFileInfo(m_katalog).isDir() ? "tabellfilen saknas i " + m_katalog
                                                                : "katalogen " + m_katalog + " finns inte");
    try {
        m_db = OppnaAnslutning(sokvag(), SQLITE_OPEN_READWRITE, QString::fromLatin1(m_def.fil));
        kollaKolumner();
        if (m_exklusiv) Utfor(m_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", m_def.fil);
    } catch (const TabellFel &e) {
        stang();
        fel("kan inte öppnas i " + m_katalog + ": " + e.meddelande);
    }
    m_tillstand = Bladdra;
    forsta();
}

// Every statement names the catalogue's columns: a file that holds another
// table, or this one in another shape, is refused before anything is read.
void Tabell::kollaKolumner() const
{
    const QString namn = tabellNamn(m_def);
    const QStringList kolumner = LasKolumner(m_db, namn, QString::fromLatin1(m_def.fil));
    if (kolumner.isEmpty()) throw TabellFel(m_def.fil, "filen har ingen tabell " + namn);
    if (kolumner.size() != antalFalt())
        throw TabellFel(m_def.fil, QString("tabellen %1 har %2 fält i stället för %3")
                                       .arg(namn).arg(kolumner.size()).arg(antalFalt()));
    for (int i = 0; i < antalFalt(); ++i) {
        const QString ska = QString::fromLatin1(m_def.falt[i].namn);
        if (kolumner[i].compare(ska, Qt::CaseInsensitive) != 0)
            throw TabellFel(m_def.fil, QString("fält %1 i tabellen %2 heter %3 i stället för %4")
                                           .arg(i + 1).arg(namn, kolumner[i], ska));
    }
}

void Tabell::stang()
{
    glomFramat();
    for (auto &[k, st] : m_satser) sqlite3_finalize(st);
    m_satser.clear();
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_update);
    m_insert = m_update = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    m_harRad = false;
    m_bof = m_eof = true;
    m_tillstand = Bladdra;
}

int Tabell::faltStorlek(int faltIndex0) const
{
    if (faltIndex0 < 0 || faltIndex0 >= antalFalt()) return 0;
    return m_def.falt[faltIndex0].storlek;
}

void Tabell::sattIndex(const QString &namn)
{
    if (!m_index.falt.empty() && namn.compare(m_index.namn, Qt::CaseInsensitive) == 0) return;
    Index ix;
    if (namn.isEmpty()) {
        for (int i = 0; i < m_def.nyckelFalt; ++i) ix.falt.push_back(i);
    } else if (namn.compare(QString::fromLatin1(m_def.sekIndex), Qt::CaseInsensitive) == 0 &&
               *m_def.sekIndex) {
        ix.namn = QString::fromLatin1(m_def.sekIndex);
        for (int s : m_def.sekFalt) ix.falt.push_back(s - 1);
        ix.namnordning = m_def.sekNamnordning;
    } else {
        fel("okänt index " + namn);
    }
    for (auto &[k, st] : m_satser) sqlite3_finalize(st);
    m_satser.clear();
    glomFramat();
    m_index = ix;
    m_indexNamn = ix.namn;
}

QString Tabell::uttryck(int f) const
{
    const FaltDef &fd = m_def.falt[f];
    return Citera(fd.namn) + (m_index.namnordning && ArText(fd.typ) ? " COLLATE SVENSKA" : "");
}

QString Tabell::ordning(bool fallande) const
{
    QStringList delar;
    for (int f : m_index.falt) delar << uttryck(f) + (fallande ? " DESC" : "");
    delar << QString("rowid") + (fallande ? " DESC" : "");
    return delar.join(", ");
}

sqlite3_stmt *Tabell::sats(Fraga f, int delar)
{
    kollaOppen();
    auto it = m_satser.find({f, delar});
    if (it != m_satser.end()) return it->second;

    QStringList kol{"rowid"};
    for (const FaltDef &fd : m_def.falt) kol << Citera(fd.namn);
    QString sql = "SELECT " + kol.join(", ") + " FROM " + Citera(tabellNamn(m_def));
    QStringList pos, platser;
    for (int fi : m_index.falt) {
        pos << uttryck(fi);
        platser << "?";
    }
    pos << "rowid";
    platser << "?";
    for (int i = 0; i < platser.size(); ++i) platser[i] = '?' + QString::number(i + 1);
    switch (f) {
    case Forsta: sql += " ORDER BY " + ordning(false); break;
    case Sista: sql += " ORDER BY " + ordning(true); break;
    case Nasta:
    case Foreg: {
        // SQLite cannot seek on a row value whose terms carry a collation; a
        // bound on the leading field lets it seek in a name index. Other
        // indexes seek on the row value itself, which the bound would spoil.
        const bool fram = f == Nasta;
        const QString forsta = m_index.falt.empty() || !m_index.namnordning
            ? QString()
            : uttryck(m_index.falt[0]) + (fram ? " >= ?1 AND " : " <= ?1 AND ");
        sql += " WHERE " + forsta + '(' + pos.join(", ") + (fram ? ") > (" : ") < (") + platser.join(", ") +
               ") ORDER BY " + ordning(!fram);
        break;
    }
    case Nyckel: {
        QStringList villkor;
        for (int i = 0; i < delar; ++i) villkor << uttryck(m_index.falt[i]) + " = ?";
        sql += " WHERE " + villkor.join(" AND ") + " ORDER BY " + ordning(false);
        break;
    }
    case Narmast:
        sql += " WHERE " + uttryck(m_index.falt[0]) + " >= ? ORDER BY " + ordning(false);
        break;
    case Rad: sql += " WHERE rowid = ?"; break;
    }
    // A walk forward reads ahead: its limit is bound after the position.
    sql += f == Nasta ? " LIMIT ?" + QString::number(m_index.falt.size() + 2) : QString(" LIMIT 1");
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    m_satser[{f, delar}] = st;
    return st;
}

void Tabell::bindVarde(sqlite3_stmt *st, int pos, int faltIndex, const QString &v)
{
    const FaltDef &fd = m_def.falt[faltIndex];
    const QString t = v.trimmed();
    if (fd.typ == FaltTyp::Heltal) {
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (ok) {
            sqlite3_bind_int64(st, pos, n);
            return;
        }
        // Indexed integers are never empty in the file (see posta), so an empty
        // key value means 0 there too.
        if (t.isEmpty() && ArIIndex(m_def, faltIndex)) {
            sqlite3_bind_int64(st, pos, 0);
            return;
        }
        if (t.isEmpty()) {
            sqlite3_bind_null(st, pos);
            return;
        }
    } else if (fd.typ == FaltTyp::Tal) {
        bool ok = false;
        const double d = QString(t).replace(',', '.').toDouble(&ok);
        if (ok) {
            sqlite3_bind_double(st, pos, d);
            return;
        }
        if (t.isEmpty()) {
            sqlite3_bind_null(st, pos);
            return;
        }
    }
    const QByteArray u = v.toUtf8();
    sqlite3_bind_text(st, pos, u.constData(), u.size(), SQLITE_TRANSIENT);
}

void Tabell::bindPosition(sqlite3_stmt *st, int start)
{
    int p = start;
    for (int fi : m_index.falt) bindVarde(st, p++, fi, m_rad.value(fi));
    sqlite3_bind_int64(st, p, m_rowid);
}

QStringList Tabell::lasRad(sqlite3_stmt *st) const
{
    QStringList rad;
    rad.reserve(antalFalt());
    for (int i = 0; i < antalFalt(); ++i) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i + 1));
        if (sqlite3_column_type(st, i + 1) == SQLITE_FLOAT)
            rad << QString::number(sqlite3_column_double(st, i + 1), 'g', 15);
        else
            rad << (t ? QString::fromUtf8(t, sqlite3_column_bytes(st, i + 1)) : QString());
    }
    return rad;
}

void Tabell::glomFramat()
{
    m_framat.clear();
    m_framatAntal = 1;
}

bool Tabell::stegaTill(sqlite3_stmt *st)
{
    glomFramat();
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        m_rowid = sqlite3_column_int64(st, 0);
        m_rad = lasRad(st);
        m_harRad = true;
    }
    // Reset at once: a statement left open would hold the file's read lock.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    return rc == SQLITE_ROW;
}

void Tabell::lasFramat()
{
    sqlite3_stmt *st = sats(Nasta);
    bindPosition(st, 1);
    sqlite3_bind_int(st, int(m_index.falt.size()) + 2, m_framatAntal);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) m_framat.emplace_back(sqlite3_column_int64(st, 0), lasRad(st));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    m_framatAntal = std::min(m_framatAntal * 2, MaxFramat);
}

void Tabell::forsta()
{
    if (stegaTill(sats(Forsta))) {
        m_bof = true;
        m_eof = false;
    } else {
        m_harRad = false;
        m_bof = m_eof = true;
    }
}

void Tabell::sista()
{
    if (stegaTill(sats(Sista))) {
        m_bof = false;
        m_eof = true;
    } else {
        m_harRad = false;
        m_bof = m_eof = true;
    }
}

void Tabell::nasta()
{
    if (!m_harRad) {
        forsta();
        m_eof = true;
        return;
    }
    if (m_framat.empty()) lasFramat();
    if (m_framat.empty()) {
        m_eof = true;
        return;
    }
    m_rowid = m_framat.front().first;
    m_rad = std::move(m_framat.front().second);
    m_framat.pop_front();
    m_bof = m_eof = false;
}

void Tabell::foregaende()
{
    if (!m_harRad) {
        sista();
        m_bof = true;
        return;
    }
    sqlite3_stmt *st = sats(Foreg);
    bindPosition(st, 1);
    if (stegaTill(st))
        m_bof = m_eof = false;
    else
        m_bof = true;
}

bool Tabell::sokNyckel(const QStringList &varden)
{
    const int n = varden.size();
    if (n < 1 || n > int(m_index.falt.size())) return false;
    sqlite3_stmt *st = sats(Nyckel, n);
    for (int i = 0; i < n; ++i) bindVarde(st, i + 1, m_index.falt[i], varden[i]);
    // A failed search leaves the cursor where it stood.
    const QStringList rad = m_rad;
    const qint64 rowid = m_rowid;
    const bool harRad = m_harRad;
    if (stegaTill(st)) {
        m_bof = m_eof = false;
        return true;
    }
    m_rad = rad;
    m_rowid = rowid;
    m_harRad = harRad;
    return false;
}

void Tabell::sokNarmast(const QString &varde)
{
    if (m_index.falt.empty()) {
        forsta();
        return;
    }
    sqlite3_stmt *st = sats(Narmast);
    bindVarde(st, 1, m_index.falt[0], varde);
    if (stegaTill(st)) {
        m_bof = m_eof = false;
    } else {
        sista();
        m_eof = true;
    }
}

Bokmarke Tabell::hamtaBokmarke() const
{
    Bokmarke b;
    b.giltig = m_harRad;
    b.rad = m_rad;
    b.rowid = m_rowid;
    return b;
}

void Tabell::gaTillBokmarke(const Bokmarke &b)
{
    if (!b.giltig) {
        forsta();
        return;
    }
    sqlite3_stmt *st = sats(Rad);
    sqlite3_bind_int64(st, 1, b.rowid);
    if (stegaTill(st)) {
        // A reused rowid is another row: the bookmarked one is gone.
        bool sammaNyckel = true;
        for (int i = 0; i < m_def.nyckelFalt; ++i)
            sammaNyckel = sammaNyckel && m_rad.value(i) == b.rad.value(i);
        if (sammaNyckel) {
            m_bof = m_eof = false;
            return;
        }
    }
    // Deleted meanwhile: stand on the row that followed it.
    m_rad = b.rad;
    m_rowid = b.rowid;
    m_harRad = true;
    nasta();
    if (m_eof) sista();
}

void Tabell::lasOm()
{
    if (m_harRad) gaTillBokmarke(hamtaBokmarke());
}

void Tabell::tom()
{
    kollaOppen();
    glomFramat();
    Utfor(m_db, "DELETE FROM " + Citera(tabellNamn(m_def)), m_def.fil);
    m_harRad = false;
    m_bof = m_eof = true;
    m_tillstand = Bladdra;
}

int Tabell::antalPoster()
{
    kollaOppen();
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = ("SELECT count(*) FROM " + Citera(tabellNamn(m_def))).toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    int n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

void Tabell::infoga()
{
    kollaOppen();
    m_buffert = QStringList();
    for (int i = 0; i < antalFalt(); ++i) m_buffert << QString();
    m_tillstand = Infoga;
}

void Tabell::redigera()
{
    kollaOppen();
    if (!m_harRad) fel("ingen post att ändra");
    m_buffert = m_rad;
    m_tillstand = Redigera;
}

void Tabell::avbryt()
{
    m_tillstand = Bladdra;
    m_buffert.clear();
}

void Tabell::taBort()
{
    kollaOppen();
    if (m_tillstand != Bladdra) {
        avbryt();
        return;
    }
    if (!m_harRad) fel("ingen post att ta bort");
    glomFramat();
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = ("DELETE FROM " + Citera(tabellNamn(m_def)) + " WHERE rowid = ?").toUtf8();
    sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, m_rowid);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // Like the original engine: stand on the next row, or on the new last one.
    nasta();
    if (m_eof) {
        sista();
        if (m_harRad) m_eof = false;
    }
}

void Tabell::iEnTransaktion(const std::function<void()> &arbete)
{
    kollaOppen();
    Utfor(m_db, "BEGIN IMMEDIATE", m_def.fil);
    try {
        arbete();
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    Utfor(m_db, "COMMIT", m_def.fil);
}

QString Tabell::falt(int nr) const
{
    if (nr < 1 || nr > antalFalt()) return {};
    if (m_tillstand != Bladdra) return m_buffert.value(nr - 1);
    return m_harRad ? m_rad.value(nr - 1) : QString();
}

void Tabell::sattFalt(int nr, const QString &varde)
{
    if (m_tillstand == Bladdra) fel("tabellen är inte i redigeringsläge");
    if (nr < 1 || nr > antalFalt()) return;
    const FaltDef &fd = m_def.falt[nr - 1];
    m_buffert[nr - 1] = fd.typ == FaltTyp::Text ? varde.left(fd.storlek) : varde;
}

void Tabell::posta()
{
    kollaOppen();
    glomFramat();
    // Nothing to post means the insert or edit was lost on the way: say so.
    if (m_tillstand == Bladdra) fel("ingen post att spara: tabellen är inte i infognings- eller redigeringsläge");
    const Tillstand t = m_tillstand;
    const QStringList buffert = m_buffert;
    avbryt();  // a failed post leaves nothing pending

    for (int i = 0; i < antalFalt(); ++i) {
        const FaltDef &fd = m_def.falt[i];
        const QString v = buffert[i].trimmed();
        bool ok = true;
        if (fd.typ == FaltTyp::Heltal && !v.isEmpty()) v.toLongLong(&ok);
        if (fd.typ == FaltTyp::Tal && !v.isEmpty()) QString(v).replace(',', '.').toDouble(&ok);
        if (!ok) fel(QString("fältet %1 är inget tal: %2").arg(fd.namn, buffert[i]));
    }

    sqlite3_stmt *&st = t == Infoga ? m_insert : m_update;
    if (!st) {
        QStringList kol, platser, satt;
        for (const FaltDef &fd : m_def.falt) {
            kol << Citera(fd.namn);
            platser << "?";
            satt << Citera(fd.namn) + " = ?";
        }
        const QString sql = t == Infoga
            ? "INSERT INTO " + Citera(tabellNamn(m_def)) + " (" + kol.join(", ") + ") VALUES (" +
                  platser.join(", ") + ")"
            : "UPDATE " + Citera(tabellNamn(m_def)) + " SET " + satt.join(", ") + " WHERE rowid = ?";
        if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK)
            fel(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    for (int i = 0; i < antalFalt(); ++i) {
        // Empty indexed integers are stored as 0 so every key compares.
        if (m_def.falt[i].typ == FaltTyp::Heltal && buffert[i].trimmed().isEmpty() && ArIIndex(m_def, i))
            sqlite3_bind_int64(st, i + 1, 0);
        else
            bindVarde(st, i + 1, i, buffert[i]);
    }
    if (t == Redigera) sqlite3_bind_int64(st, antalFalt() + 1, m_rowid);
    const int rc = sqlite3_step(st);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if ((rc & 0xff) == SQLITE_CONSTRAINT) fel("posten finns redan (nyckeln är upptagen)", true);
    if (rc != SQLITE_DONE) fel(msg);
    if (t == Redigera && sqlite3_changes(m_db) == 0)
        fel("posten har tagits bort av en annan arbetsstation");
    const qint64 rowid = t == Infoga ? sqlite3_last_insert_rowid(m_db) : m_rowid;
    sqlite3_stmt *rad = sats(Rad);
    sqlite3_bind_int64(rad, 1, rowid);
    if (stegaTill(rad)) m_bof = m_eof = false;
}
