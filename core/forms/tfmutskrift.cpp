/*
 * Shows a screen printout one page at a time and tells the printing code whether to build the next
 * page. The first instance registers `VisaSida` as the page viewer through `SattSidVisare`, so
 * printing code hands it each new page. `VisaSida` fills the list, sets `Utfall` to `Stoppa`
 * through `FormActivate`, runs the dialog with `KorDialog` and returns `Utfall`. Next on the last
 * page sets `GaVidare` and accepts; before that, Prev and Next page through pages read back with
 * `LasSkarmsida`. Escape or the close button rejects and leaves `Stoppa`.
 */
#include "core/forms/tfmutskrift.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmsparafil.h"
#include "core/toolbox/funkts_u.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QToolButton>

TfmUtskrift *fmUtskrift = nullptr;

TfmUtskrift::TfmUtskrift(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmUtskrift");
    SattTag(this, 527);
    resize(1000, 700);

    liSida = new QListWidget(this);
    liSida->setObjectName("liSida");
    liSida->installEventFilter(this);

    tbVerktyg = new QWidget(this);
    tbVerktyg->setObjectName("tbVerktyg");
    tbPrev = new QToolButton(tbVerktyg);
    tbPrev->setObjectName("tbPrev");
    tbPrev->setArrowType(Qt::LeftArrow);
    tbPrev->setGeometry(0, 2, 36, 26);
    tbNext = new QToolButton(tbVerktyg);
    tbNext->setObjectName("tbNext");
    tbNext->setArrowType(Qt::RightArrow);
    tbNext->setGeometry(38, 2, 36, 26);
    acStang = new QAction(this);
    acStang->setObjectName("acStang");
    acStang->setShortcut(Qt::Key_Escape);
    addAction(acStang);
    tbStang = new QToolButton(tbVerktyg);
    tbStang->setObjectName("tbStang");
    tbStang->setGeometry(76, 2, 40, 26);

    connect(tbPrev, &QToolButton::clicked, this, &TfmUtskrift::tbPrevClick);
    connect(tbNext, &QToolButton::clicked, this, &TfmUtskrift::tbNextClick);
    connect(tbStang, &QToolButton::clicked, this, &TfmUtskrift::acStangExecute);
    connect(acStang, &QAction::triggered, this, &TfmUtskrift::acStangExecute);

    AnpassaForm(this);
    SattFormtexter(this);
    tbStang->setText(HamtaText(131));
    // Centres the dialog on the screen it opens on, using the size set above.
    if (QScreen *s = screen()) move(s->availableGeometry().center() - rect().center());

    // Only the first instance becomes `fmUtskrift` and the page viewer; any later instance leaves
    // that registration alone.
    if (!fmUtskrift) {
        fmUtskrift = this;
        SattSidVisare([this](const QStringList &rader) { return VisaSida(rader); });
    }
}

TfmUtskrift::~TfmUtskrift()
{
    // Only the registered instance unregisters, so destroying another instance does not cut off
    // the live viewer.
    if (fmUtskrift == this) {
        SattSidVisare({});
        fmUtskrift = nullptr;
    }
}

int TfmUtskrift::VisaSida(const QStringList &rader)
{
    liSida->clear();
    liSida->setFont(UtskriftsFont);
    liSida->addItems(rader);
    // Resets `Utfall` to `Stoppa`, so closing without pressing Next on the last page stops the
    // printout.
    FormActivate();
    KorDialog(*this);
    return Utfall;
}

void TfmUtskrift::FormActivate()
{
    Utfall = Stoppa;
    tbPrev->setEnabled(AktuellSida > 1);
}

void TfmUtskrift::tbNextClick()
{
    // With `AntalSidor` 3 and `AktuellSida` 3, Next accepts with `GaVidare` instead of reading a
    // page 4.
    if (AktuellSida >= AntalSidor) {
        Utfall = GaVidare;
        done(QDialog::Accepted);
        return;
    }
    FyllSida(AktuellSida + 1);
}

void TfmUtskrift::tbPrevClick()
{
    if (AktuellSida <= 1) {
        // On page 1 there is no earlier page, so the user gets a message and the page stays as it
        // is.
        Meddelande(HamtaText(txFinnsInte), mtInformation, MB_OK);
        return;
    }
    FyllSida(AktuellSida - 1);
}

void TfmUtskrift::FyllSida(int sida)
{
    liSida->clear();
    liSida->addItems(LasSkarmsida(sida));
    AktuellSida = sida;
    // Prev stays enabled only while an earlier page exists.
    tbPrev->setEnabled(sida > 1);
}

void TfmUtskrift::acStangExecute()
{
    done(QDialog::Rejected);
}

bool TfmUtskrift::liSidaKeyDown(int tangent, Qt::KeyboardModifiers skift)
{
    const QString namn = NavigeringsKnapp(tangent, skift);
    QToolButton *knapp = namn == "tbPrev" ? tbPrev : namn == "tbNext" ? tbNext : nullptr;
    // A disabled button is not clicked, and returning false lets the list handle the key itself.
    if (!knapp || !knapp->isEnabled()) return false;
    knapp->click();
    return true;
}

void TfmUtskrift::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // The list takes all but the bottom 32 pixels, and the 120-pixel tool strip sits at the right
    // of that strip to hold the three buttons placed up to x 116.
    liSida->setGeometry(0, 0, width(), height() - 32);
    tbVerktyg->setGeometry(width() - 120, height() - 32, 120, 30);
}

bool TfmUtskrift::eventFilter(QObject *o, QEvent *e)
{
    if (o == liSida && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Only key presses on the list are routed here; the return value decides whether the list
        // still sees the key.
        return liSidaKeyDown(k->key(), k->modifiers());
    }
    return QDialog::eventFilter(o, e);
}
