/*
 * Prepares and sends a batch of messages in a modal dialog. The kind is read from the dialog's
 * tag, SamlaObjekt gathers the objects for the list, and the user can preview one and remove some
 * before sending the rest. Sending runs SkickaBatch in the GUI thread and pumps events through its
 * progress and cancel callbacks, so Avbryt and closing become a stop request. Afterwards a report
 * is shown, and the tag becomes BatchSkickad when any message was accepted; OppnaByggMail returns
 * that tag. TfmVisaMail shows one built message with its subject, text and recipients.
 */
#include "mail_intranet/tfmbyggmail.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The second word of the caption, by kind and list type.
int Rubriktext(int slag, const QString &typ)
{
    switch (slag) {
    case bsReklamation:
    case bsReklamationer:
        return 672;
    case bsPersonlista:
    case bsPersonlistaMeny:
        return typ == "T" ? 9 : 431;
    default:
        return 358;
    }
}

}  // namespace

TfmByggMail::TfmByggMail(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmByggMail");
    setModal(true);
    acSend = SkapaAction(this, "acSend", 346, {QKeySequence("Ctrl+M")}, Qt::WindowShortcut);
    acVisa = SkapaAction(this, "acVisa", txVisa, {QKeySequence("Ctrl+V")}, Qt::WindowShortcut);
    acTaBort = SkapaAction(this, "acTaBort", 616, {QKeySequence(Qt::Key_Delete)}, Qt::WindowShortcut);
    acAvsluta = SkapaAction(this, "acAvsluta", 131, {QKeySequence("Ctrl+Q")}, Qt::WindowShortcut);
    bnSend = SkapaVerktygsknapp(this, "bnSend", acSend);
    bnVisa = SkapaVerktygsknapp(this, "bnVisa", acVisa);
    bnTaBort = SkapaVerktygsknapp(this, "bnTaBort", acTaBort);
    bnAvsluta = SkapaVerktygsknapp(this, "bnAvsluta", acAvsluta);
    acAvbryt = SkapaAction(this, "acAvbryt", 52, {}, Qt::WindowShortcut);
    bnAvbryt = SkapaVerktygsknapp(this, "bnAvbryt", acAvbryt);
    // Avbryt is enabled only while sending.
    acAvbryt->setEnabled(false);
    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");
    gaProgress->setVisible(false);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnSend, bnVisa, bnTaBort, bnAvsluta, bnAvbryt}) knappar->addWidget(b);
    knappar->addWidget(gaProgress, 1);
    knappar->addStretch();

    liObjektLista = new QListWidget(this);
    liObjektLista->setObjectName("liObjektLista");
    // Several lines may be selected for removal, while the preview uses only the current line.
    liObjektLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const QFont fast = Fastbreddsfont();
    liObjektLista->setFont(fast);
    meText = new QPlainTextEdit(this);
    meText->setObjectName("meText");
    meText->setReadOnly(true);
    // meText and liLista stay hidden, though bnVisaClick still fills them with the built message.
    meText->setVisible(false);
    liLista = new QListWidget(this);
    liLista->setObjectName("liLista");
    liLista->setVisible(false);

    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addWidget(liObjektLista);
    yttre->addWidget(meText);
    yttre->addWidget(liLista);

    connect(acSend, &QAction::triggered, this, &TfmByggMail::bnSendClick);
    connect(acVisa, &QAction::triggered, this, &TfmByggMail::bnVisaClick);
    connect(acTaBort, &QAction::triggered, this, &TfmByggMail::bnTaBortClick);
    connect(acAvsluta, &QAction::triggered, this, &TfmByggMail::bnAvslutaClick);
    connect(acAvbryt, &QAction::triggered, this, &TfmByggMail::bnAvbrytClick);
    connect(liObjektLista, &QListWidget::itemDoubleClicked, this, &TfmByggMail::bnVisaClick);

    SattFormtexter(this);
    resize(760, 420);
    AnpassaForm(this);
}

void TfmByggMail::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // FormActivate runs only on the first show, and not at all when OppnaByggMail already ran it.
    // A second run would clear the list and bring back removed lines.
    if (!m_aktiverad) FormActivate();
}

void TfmByggMail::FormActivate()
{
    m_aktiverad = true;
    // The kind comes from the tag, so SattTag must be called before this.
    m_slag = HamtaTag(this);
    // The caption is text 57 followed by the lowercased second word.
    setWindowTitle(HamtaText(57) + u' ' + HamtaText(Rubriktext(m_slag, Typ)).toLower());
    liObjektLista->clear();
    try {
        liObjektLista->addItems(SamlaObjekt(m_slag, Typ, Nycklar));
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    if (liObjektLista->count() > 0) liObjektLista->setCurrentRow(0);
}

QStringList TfmByggMail::Objekt() const
{
    QStringList objekt;
    // The batch is every line still listed, in list order, not just the selection.
    for (int i = 0; i < liObjektLista->count(); ++i) objekt << liObjektLista->item(i)->text();
    return objekt;
}

void TfmByggMail::bnSendClick()
{
    // This guards against re-entry, since the callbacks' processEvents can deliver another Send.
    if (m_skickar) return;
    m_skickar = true;
    m_avbryt = false;
    for (QAction *a : {acSend, acVisa, acTaBort, acAvsluta}) a->setEnabled(false);
    for (QToolButton *b : {bnSend, bnVisa, bnTaBort, bnAvsluta}) b->setEnabled(false);
    acAvbryt->setEnabled(true);
    const QStringList objekt = Objekt();
    // The maximum is at least 1, so an empty list gives a 0..1 bar instead of 0..0, which Qt shows
    // as busy.
    gaProgress->setRange(0, int(qMax<qsizetype>(1, objekt.size())));
    gaProgress->setValue(0);
    gaProgress->setVisible(true);
    // The window lives while a message is on its way, so Avbryt is heard.
    TBatchStyrning styrning;
    // Each step moves the bar to the number done and lets pending events run, including a click on
    // Avbryt.
    styrning.Steg = [this](int klara, int) {
        gaProgress->setValue(klara);
        QCoreApplication::processEvents();
    };
    // Events are pumped before answering, so a stop requested a moment ago is seen at this check.
    styrning.SkaAvbryta = [this] {
        QCoreApplication::processEvents();
        return m_avbryt;
    };
    // If SkickaBatch throws, the report is built from this default result.
    TBatchResultat r;
    try {
        r = SkickaBatch(m_slag, Typ, objekt, styrning);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    // Controls are restored and m_skickar cleared before any message box, so reject closes
    // normally again.
    gaProgress->setVisible(false);
    acAvbryt->setEnabled(false);
    for (QAction *a : {acSend, acVisa, acTaBort, acAvsluta}) a->setEnabled(true);
    for (QToolButton *b : {bnSend, bnVisa, bnTaBort, bnAvsluta}) b->setEnabled(true);
    m_skickar = false;
    // After a stop with nothing accepted, the reason already shown says it all.
    if (!r.Avbruten || r.Accepterade > 0) {
        const QString stopp = StoppRapport(r);
        Meddelande(BatchRapport(r) + (stopp.isEmpty() ? QString() : u'\n' + stopp), mtInformation, MB_OK);
    }
    const QString ejSkickade = EjSkickadeRapport(r.Ejskickade);
    if (!ejSkickade.isEmpty()) VisaFelruta(ejSkickade);
    // The tag now carries the outcome, BatchSkickad or 0, in place of the kind.
    SattTag(this, r.Accepterade > 0 ? BatchSkickad : 0);
    // The dialog closes after every send, whether or not anything was accepted.
    done(r.Accepterade > 0 ? Accepted : Rejected);
}

void TfmByggMail::bnAvbrytClick()
{
    // This only sets the flag; the batch stops when SkaAvbryta next reads it.
    m_avbryt = true;
    acAvbryt->setEnabled(false);
}

void TfmByggMail::reject()
{
    // While sending, Escape or closing the window stops the batch rather than closing; bnSendClick
    // closes the dialog afterwards.
    if (m_skickar) {
        bnAvbrytClick();
        return;
    }
    QDialog::reject();
}

void TfmByggMail::bnVisaClick()
{
    const int rad = liObjektLista->currentRow();
    if (rad < 0) return;
    TBatchMeddelande m;
    try {
        // The message is built from the current list and row index, so removed lines are already
        // left out.
        ByggMeddelande(m_slag, Typ, Objekt(), rad, m);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    meText->setPlainText(m.Text.join(u'\n'));
    liLista->clear();
    liLista->addItems(m.Mottagare);
    TfmVisaMail visa(m, this);
    KorDialog(visa);
}

void TfmByggMail::bnTaBortClick()
{
    const QList<QListWidgetItem *> valda = liObjektLista->selectedItems();
    if (valda.isEmpty()) return;
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    // Each row is looked up per item, because every removal shifts the rows after it; takeItem
    // hands back the line, which is then deleted.
    for (QListWidgetItem *item : valda) delete liObjektLista->takeItem(liObjektLista->row(item));
}

void TfmByggMail::bnAvslutaClick()
{
    // Closing without a send leaves the tag as the kind, so OppnaByggMail returns the kind itself.
    reject();
}

TfmVisaMail::TfmVisaMail(const TBatchMeddelande &m, QWidget *parent) : QDialog(parent)
{
    setObjectName("fmVisaMail");
    setModal(true);
    auto *lbAmne = SkapaEtikett(this, "lbAmne", 683);
    edAmne = new QPlainTextEdit(this);
    edAmne->setObjectName("edAmne");
    edAmne->setReadOnly(true);
    // The subject box is capped at about three lines of text.
    edAmne->setMaximumHeight(fontMetrics().height() * 3);
    edAmne->setPlainText(m.Amne);
    meText = new QPlainTextEdit(this);
    meText->setObjectName("meText");
    meText->setReadOnly(true);
    meText->setPlainText(m.Text.join(u'\n'));
    auto *lbMottagare = SkapaEtikett(this, "lbMottagare", 185);
    // One column, with one row per recipient, shown through MottagarAdress.
    sgMottagare = new QTableWidget(int(m.Mottagare.size()), 1, this);
    sgMottagare->setObjectName("sgMottagare");
    sgMottagare->horizontalHeader()->setVisible(false);
    sgMottagare->horizontalHeader()->setStretchLastSection(true);
    sgMottagare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < m.Mottagare.size(); ++i)
        sgMottagare->setItem(i, 0, new QTableWidgetItem(MottagarAdress(m.Mottagare.at(i))));
    auto *yttre = new QVBoxLayout(this);
    yttre->addWidget(lbAmne);
    yttre->addWidget(edAmne);
    yttre->addWidget(meText, 3);
    yttre->addWidget(lbMottagare);
    yttre->addWidget(sgMottagare, 1);
    SattFormtexter(this);
    setWindowTitle(HamtaText(728));
    resize(640, 480);
    AnpassaForm(this);
}

int OppnaByggMail(QWidget *parent, int slag, const QString &typ, const QStringList &nycklar)
{
    TfmByggMail fm(parent);
    // The tag must hold the kind before FormActivate reads it; running FormActivate here makes
    // showEvent skip it.
    SattTag(&fm, slag);
    fm.Typ = typ;
    fm.Nycklar = nycklar;
    fm.FormActivate();
    KorDialog(fm);
    // Returns BatchSkickad or 0 after a send, otherwise the unchanged tag, which is the kind.
    return HamtaTag(&fm);
}
