/*
 * Tests the user-account forms: the login form, the terminal-server login form, the user list form
 * and the one-user edit form. Each case gets a fresh TestInstallation from init, seeds rows with
 * LaggTill, and drives a form through widgets found by object name; message boxes are captured by
 * a MeddelandeLogg, which can also queue answers. When the list form opens the edit form, the
 * dialog runner installed by AndraUserForare drives it, and cleanup removes that runner. Cases
 * with several workstations add a second table connection or another process. The cases share
 * global state, chiefly Behorighet, ComLok.AnvNamn and AktuellPost.
 */
#include "core/formkit/formstil.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/users/anvandarandring.h"
#include "core/users/behorighet.h"
#include "core/users/losenord.h"
#include "core/forms/tfmandrauser.h"
#include "core/forms/tfmlosen.h"
#include "core/forms/tfmterminalserverinlogg.h"
#include "core/forms/tfmuser.h"
#include "tests/fixtures/annanstation.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// The password of the first fixed user; the rows of inloggningNekas vary it by case, by a trailing
// blank and by length.
const QString LosenAnna = "Hemligt!9";

// Hashing is slow on purpose, so each fixed password is hashed once per run.
QString AnnasHash()
{
    // A function-local static is hashed on its first call only and then reused for the whole run,
    // so the hash iteration count must already be set by initTestCase when this first runs.
    static const QString h = HashaLosenord(LosenAnna);
    return h;
}

// The hash given to every other seeded user; cases compare it to show that a row they did not
// target kept its password.
QString AndrasHash()
{
    static const QString h = HashaLosenord("Annat!7");
    return h;
}

// Every row of the users table as "name|password|rights" in key order.
QStringList Tabellen()
{
    QStringList rader;
    TPost p;
    // ForstaPost and NastaPost return true once no row is left, so the loop walks the primary
    // index from the first row to the last.
    for (bool slut = ForstaPost(PUser, ixPrimar, p); !slut; slut = NastaPost(PUser, ixPrimar, p)) {
        QString ratter;
        // Each of the ten fields from Ratt0 to Ledig3 adds its value, or "-" when empty; a row
        // with only Ratt2 = "1" gives "--1-------".
        for (int f = fPUser::Ratt0; f <= fPUser::Ledig3; ++f) ratter += p[f].isEmpty() ? "-" : p[f];
        rader << p[fPUser::Anvandare] + '|' + p[fPUser::Losen] + '|' + ratter;
    }
    return rader;
}

QStringList Listan(const TfmUser &fm)
{
    // The item texts in the order the list shows them, not the table order.
    QStringList namn;
    auto *li = Hitta<QListWidget>(fm, "liUser");
    for (int i = 0; i < li->count(); ++i) namn << li->item(i)->text();
    return namn;
}

void Valj(TfmUser &fm, const QString &namn)
{
    auto *li = Hitta<QListWidget>(fm, "liUser");
    // An exact, case-sensitive match must find one item; a failed QCOMPARE ends only this helper,
    // and the calling case goes on already marked failed.
    const auto poster = li->findItems(namn, Qt::MatchExactly);
    QCOMPARE(poster.size(), 1);
    li->setCurrentItem(poster.first());
}

// What the administrator does in the one-user form, through its widgets.
struct Ifyllning {
    // The name typed into the edit field, used as given, blanks included.
    QString namn;
    // Left empty to keep the stored password of an existing user.
    QString losen;
    // Zero-based rights; right n is shown by CheckBox n+1.
    QList<int> ratter;
};

void Fyll(TfmAndraUser &fm, const Ifyllning &i)
{
    Hitta<QLineEdit>(fm, "edUser")->setText(i.namn);
    Hitta<QLineEdit>(fm, "edLosen")->setText(i.losen);
    // Every one of the seven boxes is set, so unlisted rights are cleared; {1, 4} checks CheckBox2
    // and CheckBox5 and unchecks the rest.
    for (int n = 1; n <= 7; ++n)
        Hitta<QCheckBox>(fm, QString("CheckBox%1").arg(n))->setChecked(i.ratter.contains(n - 1));
}

// Drives the one-user form whenever the list opens it; `medan` runs while it is open.
class AndraUserForare {
public:
    // The runner captures this, so the object must outlive every dialog the list form opens while
    // it exists.
    AndraUserForare(const Ifyllning &i, std::function<void()> medan = {})
    {
        SattDialogKorare([this, i, medan](QDialog &d) {
            auto &fm = dynamic_cast<TfmAndraUser &>(d);
            // The dialog is not shown here, so FormActivate is called to load the row into the
            // widgets.
            fm.FormActivate();
            // Read before Fyll overwrites it, so cases can check what the form showed in the
            // password edit.
            visadLosen = Hitta<QLineEdit>(fm, "edLosen")->text();
            // Runs after the form has loaded its row and before the save, so another station's
            // change falls inside the window in which the form is open.
            if (medan) medan();
            Fyll(fm, i);
            fm.bnSparaClick();
            // Counts only openings that reached the save click; a form refused before opening
            // leaves it unchanged.
            ++oppnad;
            // Hands back the result the save click left on the form.
            return fm.result();
        });
    }
    // Clears the runner so that no later dialog calls into a destroyed object.
    ~AndraUserForare() { SattDialogKorare({}); }
    int oppnad = 0;
    QString visadLosen;
};

// Logs in without showing the form and returns true only when the dialog ends Accepted; any
// refusal message goes to whichever MeddelandeLogg the caller holds.
bool LoggaInMedFormen(const QString &namn, const QString &losen)
{
    TfmLosen fm;
    fm.FormActivate();
    Hitta<QLineEdit>(fm, "edUser")->setText(namn);
    Hitta<QLineEdit>(fm, "edLosen")->setText(losen);
    fm.bnOKClick();
    return fm.result() == QDialog::Accepted;
}

// Another workstation's own connection to the users table.
void AnnanTarBort(const QString &namn)
{
    // A separate Tabell object on the same definition and directory, so the change goes through
    // its own handle and not the program's own table cursor.
    Tabell annan(*HamtaTabellDef(PUser));
    annan.sattKatalog(HamtaKatalog(kgGlobala));
    annan.oppna();
    // When the key is missing the QVERIFY returns early and nothing is deleted.
    QVERIFY(annan.sokNyckel({namn}));
    annan.taBort();
}

void AnnanLaggerTill(const QString &namn)
{
    Tabell annan(*HamtaTabellDef(PUser));
    annan.sattKatalog(HamtaKatalog(kgGlobala));
    annan.oppna();
    // Only the name and AndrasHash are set, so the row has all ten rights fields empty
    // ("----------" in Tabellen).
    annan.infoga();
    annan.sattFalt(fPUser::Anvandare, namn);
    annan.sattFalt(fPUser::Losen, AndrasHash());
    annan.posta();
}

QString Borta(const QString &namn)
{
    // Expected message for a user that vanished; Borta("BERTIL") gives a blank, the name, ": " and
    // the text for txFinnsInte, matching the leading blank every logged text carries.
    return ' ' + namn + ": " + HamtaText(txFinnsInte);
}

}  // namespace

// Each private slot is one test case, and each slot ending in _data supplies the rows for the slot
// of the same name.
class TestAnvandare : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nyAnvandareLoggarInMedSinaRattigheter_data();
    void nyAnvandareLoggarInMedSinaRattigheter();
    void inloggningNekas_data();
    void inloggningNekas();
    void huvudkodenIInloggningen();
    void inloggningenVisarSparatNamn_data();
    void inloggningenVisarSparatNamn();
    void enterIInloggningen();
    void avbrytInloggningen();
    void terminalanvandare_data();
    void terminalanvandare();
    void andraUserKontrollerar_data();
    void andraUserKontrollerar();
    void andraUserVisarIngetLosenord();
    void osparadeAndringar_data();
    void osparadeAndringar();
    void listanIKeyordning();
    void andraAnvandare_data();
    void andraAnvandare();
    void bytaNamn();
    void andradAnvandareBorttagenAvAnnan_data();
    void andradAnvandareBorttagenAvAnnan();
    void borttagenAnvandareTasBortIgen();
    void taBortAnvandare_data();
    void taBortAnvandare();
    void nyttNamnUpptagetAvAnnan();
    void ingetLosenordIKlartext();
    void andraAnvandarePaTvaStationer_data();
    void andraAnvandarePaTvaStationer();
    void andraAnvandareSparatForstHar();

private:
    // Made in init and reset in cleanup, so no case sees another case's tables or settings.
    std::unique_ptr<TestInstallation> inst;
};

// Runs once, before any _data slot, and the _data slots already call AnnasHash and AndrasHash.
void TestAnvandare::initTestCase()
{
    // Some cases hash before their installation is made.
    SattHashIterationer(TestHashIterationer);
}

void TestAnvandare::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // A sentinel outside the rights 0 to 6 that the seven boxes can grant; a refused or cancelled
    // login must leave exactly {7}.
    Behorighet = {7};
}

void TestAnvandare::cleanup()
{
    // Removes any runner still set, so a dialog opened by the next case is not driven by this
    // case's lambda.
    SattDialogKorare({});
    inst.reset();
    // Global rights and the checking flag go back to empty and false, so the next case starts from
    // its own init.
    Behorighet.clear();
    Rattighetskontroll = false;
}

void TestAnvandare::nyAnvandareLoggarInMedSinaRattigheter_data()
{
    // Zero-based rights the new user is given through the check boxes.
    QTest::addColumn<QList<int>>("ratter");
    QTest::newRow("no rights") << QList<int>{};
    QTest::newRow("circulation lists only") << QList<int>{2};
    QTest::newRow("two rights") << QList<int>{1, 4};
    QTest::newRow("all seven") << QList<int>{0, 1, 2, 3, 4, 5, 6};
}

void TestAnvandare::nyAnvandareLoggarInMedSinaRattigheter()
{
    QFETCH(QList<int>, ratter);
    // BERTIL exists first, so the list shows where a new user lands relative to an existing one.
    LaggTill(Anvandarkonto{.Anvandare = "BERTIL", .Losen = AndrasHash(), .Ratt0 = "1"});
    MeddelandeLogg logg;
    TfmUser fmUser;
    fmUser.FormActivate();
    {
        AndraUserForare forare({"ANNA", LosenAnna, ratter});
        Klicka(fmUser, "bnNy");
        QCOMPARE(forare.oppnad, 1);
    }
    // The new user is appended after BERTIL rather than sorted in, and becomes the current item.
    QCOMPARE(Listan(fmUser), QStringList({"BERTIL", "ANNA"}));
    QCOMPARE(Hitta<QListWidget>(fmUser, "liUser")->currentItem()->text(), QString("ANNA"));
    QVERIFY(logg.rutor.isEmpty());

    // Cleared so that the comparison below shows the login itself wrote the name.
    ComLok.AnvNamn.clear();
    QVERIFY(LoggaInMedFormen("ANNA", LosenAnna));
    // The login replaces the sentinel {7} with the row's rights, so the "no rights" row expects an
    // empty set.
    QCOMPARE(Behorighet, std::set<int>(ratter.begin(), ratter.end()));
    QCOMPARE(ComLok.AnvNamn, QString("ANNA"));
    // The name is in the local settings record on disk too.
    ComLok.AnvNamn.clear();
    // Reads the record back after clearing memory, so the name must have been written to disk; it
    // is trimmed because only the name, not any padding, is checked.
    QVERIFY(LasSkrivComLok(lsLas));
    QCOMPARE(ComLok.AnvNamn.trimmed(), QString("ANNA"));
    QVERIFY(logg.rutor.isEmpty());
}

void TestAnvandare::inloggningNekas_data()
{
    // Each row must be refused: names and passwords are matched exactly, case and blanks included.
    QTest::addColumn<QString>("namn");
    QTest::addColumn<QString>("losen");
    QTest::newRow("password in other case") << "ANNA" << "hemligt!9";
    QTest::newRow("password with a trailing blank") << "ANNA" << LosenAnna + ' ';
    QTest::newRow("password cut short") << "ANNA" << "Hemligt";
    QTest::newRow("empty password") << "ANNA" << "";
    QTest::newRow("another user's password") << "ANNA" << "Annat!7";
    QTest::newRow("unknown user") << "CESAR" << LosenAnna;
    QTest::newRow("name in other case") << "anna" << LosenAnna;
    QTest::newRow("empty name") << "" << LosenAnna;
    // The row stores the literal "klartext" in its password field, and typing that same text must
    // fail.
    QTest::newRow("clear text in an old row is no password") << "DAVID" << "klartext";
}

void TestAnvandare::inloggningNekas()
{
    QFETCH(QString, namn);
    QFETCH(QString, losen);
    LaggTill(Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash(), .Ratt0 = "1", .Ratt1 = "1"});
    LaggTill(Anvandarkonto{.Anvandare = "BERTIL", .Losen = AndrasHash(), .Ratt2 = "1"});
    LaggTill(Anvandarkonto{.Anvandare = "DAVID", .Losen = "klartext", .Ratt3 = "1"});
    // Preset so the case can show that a refused login leaves the stored name alone.
    ComLok.AnvNamn = "ANNA";
    MeddelandeLogg logg;
    TfmLosen fm;
    fm.FormActivate();
    Hitta<QLineEdit>(fm, "edUser")->setText(namn);
    Hitta<QLineEdit>(fm, "edLosen")->setText(losen);
    fm.bnOKClick();
    QCOMPARE(fm.result(), int(QDialog::Rejected));
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txFelaktigtVarde));
    // A stop icon plus an OK button.
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONSTOP) + MB_OK);
    QCOMPARE(Behorighet, std::set<int>{7});
    QCOMPARE(ComLok.AnvNamn, QString("ANNA"));
}

void TestAnvandare::huvudkodenIInloggningen()
{
    LaggTill(Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash(), .Ratt1 = "1"});
    ComLok.AnvNamn = "ANNA";
    MeddelandeLogg logg;
    // With no master code set, "%%%%" in both fields is accepted and grants right 0 only.
    QVERIFY(LoggaInMedFormen("%%%%", "%%%%"));
    QCOMPARE(Behorighet, std::set<int>{0});
    // The master code is nobody's name in the settings record.
    QCOMPARE(ComLok.AnvNamn, QString("ANNA"));

    QVERIFY(SattHuvudkod("abcd"));
    // The sentinel is restored so that the refusal below can be seen to leave the rights alone.
    Behorighet = {7};
    QVERIFY(!LoggaInMedFormen("%%%%", "%%%%"));
    QCOMPARE(Behorighet, std::set<int>{7});
    QVERIFY(LoggaInMedFormen("abcd", "abcd"));
    QCOMPARE(Behorighet, std::set<int>{0});
    // Only the refused "%%%%" attempt shows a message; both accepted logins show none.
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txFelaktigtVarde));
}

void TestAnvandare::inloggningenVisarSparatNamn_data()
{
    QTest::addColumn<QString>("sparat");
    // Object name of the widget expected to hold focus after FormActivate.
    QTest::addColumn<QString>("fokus");
    QTest::newRow("no stored name: the name first") << "" << "edUser";
    QTest::newRow("stored name: the password first") << "ANNA" << "edLosen";
}

void TestAnvandare::inloggningenVisarSparatNamn()
{
    QFETCH(QString, sparat);
    QFETCH(QString, fokus);
    ComLok.AnvNamn = sparat;
    TfmLosen fm;
    QCOMPARE(fm.objectName(), QString("fmLosen"));
    // Label and button texts are taken from HamtaText by number, so a renumbered text breaks these
    // comparisons.
    QCOMPARE(Hitta<QLabel>(fm, "Label1")->text(), HamtaText(568));
    QCOMPARE(Hitta<QLabel>(fm, "Label2")->text(), HamtaText(617));
    QCOMPARE(Hitta<QPushButton>(fm, "bnAvbryt")->text(), HamtaText(52));
    QCOMPARE(Hitta<QLineEdit>(fm, "edLosen")->echoMode(), QLineEdit::Password);
    fm.FormActivate();
    // A stored name is put into the name edit, and focus then goes to the password edit.
    QCOMPARE(Hitta<QLineEdit>(fm, "edUser")->text(), sparat);
    QVERIFY(fm.focusWidget());
    QCOMPARE(fm.focusWidget()->objectName(), fokus);
}

void TestAnvandare::enterIInloggningen()
{
    LaggTill(Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash(), .Ratt3 = "1"});
    ComLok.AnvNamn.clear();
    MeddelandeLogg logg;
    TfmLosen fm;
    // The form is shown and exposed so that real key events reach the edits and focus moves.
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    auto *edUser = Hitta<QLineEdit>(fm, "edUser");
    auto *edLosen = Hitta<QLineEdit>(fm, "edLosen");
    QTest::keyClicks(edUser, "ANNA");
    // Return in the name edit moves focus to the password edit without closing the form.
    QTest::keyClick(edUser, Qt::Key_Return);
    QCOMPARE(fm.focusWidget(), edLosen);
    QVERIFY(fm.isVisible());
    QTest::keyClicks(edLosen, LosenAnna);
    // Return in the password edit acts as OK: the form is accepted and hidden.
    QTest::keyClick(edLosen, Qt::Key_Return);
    QCOMPARE(fm.result(), int(QDialog::Accepted));
    QVERIFY(!fm.isVisible());
    QCOMPARE(Behorighet, std::set<int>{3});
    QVERIFY(logg.rutor.isEmpty());
}

void TestAnvandare::avbrytInloggningen()
{
    // No accounts are seeded, so only the cancel path can be exercised.
    MeddelandeLogg logg;
    TfmLosen fm;
    fm.show();
    Klicka(fm, "bnAvbryt");
    QCOMPARE(fm.result(), int(QDialog::Rejected));
    QVERIFY(!fm.isVisible());
    QCOMPARE(Behorighet, std::set<int>{7});
    QVERIFY(logg.rutor.isEmpty());
}

void TestAnvandare::terminalanvandare_data()
{
    QTest::addColumn<QString>("inmatning");
    // The expected TerminalAnvandare, with 0 for refused input.
    QTest::addColumn<int>("nummer");
    // Leading digits are read and the rest ignored, so "7a" gives 7; the accepted range is 1 to
    // 25.
    QTest::newRow("leading digits count") << "7a" << 7;
    QTest::newRow("first user") << "1" << 1;
    QTest::newRow("last user") << "25" << 25;
    QTest::newRow("zero is refused") << "0" << 0;
    QTest::newRow("26 is refused") << "26" << 0;
    QTest::newRow("empty is refused") << "" << 0;
    QTest::newRow("a letter first is refused") << "a7" << 0;
    QTest::newRow("a blank first is refused") << " 7" << 0;
}

void TestAnvandare::terminalanvandare()
{
    QFETCH(QString, inmatning);
    QFETCH(int, nummer);
    MeddelandeLogg logg;
    TfmTerminalServerInLogg fm;
    QCOMPARE(fm.objectName(), QString("fmTerminalServerInLogg"));
    fm.FormActivate();
    auto *edUser = Hitta<QLineEdit>(fm, "edUser");
    edUser->setText(inmatning);
    fm.bnOKClick();
    QCOMPARE(TerminalAnvandare, nummer);
    // The dialog is accepted exactly when a number above zero was taken.
    QCOMPARE(fm.result() == QDialog::Accepted, nummer > 0);
    if (nummer > 0) {
        QVERIFY(logg.rutor.isEmpty());
        return;
    }
    QCOMPARE(logg.rutor.size(), 1);
    // This text is a literal, not a HamtaText entry.
    QCOMPARE(logg.rutor[0].text, QString(" Felaktig inmatning"));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONSTOP) + MB_OK);
    // After a refusal, focus returns to the edit for a new entry.
    QCOMPARE(fm.focusWidget(), edUser);
}

void TestAnvandare::andraUserKontrollerar_data()
{
    // The name in AktuellPost before the form opens; the form is also given ANNA and BERTIL as the
    // names that exist.
    QTest::addColumn<QString>("buffert");  // the user being changed; empty for a new one
    QTest::addColumn<QString>("namn");
    QTest::addColumn<QString>("losen");
    // Number of the expected message text, with 0 meaning the save succeeded.
    QTest::addColumn<int>("text");  // 0 when saved
    QTest::addColumn<QString>("fokus");
    // Blank-only names and passwords count as empty; a new user needs a password, while an
    // existing one may keep the old one.
    QTest::newRow("new user without name") << "" << "  " << "Ny!lösen" << 561 << "edUser";
    QTest::newRow("new user without password") << "" << "CESAR" << "" << 561 << "edLosen";
    QTest::newRow("blanks are no password") << "" << "CESAR" << "   " << 561 << "edLosen";
    QTest::newRow("existing user without name") << "ANNA" << "" << "" << 561 << "edUser";
    // A duplicate is any name of the list except the user's own, compared exactly, so "bertil"
    // passes and " CESAR " is saved trimmed.
    QTest::newRow("new user under a taken name") << "" << "BERTIL" << "Ny!lösen" << 84 << "edUser";
    QTest::newRow("renamed to a taken name") << "ANNA" << "BERTIL" << "" << 84 << "edUser";
    QTest::newRow("new user") << "" << " CESAR " << "Ny!lösen" << 0 << "";
    QTest::newRow("own name is no duplicate") << "ANNA" << "ANNA" << "" << 0 << "";
    QTest::newRow("own name with blanks") << "ANNA" << "  ANNA " << "" << 0 << "";
    QTest::newRow("renamed with a new password") << "ANNA" << "CESAR" << "Ny!lösen" << 0 << "";
    QTest::newRow("name in other case is another name") << "ANNA" << "bertil" << "" << 0 << "";
}

void TestAnvandare::andraUserKontrollerar()
{
    QFETCH(QString, buffert);
    QFETCH(QString, namn);
    QFETCH(QString, losen);
    QFETCH(int, text);
    QFETCH(QString, fokus);
    // Reset first, so a row used by an earlier data row does not leak into a new-user row.
    AktuellPost = TPost();
    if (!buffert.isEmpty())
        AktuellPost =
            Anvandarkonto{.Anvandare = buffert, .Losen = "gammal hash", .Ratt3 = "1", .Ledig2 = "x"}.post();
    // A refused save must leave AktuellPost as it was.
    const TPost fore = AktuellPost;
    MeddelandeLogg logg;
    TfmAndraUser fm({"ANNA", "BERTIL"});
    fm.FormActivate();
    Fyll(fm, {namn, losen, {0, 6}});
    fm.bnSparaClick();
    if (text != 0) {
        // The form's tag is 0 after a refusal and 1 after a save.
        QCOMPARE(HamtaTag(&fm), 0);
        QCOMPARE(logg.rutor.size(), 1);
        QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(text));
        QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONSTOP) + MB_OK);
        QCOMPARE(fm.focusWidget()->objectName(), fokus);
        QCOMPARE(AktuellPost, fore);
        return;
    }
    QCOMPARE(HamtaTag(&fm), 1);
    QVERIFY(logg.rutor.isEmpty());
    QCOMPARE(AktuellPost[fPUser::Anvandare], namn.trimmed());
    if (losen.isEmpty())
        QCOMPARE(AktuellPost[fPUser::Losen], QString("gammal hash"));
    else
        QVERIFY(KontrolleraLosenord(losen, AktuellPost[fPUser::Losen]));
    QStringList ratter;
    for (int f = fPUser::Ratt0; f <= fPUser::Ledig3; ++f) ratter << AktuellPost[f];
    // With boxes for rights 0 and 6 checked, only Ratt0 and Ratt6 hold "1", and the seeded Ratt3
    // and Ledig2 are cleared.
    QCOMPARE(ratter, QStringList({"1", "", "", "", "", "", "1", "", "", ""}));
    // The typed password is removed from the edit after the save.
    QVERIFY(Hitta<QLineEdit>(fm, "edLosen")->text().isEmpty());
}

void TestAnvandare::andraUserVisarIngetLosenord()
{
    AktuellPost = Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash(), .Ratt1 = "1", .Ratt6 = "1"}.post();
    TfmAndraUser fm({"ANNA"});
    QCOMPARE(fm.objectName(), QString("fmAndraUser"));
    QCOMPARE(fm.windowTitle(), HamtaText(627));
    QCOMPARE(Hitta<QLabel>(fm, "Label1")->text(), HamtaText(568));
    QCOMPARE(Hitta<QLabel>(fm, "Label2")->text(), HamtaText(617));
    QCOMPARE(Hitta<QLabel>(fm, "Label3")->text(), HamtaText(626));
    fm.FormActivate();
    QCOMPARE(Hitta<QLineEdit>(fm, "edUser")->text(), QString("ANNA"));
    QVERIFY(Hitta<QLineEdit>(fm, "edLosen")->text().isEmpty());
    QCOMPARE(Hitta<QLineEdit>(fm, "edLosen")->echoMode(), QLineEdit::Password);
    QCOMPARE(fm.focusWidget()->objectName(), QString("edUser"));
    QList<bool> ikryssade;
    for (int n = 1; n <= 7; ++n) {
        auto *ruta = Hitta<QCheckBox>(fm, QString("CheckBox%1").arg(n));
        // Box n is labelled with text 617 + n, the entries following Label2's text.
        QCOMPARE(ruta->text(), HamtaText(617 + n));
        ikryssade << ruta->isChecked();
    }
    // Rights 1 and 6 of the row show as CheckBox2 and CheckBox7.
    QCOMPARE(ikryssade, QList<bool>({false, true, false, false, false, false, true}));
}

void TestAnvandare::osparadeAndringar_data()
{
    QTest::addColumn<bool>("andra");
    QTest::addColumn<QString>("losen");
    // The answer queued for the first question box.
    QTest::addColumn<int>("svar");
    // Numbers of the texts expected among the boxes, in order.
    QTest::addColumn<QList<int>>("texter");
    QTest::addColumn<int>("tag");
    // Whether the form is still visible after the close click.
    QTest::addColumn<bool>("oppen");
    QTest::newRow("Yes saves") << true << "Ny!losen" << int(ID_YES) << QList<int>{70} << 1 << false;
    QTest::newRow("No leaves without saving") << true << "Ny!losen" << int(ID_NO) << QList<int>{70} << 0 << false;
    QTest::newRow("Yes with a refused save stays") << true << "" << int(ID_YES) << QList<int>{70, 561} << 0 << true;
    QTest::newRow("nothing changed asks nothing") << false << "" << int(ID_YES) << QList<int>{} << 0 << false;
}

void TestAnvandare::osparadeAndringar()
{
    QFETCH(bool, andra);
    QFETCH(QString, losen);
    QFETCH(int, svar);
    QFETCH(QList<int>, texter);
    QFETCH(int, tag);
    QFETCH(bool, oppen);
    AktuellPost = TPost();
    // The queued answer replies to the question asked when the form is closed with unsaved edits.
    MeddelandeLogg logg({svar});
    TfmAndraUser fm({});
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    if (andra) {
        QTest::keyClicks(Hitta<QLineEdit>(fm, "edUser"), "CESAR");
        QTest::keyClicks(Hitta<QLineEdit>(fm, "edLosen"), losen);
    }
    // Closing with edits asks text 70; Yes tries to save, and a refused save (a new user with no
    // password) shows 561 and keeps the form open.
    Klicka(fm, "bnStang");
    QList<int> visade;
    // Only texts 70 and 561 are collected, so the order of the two can be compared.
    for (const Meddelanderuta &r : logg.rutor)
        for (int t : {70, 561})
            if (r.text == ' ' + HamtaText(t)) visade << t;
    QCOMPARE(visade, texter);
    // The question box has a question icon and Yes and No buttons.
    if (!texter.isEmpty()) QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + MB_YESNO);
    QCOMPARE(HamtaTag(&fm), tag);
    QCOMPARE(fm.isVisible(), oppen);
    // The name reaches AktuellPost only when the save went through.
    QCOMPARE(AktuellPost[fPUser::Anvandare], tag == 1 ? QString("CESAR") : QString());
}

void TestAnvandare::listanIKeyordning()
{
    // Inserted out of order and with two names differing only in case, both of which are kept.
    for (const QString &namn : {"Cesar", "ANNA", "bertil", "BERTIL"})
        LaggTill(Anvandarkonto{.Anvandare = namn, .Losen = AndrasHash()});
    TfmUser fm;
    QCOMPARE(fm.objectName(), QString("fmUser"));
    QCOMPARE(fm.windowTitle(), HamtaText(612));
    QCOMPARE(Hitta<QPushButton>(fm, "bnNy")->text(), HamtaText(614));
    QCOMPARE(Hitta<QPushButton>(fm, "bnAndra")->text(), HamtaText(566));
    QCOMPARE(Hitta<QPushButton>(fm, "bnTaBort")->text(), HamtaText(616));
    fm.FormActivate();
    // The list follows key order, with upper case before lower case, and the first row is
    // selected.
    QCOMPARE(Listan(fm), QStringList({"ANNA", "BERTIL", "Cesar", "bertil"}));
    QCOMPARE(Hitta<QListWidget>(fm, "liUser")->currentRow(), 0);
}

void TestAnvandare::andraAnvandare_data()
{
    QTest::addColumn<QString>("nyttLosen");
    QTest::addColumn<QString>("giltigtLosen");
    QTest::addColumn<QString>("ogiltigtLosen");
    // An empty password edit keeps the old password, so the old one still works and the other is
    // refused.
    QTest::newRow("empty password edit keeps the password") << "" << LosenAnna << "Nytt!8";
    QTest::newRow("a typed password replaces it") << "Nytt!8" << "Nytt!8" << LosenAnna;
}

void TestAnvandare::andraAnvandare()
{
    QFETCH(QString, nyttLosen);
    QFETCH(QString, giltigtLosen);
    QFETCH(QString, ogiltigtLosen);
    // A workstation number of 1 puts the installation in several-station mode, where saving uses a
    // lock file.
    inst->sattArbetsstation(1);
    LaggTill(Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash(), .Ratt1 = "1"});
    LaggTill(Anvandarkonto{.Anvandare = "BERTIL", .Losen = AndrasHash(), .Ratt2 = "1"});
    MeddelandeLogg logg;
    TfmUser fm;
    fm.FormActivate();
    Valj(fm, "ANNA");
    AndraUserForare forare({"ANNA", nyttLosen, {3, 5}});
    fm.bnAndraClick();
    QCOMPARE(forare.oppnad, 1);
    // The edit form never shows the stored hash.
    QVERIFY(forare.visadLosen.isEmpty());
    QVERIFY(logg.rutor.isEmpty());
    // The lock file for the users table is gone after the save.
    QVERIFY(!QFile::exists(SparrfilNamn(PUser)));
    QCOMPARE(Listan(fm), QStringList({"ANNA", "BERTIL"}));
    QCOMPARE(Tabellen().size(), 2);
    // BERTIL's row, which was not edited, still begins with his own hash.
    QVERIFY(Tabellen()[1].startsWith("BERTIL|" + AndrasHash() + "|"));

    QVERIFY(!LoggaInMedFormen("ANNA", ogiltigtLosen));
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txFelaktigtVarde));
    QVERIFY(LoggaInMedFormen("ANNA", giltigtLosen));
    // The rights saved by the form, {3, 5}, replace the ones ANNA had.
    QCOMPARE(Behorighet, std::set<int>({3, 5}));
}

void TestAnvandare::bytaNamn()
{
    LaggTill(Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash(), .Ratt1 = "1"});
    LaggTill(Anvandarkonto{.Anvandare = "BERTIL", .Losen = AndrasHash(), .Ratt2 = "1"});
    MeddelandeLogg logg;
    TfmUser fm;
    fm.FormActivate();
    Valj(fm, "ANNA");
    // An empty password with a new name carries the old hash over to the renamed row.
    AndraUserForare forare({"CESAR", "", {1}});
    // A double-click opens the user as the change button does.
    auto *li = Hitta<QListWidget>(fm, "liUser");
    emit li->itemDoubleClicked(li->currentItem());
    QCOMPARE(forare.oppnad, 1);
    // The renamed user keeps the list slot of the old name, while the table moves the row to its
    // key order.
    QCOMPARE(Listan(fm), QStringList({"CESAR", "BERTIL"}));
    QCOMPARE(Tabellen(), QStringList({"BERTIL|" + AndrasHash() + "|--1-------",
                                      "CESAR|" + AnnasHash() + "|-1--------"}));
    QVERIFY(logg.rutor.isEmpty());
}

void TestAnvandare::andradAnvandareBorttagenAvAnnan_data()
{
    QTest::addColumn<int>("arbetsstation");
    QTest::newRow("single-user") << 0;
    QTest::newRow("workstation 1 of several") << 1;
}

void TestAnvandare::andradAnvandareBorttagenAvAnnan()
{
    QFETCH(int, arbetsstation);
    // 0 gives single-user mode; the data rows repeat the case for a workstation number of 1.
    inst->sattArbetsstation(arbetsstation);
    LaggTill(Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash(), .Ratt0 = "1"});
    LaggTill(Anvandarkonto{.Anvandare = "BERTIL", .Losen = AndrasHash(), .Ratt1 = "1"});
    LaggTill(Anvandarkonto{.Anvandare = "CESAR", .Losen = AndrasHash(), .Ratt2 = "1"});
    MeddelandeLogg logg;
    TfmUser fm;
    fm.FormActivate();
    Valj(fm, "BERTIL");
    // The table's cursor rests on CESAR when BERTIL vanishes.
    TPost p;
    // BERTIL is deleted through the other connection while the form is open; the expected rows
    // show CESAR, where the cursor rests, kept unchanged by the save.
    AndraUserForare forare({"BERTIL", "Nytt!8", {6}}, [&p] {
        AnnanTarBort("BERTIL");
        SokPost(PUser, ixPrimar, "CESAR", p);
    });
    // The rows expected to remain, with ANNA and CESAR as seeded.
    const QStringList kvar = {"ANNA|" + AnnasHash() + "|1---------", "CESAR|" + AndrasHash() + "|--1-------"};
    fm.bnAndraClick();
    QCOMPARE(forare.oppnad, 1);
    QCOMPARE(Tabellen(), kvar);
    QCOMPARE(logg.rutor.size(), 1);
    // The save reports the user as gone, with a stop icon.
    QCOMPARE(logg.rutor[0].text, Borta("BERTIL"));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONSTOP) + MB_OK);
    QCOMPARE(Listan(fm), QStringList({"ANNA", "CESAR"}));
    QVERIFY(!QFile::exists(SparrfilNamn(PUser)));

    // Gone before the form opens: the form is not shown with another user's row.
    AnnanTarBort("CESAR");
    Valj(fm, "CESAR");
    fm.bnAndraClick();
    // The count stays at 1 because the form is not opened for a user missing before it starts.
    QCOMPARE(forare.oppnad, 1);
    QCOMPARE(logg.rutor.size(), 2);
    QCOMPARE(logg.rutor[1].text, Borta("CESAR"));
    QCOMPARE(Tabellen(), QStringList{kvar[0]});
    QCOMPARE(Listan(fm), QStringList({"ANNA"}));
}

void TestAnvandare::andraAnvandarePaTvaStationer_data()
{
    // Every row expects the other station's reply "KLAR 1", against "KLAR 0" in
    // andraAnvandareSparatForstHar, where the other save is refused.
    QTest::addColumn<QString>("annans");     // the user whose right 4 workstation 2 turns on, while the form is open
    QTest::addColumn<QList<int>>("ratter");  // what this form saves for BERTIL
    QTest::addColumn<QStringList>("tabellen");
    QTest::addColumn<bool>("vagrad");
    const QString anna = "ANNA|" + AnnasHash() + "|1---1-----";
    // Completed per row: "1--1-----" gives BERTIL rights 1 and 4, and "-----1---" gives right 6
    // only.
    const QString bertil = "BERTIL|" + AndrasHash() + "|-";
    QTest::newRow("the same user changed there: refused, read again")
        << "BERTIL" << QList<int>{6} << QStringList{"ANNA|" + AnnasHash() + "|1---------", bertil + "1--1-----"} << true;
    QTest::newRow("another user changed there: saved")
        << "ANNA" << QList<int>{6} << QStringList{anna, bertil + "-----1---"} << false;
    // Rights {1} equal what the form loaded, so nothing is written and the other station's right 4
    // survives without a message.
    QTest::newRow("unchanged here: nothing written, the other's rights kept")
        << "BERTIL" << QList<int>{1} << QStringList{"ANNA|" + AnnasHash() + "|1---------", bertil + "1--1-----"}
        << false;
}

// Workstation 2 reads a user after this form read BERTIL, and saves first.
void TestAnvandare::andraAnvandarePaTvaStationer()
{
    QFETCH(QString, annans);
    QFETCH(QList<int>, ratter);
    QFETCH(QStringList, tabellen);
    QFETCH(bool, vagrad);
    inst->sattArbetsstation(1);
    LaggTill(Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash(), .Ratt0 = "1"});
    LaggTill(Anvandarkonto{.Anvandare = "BERTIL", .Losen = AndrasHash(), .Ratt1 = "1"});
    MeddelandeLogg logg;
    TfmUser fm;
    fm.FormActivate();
    Valj(fm, "BERTIL");
    QByteArray annan;
    // The other station saves while this form is open, between the form reading BERTIL and its
    // save.
    AndraUserForare forare({"BERTIL", "", ratter}, [&annan, &annans] { annan = AnnanLagrar({"anvandare", annans, "4"}); });
    fm.bnAndraClick();
    QCOMPARE(forare.oppnad, 1);
    QCOMPARE(annan, QByteArray("KLAR 1"));
    QCOMPARE(Tabellen(), tabellen);
    // Only the refused row shows a box, with the text AnvandareAndrad.
    QCOMPARE(Texter(logg), vagrad ? QStringList{' ' + AnvandareAndrad} : QStringList());
    QCOMPARE(Listan(fm), QStringList({"ANNA", "BERTIL"}));
    QVERIFY(!QFile::exists(SparrfilNamn(PUser)));
}

// This form saves BERTIL while workstation 2 has him loaded: the other's
// save is the one refused.
void TestAnvandare::andraAnvandareSparatForstHar()
{
    inst->sattArbetsstation(1);
    LaggTill(Anvandarkonto{.Anvandare = "BERTIL", .Losen = AndrasHash(), .Ratt1 = "1"});
    MeddelandeLogg logg;
    QProcess annan;
    // The other process loads BERTIL before this form does and waits, so this form saves first.
    QVERIFY(StartaLagrare(annan, {"anvandare", "BERTIL", "4"}));
    TfmUser fm;
    fm.FormActivate();
    Valj(fm, "BERTIL");
    AndraUserForare forare({"BERTIL", "", {6}});
    fm.bnAndraClick();
    // The other process is ended after this save, and its reply shows that its own save was
    // refused.
    QCOMPARE(AvslutaLagrare(annan), QByteArray("KLAR 0"));
    // Only the rights saved here, {6}, are in the row.
    QCOMPARE(Tabellen(), QStringList{"BERTIL|" + AndrasHash() + "|------1---"});
    QVERIFY(logg.rutor.isEmpty());
}

void TestAnvandare::borttagenAnvandareTasBortIgen()
{
    inst->sattArbetsstation(1);
    LaggTill(Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash(), .Ratt0 = "1"});
    LaggTill(Anvandarkonto{.Anvandare = "BERTIL", .Losen = AndrasHash(), .Ratt1 = "1"});
    LaggTill(Anvandarkonto{.Anvandare = "CESAR", .Losen = AndrasHash(), .Ratt2 = "1"});
    // Yes answers the delete question; the deletion itself then finds BERTIL already gone.
    MeddelandeLogg logg({ID_YES});
    TfmUser fm;
    fm.FormActivate();
    Valj(fm, "BERTIL");
    AnnanTarBort("BERTIL");
    TPost p;
    // The cursor is moved to CESAR, and the expected rows show that CESAR's row is not deleted in
    // his place.
    SokPost(PUser, ixPrimar, "CESAR", p);
    fm.bnTaBortClick();
    // Two boxes: the confirmation, then the message that the user is gone.
    QCOMPARE(logg.rutor.size(), 2);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txTaBortPosten));
    QCOMPARE(logg.rutor[1].text, Borta("BERTIL"));
    QCOMPARE(Tabellen(), QStringList({"ANNA|" + AnnasHash() + "|1---------",
                                      "CESAR|" + AndrasHash() + "|--1-------"}));
    QCOMPARE(Listan(fm), QStringList({"ANNA", "CESAR"}));
    QVERIFY(!QFile::exists(SparrfilNamn(PUser)));
}

void TestAnvandare::taBortAnvandare_data()
{
    QTest::addColumn<int>("svar");
    QTest::addColumn<QStringList>("kvar");
    QTest::newRow("Yes deletes") << int(ID_YES) << QStringList{"ANNA", "CESAR"};
    QTest::newRow("No keeps") << int(ID_NO) << QStringList{"ANNA", "BERTIL", "CESAR"};
}

void TestAnvandare::taBortAnvandare()
{
    QFETCH(int, svar);
    QFETCH(QStringList, kvar);
    inst->sattArbetsstation(1);
    for (const QString &namn : {"ANNA", "BERTIL", "CESAR"})
        LaggTill(Anvandarkonto{.Anvandare = namn, .Losen = AndrasHash()});
    MeddelandeLogg logg({svar});
    TfmUser fm;
    fm.FormActivate();
    Valj(fm, "BERTIL");
    // Deleting always asks first; No leaves both the list and the table as they were.
    Klicka(fm, "bnTaBort");
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txTaBortPosten));
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONQUESTION) + MB_YESNO);
    QCOMPARE(Listan(fm), kvar);
    QStringList tabell;
    for (const QString &rad : Tabellen()) tabell << rad.section('|', 0, 0);
    QCOMPARE(tabell, kvar);
    // After a deletion the first row of the list is selected.
    if (svar == ID_YES) QCOMPARE(Hitta<QListWidget>(fm, "liUser")->currentRow(), 0);
    // The lock file is gone whether or not the user was deleted.
    QVERIFY(!QFile::exists(SparrfilNamn(PUser)));
}

void TestAnvandare::nyttNamnUpptagetAvAnnan()
{
    inst->sattArbetsstation(1);
    LaggTill(Anvandarkonto{.Anvandare = "ANNA", .Losen = AnnasHash()});
    MeddelandeLogg logg;
    TfmUser fm;
    fm.FormActivate();
    // The other station adds DAVID while the new-user form is open, after the list was read.
    AndraUserForare forare({"DAVID", LosenAnna, {4}}, [] { AnnanLaggerTill("DAVID"); });
    fm.bnNyClick();
    QCOMPARE(logg.rutor.size(), 1);
    // The save is refused because the name now exists.
    QCOMPARE(logg.rutor[0].text, ' ' + HamtaText(txFinnsRedan));
    QCOMPARE(Listan(fm), QStringList({"ANNA"}));
    // The table holds the other station's DAVID, with its hash and no rights, not the one from
    // this form.
    QCOMPARE(Tabellen(), QStringList({"ANNA|" + AnnasHash() + "|----------",
                                      "DAVID|" + AndrasHash() + "|----------"}));
    QVERIFY(!QFile::exists(SparrfilNamn(PUser)));
}

void TestAnvandare::ingetLosenordIKlartext()
{
    const QString losen1 = "Klar%text 1";
    const QString losen2 = "Klar%text 2";
    MeddelandeLogg logg;
    TfmUser fm;
    fm.FormActivate();
    {
        // The first form creates ANNA with the first password, and the second changes it to the
        // second.
        AndraUserForare forare({"ANNA", losen1, {0}});
        fm.bnNyClick();
    }
    {
        AndraUserForare forare({"ANNA", losen2, {0}});
        fm.bnAndraClick();
    }
    QVERIFY(logg.rutor.isEmpty());
    QCOMPARE(Tabellen().size(), 1);
    // The stored value begins with the pbkdf2-sha256 prefix.
    QVERIFY(Tabellen()[0].startsWith("ANNA|pbkdf2-sha256$"));
    // Read the file itself, with the table closed.
    fmDBAnrop->tabell(PUser).stang();
    // The users table's file, PUSER.DB, in the global directory.
    QFile f(HamtaKatalog(kgGlobala) + "PUSER.DB");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray innehall = f.readAll();
    // The name is present as plain bytes, so the search does reach the stored rows.
    QVERIFY(innehall.contains("ANNA"));
    for (const QString &losen : {losen1, losen2}) {
        QVERIFY(!innehall.contains(losen.toUtf8()));
        // Each password is also searched as raw UTF-16, two bytes per QChar in host byte order.
        QVERIFY(!innehall.contains(QByteArray(reinterpret_cast<const char *>(losen.utf16()),
                                              losen.size() * 2)));
    }
}

// Creates the application object and runs every private slot in order; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestAnvandare)
#include "tst_anvandare.moc"
