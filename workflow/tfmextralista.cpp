/*
 * Edits one row of the extra circulation list. The constructor builds the fields and wires them
 * together; each non-spontaneous show runs FormActivate, which resets every field and, for an
 * existing row, fills them from Celler. Choosing a journal runs cbNrClick, which loads its issues,
 * proposes first and last lists and records the copy count in m_cirkEx. The event filter checks
 * each list-number field once the focus has left it. bnOkClick turns the fields into cells through
 * ByggExtraRad and writes Celler only when the row is valid.
 */
#include "workflow/tfmextralista.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/extralista.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

TfmExtraLista *fmExtraLista = nullptr;

namespace {

// The top of seAntal's range.
constexpr int MaxSatt = 99;

}  // namespace

TfmExtraLista::TfmExtraLista(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmExtraLista");
    setModal(true);

    lbTitel = SkapaEtikett(this, "lbTitel", txTitel);
    lbNr = SkapaEtikett(this, "lbNr", txNummer);
    lbFrom = SkapaEtikett(this, "lbFrom", 670);
    lbTom = SkapaEtikett(this, "lbTom", 671);
    lbAntal = SkapaEtikett(this, "lbAntal", 552);
    cbTitel = new QComboBox(this);
    cbTitel->setObjectName("cbTitel");
    cbTitel->setEditable(true);
    cbTitel->setInsertPolicy(QComboBox::NoInsert);
    cbTitel->setMinimumContentsLength(40);
    cbNr = new QComboBox(this);
    cbNr->setObjectName("cbNr");
    cbNr->setEditable(true);
    cbNr->setInsertPolicy(QComboBox::NoInsert);
    cbNr->lineEdit()->setMaxLength(ExtraNummerLangd);
    edFrom = new QLineEdit(this);
    edFrom->setObjectName("edFrom");
    edTom = new QLineEdit(this);
    edTom->setObjectName("edTom");
    // Both list numbers hold at most two characters, so their edits are about six digits wide. The
    // filter lets eventFilter check them when the focus leaves.
    for (QLineEdit *e : {edFrom, edTom}) {
        e->setMaxLength(2);
        e->setMaximumWidth(fontMetrics().horizontalAdvance(u'0') * 6);
        e->installEventFilter(this);
    }
    gbUtskrift = new QGroupBox(this);
    gbUtskrift->setObjectName("gbUtskrift");
    SattTag(gbUtskrift, txUtskriftAv);
    cbCirk = new QCheckBox(gbUtskrift);
    cbCirk->setObjectName("cbCirk");
    SattTag(cbCirk, 266);
    cbDirekt = new QCheckBox(gbUtskrift);
    cbDirekt->setObjectName("cbDirekt");
    SattTag(cbDirekt, txDirektexemplar);
    cbInneHall = new QCheckBox(gbUtskrift);
    cbInneHall->setObjectName("cbInneHall");
    SattTag(cbInneHall, txInnehallsforteckning);
    auto *val = new QVBoxLayout(gbUtskrift);
    for (QCheckBox *c : {cbCirk, cbDirekt, cbInneHall}) val->addWidget(c);
    seAntal = new QSpinBox(this);
    seAntal->setObjectName("seAntal");
    seAntal->setRange(0, MaxSatt);

    auto *rutnat = new QGridLayout;
    rutnat->addWidget(lbTitel, 0, 0);
    rutnat->addWidget(cbTitel, 0, 1);
    rutnat->addWidget(lbNr, 1, 0);
    rutnat->addWidget(cbNr, 1, 1);
    rutnat->addWidget(lbFrom, 2, 0);
    rutnat->addWidget(edFrom, 2, 1);
    rutnat->addWidget(lbTom, 3, 0);
    rutnat->addWidget(edTom, 3, 1);
    rutnat->addWidget(gbUtskrift, 4, 0, 1, 2);
    rutnat->addWidget(lbAntal, 5, 0);
    rutnat->addWidget(seAntal, 5, 1);
    rutnat->setColumnStretch(1, 1);

    bnOk = SkapaKnapp(this, "bnOk", 591);
    bnAvbryt = SkapaKnapp(this, "bnAvbryt", 52);
    OrdnaMedKnapprad(this, rutnat, {bnOk, bnAvbryt});

    // Choosing a title, whether from the list or by FormActivate, reloads the issues and the
    // proposed lists.
    connect(cbTitel, &QComboBox::currentIndexChanged, this, &TfmExtraLista::cbNrClick);
    connect(bnOk, &QPushButton::clicked, this, &TfmExtraLista::bnOkClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmExtraLista::reject);
    // Enter moves on to the next field.
    const QList<QWidget *> ordning{cbTitel, cbNr, edFrom, edTom, seAntal};
    // Each field passes the focus to the next one on Enter. seAntal is last, so it is never cast.
    // Any entry that is not a QLineEdit must be a QComboBox, because static_cast does not check.
    for (qsizetype i = 0; i + 1 < ordning.size(); ++i) {
        QWidget *nasta = ordning[i + 1];
        QLineEdit *edit = qobject_cast<QLineEdit *>(ordning[i]);
        if (!edit) edit = static_cast<QComboBox *>(ordning[i])->lineEdit();
        connect(edit, &QLineEdit::returnPressed, this, [nasta] { nasta->setFocus(); });
    }

    SattFormtexter(this);
    setWindowTitle(HamtaText(343));
    adjustSize();
    AnpassaForm(this);
    // Tag -1 means a new row until the opener sets a row number.
    SattTag(this, -1);

    // Only the first form made becomes the global one; the destructor clears it only if it is
    // still this form.
    if (!fmExtraLista) fmExtraLista = this;
}

TfmExtraLista::~TfmExtraLista()
{
    if (fmExtraLista == this) fmExtraLista = nullptr;
}

void TfmExtraLista::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, such as restoring a minimized window, leave the fields as they are. A
    // show by the program starts afresh.
    if (!e->spontaneous()) FormActivate();
}

bool TfmExtraLista::eventFilter(QObject *objekt, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(objekt);
    // No check is made while SattFokus moves the focus itself. Otherwise putting the focus back
    // after a failed check would check the field it leaves and could raise a second message.
    if (edit && e->type() == QEvent::FocusOut && !m_aterstaller) {
        const Qt::FocusReason orsak = static_cast<QFocusEvent *>(e)->reason();
        // A message box or another window taking the focus is not leaving the field.
        if (orsak != Qt::ActiveWindowFocusReason && orsak != Qt::PopupFocusReason &&
            orsak != Qt::MenuBarFocusReason) {
            // The check is deferred until the focus change has finished. The QPointer and
            // isVisible skip it if the edit is gone or the dialog has closed, for example after
            // Cancel.
            QTimer::singleShot(0, this, [this, falt = QPointer<QLineEdit>(edit)] {
                if (falt && isVisible()) edFromExit(falt);
            });
        }
    }
    // The event is never consumed; the field still loses the focus normally.
    return QDialog::eventFilter(objekt, e);
}

void TfmExtraLista::SattFokus(QWidget *falt)
{
    m_aterstaller = true;
    falt->setFocus();
    m_aterstaller = false;
}

void TfmExtraLista::FormActivate()
{
    // Starts with zero copies until a journal is chosen.
    m_cirkEx = 0;
    {
        // Blocked so that clearing the title does not run cbNrClick.
        const QSignalBlocker blockera(cbTitel);
        cbTitel->setCurrentIndex(-1);
        cbTitel->setEditText(QString());
    }
    cbNr->clear();
    cbNr->setEditText(QString());
    edFrom->clear();
    edTom->clear();
    seAntal->setValue(1);
    cbCirk->setChecked(true);
    cbDirekt->setChecked(ComGlo.DirektLista == 1);
    cbInneHall->setChecked(ComGlo.IHLista == 1);
    // The index change below is not blocked, so cbNrClick fills in the proposals and m_cirkEx. The
    // stored values set after it then overwrite those proposals.
    if (HamtaTag(this) >= 0) {
        const TExtraVal val = TolkaExtraCeller(Celler);
        const QString tsId = ExtraTsId(val.Titel);
        for (int i = 0; i < cbTitel->count(); ++i) {
            if (ExtraTsId(cbTitel->itemText(i)) != tsId) continue;
            cbTitel->setCurrentIndex(i);
            break;
        }
        // If no entry has the stored id, the stored title is kept as typed text.
        if (ExtraTsId(cbTitel->currentText()) != tsId) cbTitel->setEditText(val.Titel);
        cbNr->setEditText(val.Nummer);
        edFrom->setText(val.Forsta);
        edTom->setText(val.Sista);
        cbCirk->setChecked(val.Cirk);
        cbDirekt->setChecked(val.Direkt);
        cbInneHall->setChecked(val.Innehall);
        seAntal->setValue(val.Antal);
    }
    // SattFokus, so leaving a list-number field here does not start a check.
    SattFokus(cbTitel);
}

void TfmExtraLista::cbNrClick()
{
    const QString tsId = ExtraTsId(cbTitel->currentText());
    cbNr->clear();
    cbNr->setEditText(QString());
    QString forsta, sista;
    try {
        // If there are no proposals, the issue list stays empty and the list numbers stay as they
        // were.
        if (!ForeslaExtraListor(tsId, forsta, sista, m_cirkEx)) return;
        cbNr->addItems(ListaExtraNummer(tsId));
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return;
    }
    // No issue is preselected, even though the list is filled.
    cbNr->setCurrentIndex(-1);
    cbNr->setEditText(QString());
    edFrom->setText(forsta);
    edTom->setText(sista);
}

bool TfmExtraLista::edFromExit(QLineEdit *sender)
{
    QString forsta, sista;
    // A local copy: the title may have been typed rather than chosen, so the count is worked out
    // again for the current text without changing m_cirkEx. If the lookup fails, the check still
    // runs with m_cirkEx.
    int cirkEx = m_cirkEx;
    try {
        ForeslaExtraListor(ExtraTsId(cbTitel->currentText()), forsta, sista, cirkEx);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
    // True means valid. When the checker says the number is wrong, the message is shown and the
    // focus goes back to the field that was left.
    if (!FelaktigtListnummer(sender->text(), cirkEx)) return true;
    Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
    SattFokus(sender);
    return false;
}

void TfmExtraLista::bnOkClick()
{
    TExtraVal val;
    val.Titel = cbTitel->currentText();
    val.Nummer = cbNr->currentText();
    val.Forsta = edFrom->text();
    val.Sista = edTom->text();
    val.Cirk = cbCirk->isChecked();
    val.Direkt = cbDirekt->isChecked();
    val.Innehall = cbInneHall->isChecked();
    val.Antal = seAntal->value();
    QStringList celler;
    int fel = efTitel;
    try {
        fel = ByggExtraRad(val, celler);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return;
    }
    if (fel != efIngen) {
        Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
        // The error code indexes this array directly, so the codes must follow the order title,
        // number, first list, last list.
        QWidget *falt[] = {nullptr, cbTitel, cbNr, edFrom, edTom};
        SattFokus(falt[fel]);
        return;
    }
    // Celler is replaced only by a valid row; Cancel leaves the opener's cells untouched.
    Celler = celler;
    accept();
}
