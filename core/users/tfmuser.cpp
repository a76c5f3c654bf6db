/*
 * A dialog that lists the users read from Anvandartabell and adds, changes or deletes them through
 * TfmAndraUser and the shared AktuellPost buffer. Each write goes through MedSparr. MedSparr takes
 * the table lock, checks that the user's row still exists, runs the work and releases the lock.
 * The list is read again from the table each time the dialog is shown.
 */
#include "core/users/tfmuser.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/tfmandrauser.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int Anvandartabell = 17;

void VisaAndraUser(TfmAndraUser &fm)
{
    KorDialog(fm);
}

void VisaBorta(const QString &namn)
{
    Meddelande(namn + ": " + HamtaText(78), 1, MB_OK);
}

enum class Utfall { Klart, Borta, Fel };

// Does the work under the users table's lock. With a name, the table first
// stands on that user's row; when another workstation has deleted it meanwhile,
// nothing is done, so no other user's row is ever written over.
Utfall MedSparr(const QString &namn, const std::function<void()> &arbete)
{
    // The call with 1 takes the lock, and each way out below calls it with 0. A lock that is
    // refused does nothing and counts as Fel.
    if (!SparraTabell(Anvandartabell, 1)) return Utfall::Fel;
    try {
        TPost rad;
        // A null namn, as bnNyClick passes with {}, skips the lookup; an empty but non-null name
        // is still searched for.
        if (!namn.isNull() && !SokPost(Anvandartabell, 0, namn, rad)) {
            SparraTabell(Anvandartabell, 0);
            return Utfall::Borta;
        }
        arbete();
    } catch (const TabellFel &e) {
        // Released only when the table still records the lock as held.
        if (fmDBAnrop->harSparr[Anvandartabell]) SparraTabell(Anvandartabell, 0);
        VisaTabellFel(e);
        return Utfall::Fel;
    }
    SparraTabell(Anvandartabell, 0);
    return Utfall::Klart;
}

// mode is 0 from bnNyClick and 1 from bnAndraClick. All three steps run inside MedSparr's lock.
void SkrivBufferten(int mode)
{
    PostAtgard(Anvandartabell, mode);
    SkrivTabellPost(Anvandartabell, AktuellPost);
    PostAtgard(Anvandartabell, 3);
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
        // With autoDefault off, a focused button does not become the dialog's default, so Enter
        // does not press it.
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
    // Stretch factor 1 gives the list all spare width.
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
    // Runs on every show, so changes from other workstations appear each time the dialog opens.
    FormActivate();
}

void TfmUser::FormActivate()
{
    liUser->clear();
    TPost rad;
    try {
        for (bool slut = ForstaPost(Anvandartabell, 0, rad); !slut; slut = NastaPost(Anvandartabell, 0, rad))
            liUser->addItem(rad[1]);
    } catch (const TabellFel &e) {
        // After a table error, the rows read so far stay in the list.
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
    // Clears the shared buffer; what AktuellPost holds when the dialog closes is what gets
    // written.
    AktuellPost = TPost();
    TfmAndraUser fmAndraUser(Namnen(), this);
    VisaAndraUser(fmAndraUser);
    if (HamtaTag(&fmAndraUser) != 1) return;
    if (MedSparr({}, [] { SkrivBufferten(0); }) != Utfall::Klart) return;
    liUser->addItem(AktuellPost[1]);
    liUser->setCurrentRow(liUser->count() - 1);
}

void TfmUser::bnAndraClick()
{
    QListWidgetItem *vald = liUser->currentItem();
    if (!vald) return;
    const QString namn = vald->text().trimmed().left(30);
    try {
        // Reads the row again into AktuellPost, so the dialog edits the current version. A user
        // deleted meanwhile is reported and removed from the list.
        if (!SokPost(Anvandartabell, 0, namn, AktuellPost)) {
            VisaBorta(namn);
            delete vald;
            return;
        }
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return;
    }
    TfmAndraUser fmAndraUser(Namnen(), this);
    VisaAndraUser(fmAndraUser);
    if (HamtaTag(&fmAndraUser) != 1) return;
    // Checked again under the lock, since another workstation may delete the user while the dialog
    // is open.
    switch (MedSparr(namn, [] { SkrivBufferten(1); })) {
    case Utfall::Klart: vald->setText(AktuellPost[1]); break;
    case Utfall::Borta:
        VisaBorta(namn);
        delete vald;
        break;
    case Utfall::Fel: break;
    }
}

void TfmUser::bnTaBortClick()
{
    QListWidgetItem *vald = liUser->currentItem();
    if (!vald) return;
    if (Meddelande(HamtaText(85), 3, MB_YESNO) != ID_YES) return;
    const QString namn = vald->text().trimmed().left(30);
    const Utfall utfall = MedSparr(namn, [] { PostAtgard(Anvandartabell, 2); });
    if (utfall == Utfall::Borta) VisaBorta(namn);
    // A row already gone is removed from the list too; only Fel keeps the item.
    if (utfall != Utfall::Fel) delete vald;
    if (liUser->count() > 0) liUser->setCurrentRow(0);
}

void TfmUser::bnStangClick()
{
    accept();
}
