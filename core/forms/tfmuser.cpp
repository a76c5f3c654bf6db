/*
 * Lists the users of table PUser and adds, changes and deletes them through TfmAndraUser. The edit
 * form works on the global AktuellPost and leaves 1 in its Tag when confirmed, and only then is
 * the table written. The list widget holds the working copy of the names and is updated after each
 * write. A row that turns out to be gone from the table is removed from the list.
 */
#include "core/forms/tfmuser.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/anvandarandring.h"
#include "core/forms/tfmandrauser.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void VisaAndraUser(TfmAndraUser &fm)
{
    // Runs the edit form modally. Its result is read from its Tag afterwards, not from the
    // dialog's return code.
    KorDialog(fm);
}

void VisaBorta(const QString &namn)
{
    Meddelande(namn + ": " + HamtaText(txFinnsInte), mtFel, MB_OK);
}

enum class Utfall { Klart, Borta, Fel };

// One write to the users table, which shows its own errors. A write that
// finds no row (another workstation has deleted the user meanwhile) writes
// nothing, so no other user's row is ever written over.
Utfall Skriv(const std::function<bool()> &skrivning)
{
    try {
        return skrivning() ? Utfall::Klart : Utfall::Borta;
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return Utfall::Fel;
    }
}

}  // namespace

TfmUser::TfmUser(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmUser");
    SattTag(this, 612);
    liUser = new QListWidget(this);
    liUser->setObjectName("liUser");
    auto knapp = [this](const char *namn, int tag) {
        auto *b = new QPushButton(this);
        b->setObjectName(namn);
        b->setAutoDefault(false);
        SattTag(b, tag);
        return b;
    };
    bnNy = knapp("bnNy", 614);
    bnAndra = knapp("bnAndra", 566);
    bnTaBort = knapp("bnTaBort", 616);
    bnStang = knapp("bnStang", 131);

    auto *knappar = new QVBoxLayout;
    for (QPushButton *b : {bnNy, bnAndra, bnTaBort}) knappar->addWidget(b);
    knappar->addStretch();
    knappar->addWidget(bnStang);
    auto *yttre = new QHBoxLayout(this);
    yttre->addWidget(liUser, 1);
    yttre->addLayout(knappar);

    connect(bnNy, &QPushButton::clicked, this, &TfmUser::bnNyClick);
    connect(bnAndra, &QPushButton::clicked, this, &TfmUser::bnAndraClick);
    connect(liUser, &QListWidget::itemDoubleClicked, this, &TfmUser::bnAndraClick);
    connect(bnTaBort, &QPushButton::clicked, this, &TfmUser::bnTaBortClick);
    connect(bnStang, &QPushButton::clicked, this, &TfmUser::bnStangClick);

    resize(360, 260);
    SattFormtexter(this);
    AnpassaForm(this);
}

void TfmUser::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfmUser::FormActivate()
{
    liUser->clear();
    TPost rad;
    try {
        // Reads every row in primary-index order until NastaPost reports the end. On a table error
        // the rows read so far stay listed.
        for (bool slut = ForstaPost(PUser, ixPrimar, rad); !slut; slut = NastaPost(PUser, ixPrimar, rad))
            liUser->addItem(rad[fPUser::Anvandare]);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
    if (liUser->count() > 0) liUser->setCurrentRow(0);
}

QStringList TfmUser::Namnen() const
{
    QStringList namn;
    for (int i = 0; i < liUser->count(); ++i) namn << liUser->item(i)->text();
    return namn;
}

void TfmUser::bnNyClick()
{
    // A cleared record makes the edit form start blank.
    AktuellPost = TPost();
    TfmAndraUser fmAndraUser(Namnen(), this);
    VisaAndraUser(fmAndraUser);
    if (HamtaTag(&fmAndraUser) != 1) return;
    const auto infoga = [] {
        LaggTillPost(PUser, AktuellPost);
        // An insert has no row to miss, so the result is either Klart or Fel.
        return true;
    };
    if (Skriv(infoga) != Utfall::Klart) return;
    // The new name goes to the end of the list, not to its place in index order, until the list is
    // reloaded.
    liUser->addItem(AktuellPost[fPUser::Anvandare]);
    liUser->setCurrentRow(liUser->count() - 1);
}

void TfmUser::bnAndraClick()
{
    QListWidgetItem *vald = liUser->currentItem();
    if (!vald) return;
    // The key is the shown name, trimmed and cut to 30 characters.
    const QString namn = vald->text().trimmed().left(30);
    try {
        if (!SokPost(PUser, ixPrimar, namn, AktuellPost)) {
            VisaBorta(namn);
            delete vald;
            return;
        }
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return;
    }
    // Keeps the row as read, for AndraAnvandare to compare with the edited one.
    const TPost laddad = AktuellPost;
    TfmAndraUser fmAndraUser(Namnen(), this);
    VisaAndraUser(fmAndraUser);
    if (HamtaTag(&fmAndraUser) != 1) return;
    int resultat = asOforandrad;
    try {
        resultat = AndraAnvandare(laddad, AktuellPost);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return;
    }
    // A saved change renames the entry, a vanished row is removed, and a row changed elsewhere
    // reloads the whole list. Any other result leaves the list as it was.
    switch (resultat) {
    case asSparad: vald->setText(AktuellPost[fPUser::Anvandare]); break;
    case asBorta:
        VisaBorta(namn);
        delete vald;
        break;
    case asAndrad: FormActivate(); break;
    default: break;
    }
}

void TfmUser::bnTaBortClick()
{
    QListWidgetItem *vald = liUser->currentItem();
    if (!vald) return;
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    const QString namn = vald->text().trimmed().left(30);
    // Deleting zero rows means the user was already gone. The entry is removed from the list in
    // both cases and is kept only when the table reported an error.
    const Utfall utfall = Skriv([&namn] { return TaBortPoster(PUser, ixPrimar, namn) > 0; });
    if (utfall == Utfall::Borta) VisaBorta(namn);
    if (utfall != Utfall::Fel) delete vald;
    // The selection moves to the first row after every delete attempt.
    if (liUser->count() > 0) liUser->setCurrentRow(0);
}

void TfmUser::bnStangClick()
{
    accept();
}
