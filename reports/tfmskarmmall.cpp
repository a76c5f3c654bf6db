/*
 * Edits the screen layout of one register's window template. Five register buttons and five
 * template buttons choose the pair being edited. A scrollable area shows raised boxes for fields
 * and line edits for captions, placed by LaggUtMall at the scale Skalfaktor2. FlyttaTillEdit reads
 * the register and template and places every control. eventFilter turns mouse drags on the
 * controls into moves and resizes through Dra; each change sets m_andrad and refits the frame with
 * RamaIn. Bild collects geometry and captions, and SkrivDB passes them with the template as read
 * to SparaSkarmmall. Switching choice, closing and reject first ask through FragaOchSpara when
 * something changed.
 */
#include "reports/tfmskarmmall.h"

#include "core/formkit/formstil.h"
#include "core/settings/globaler.h"
#include "core/toolbox/funkts_u.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

// Set in the constructor only while it is empty, and cleared only by the destructor of the
// instance it points to.
TfmSkarmMall *fmSkarmMall = nullptr;

namespace {

// Where the template area's corner lies on the plain widget, and the room
// around the area that a control can be dragged into to hide it.
constexpr int Marginal = 10;
// Utrymme is in template units and is added before scaling. At scale 1 the area is MallBredd + 300
// + 20 pixels wide and MallHojd + 150 + 20 high.
constexpr int Utrymme = 300;

// Turns the shape from HamtaPekarform into a cursor: a width edge gives horizontal resize, a
// height edge vertical resize, anything else the arrow.
Qt::CursorShape Pekare(Pekarform form)
{
    switch (form) {
    case pfBredd: return Qt::SizeHorCursor;
    case pfHojd: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
    }
}

// A field's box is as wide as the field it stands for: its name is cut to
// the box, in the font of the other boxes, and shown whole as its tooltip
// and, while the pointer is on a cut one, in the name tag beside the box.
// The tag is not part of the template.
void VisaFaltnamn(QLabel *ruta, QLabel *namn)
{
    const QFont font = ruta->parentWidget() ? ruta->parentWidget()->font() : ruta->font();
    // Half the width of an 'x' is left free inside the contents rect. qMax below keeps a box
    // narrower than that from asking for a negative width.
    const int plats = ruta->contentsRect().width() - QFontMetrics(font).horizontalAdvance(u'x') / 2;
    ruta->setFont(font);
    ruta->setText(QFontMetrics(font).elidedText(ruta->toolTip(), Qt::ElideRight, qMax(0, plats)));
    namn->setText(ruta->toolTip());
    namn->adjustSize();
    namn->move(ruta->geometry().right() + 3, ruta->y() + (ruta->height() - namn->height()) / 2);
    // The tag shows only while the pointer is on a visible box whose name was cut.
    namn->setVisible(ruta->underMouse() && ruta->text() != ruta->toolTip() && !ruta->isHidden());
    namn->raise();
}

}  // namespace

TfmSkarmMall::TfmSkarmMall(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmSkarmMall");
    setModal(true);

    lbRegister = SkapaEtikett(this, "lbRegister", 35);
    lbMall = SkapaEtikett(this, "lbMall", txMall);
    lbHjalp = SkapaEtikett(this, "lbHjalp", 68);

    auto *registergrupp = new QButtonGroup(this);
    auto *mallgrupp = new QButtonGroup(this);
    const char *registernamn[] = {"rbTs", "rbPs", "rbLv", "rbGa", "rbAm"};
    const char *mallnamn[] = {"rbM1", "rbm2", "RBm3", "rbM4", "rbM5"};
    QRadioButton **registerknappar[] = {&rbTs, &rbPs, &rbLv, &rbGa, &rbAm};
    QRadioButton **mallknappar[] = {&rbM1, &rbm2, &RBm3, &rbM4, &rbM5};
    auto *val = new QGridLayout;
    val->addWidget(lbRegister, 0, 0);
    val->addWidget(lbMall, 1, 0);
    for (int i = 0; i < 5; ++i) {
        for (int g = 0; g < 2; ++g) {
            auto *rb = new QRadioButton(this);
            rb->setObjectName(g == 0 ? registernamn[i] : mallnamn[i]);
            (g == 0 ? registergrupp : mallgrupp)->addButton(rb);
            // All ten buttons go to rbTsClick, which tells registers from templates by the
            // position set with SattLage below.
            connect(rb, &QRadioButton::clicked, this, [this, rb] { rbTsClick(rb); });
            val->addWidget(rb, g, i + 1);
            *(g == 0 ? registerknappar : mallknappar)[i] = rb;
        }
    }
    val->setColumnStretch(6, 1);

    const double skala = Skalfaktor2;
    pnYta = new QWidget;
    pnYta->setObjectName("pnYta");
    pnYta->setFixedSize(int(std::lround((MallBredd + Utrymme) * skala)) + 2 * Marginal,
                        int(std::lround((MallHojd + Utrymme / 2) * skala)) + 2 * Marginal);
    Bevel2 = new QFrame(pnYta);
    Bevel2->setObjectName("Bevel2");
    Bevel2->setFrameShape(QFrame::Box);
    Bevel2->setFrameShadow(QFrame::Sunken);
    // Bevel2 starts as the template area at (Marginal, Marginal). RamaIn only adds controls whose
    // corner lies inside the area, so the frame never grows left or up and Bas stays at that
    // corner.
    Bevel2->setGeometry(Marginal, Marginal, int(std::lround(MallBredd * skala)), int(std::lround(MallHojd * skala)));
    for (int pos = 1; pos <= AntalFaltPositioner; ++pos) {
        auto *p = new QLabel(pnYta);
        p->setObjectName(QString("Panel%1").arg(pos));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setAutoFillBackground(true);
        p->setMouseTracking(true);
        // The filter turns presses and moves on a box into drags.
        p->installEventFilter(this);
        Panel[pos] = p;
        auto *namn = new QLabel(pnYta);
        namn->setObjectName(QString("lbNamn%1").arg(pos));
        // The name tag lets mouse events through, so a box stays draggable under its own tag.
        namn->setAttribute(Qt::WA_TransparentForMouseEvents);
        namn->setAutoFillBackground(true);
        namn->setFrameShape(QFrame::Box);
        namn->hide();
        Namn[pos] = namn;
    }
    for (int pos = 1; pos <= AntalEtikettPositioner; ++pos) {
        auto *e = new QLineEdit(pnYta);
        e->setObjectName(QString("Edit%1").arg(pos));
        e->setMaxLength(40);
        e->setMouseTracking(true);
        e->installEventFilter(this);
        // textEdited fires only on typing, not on the setText in FlyttaTillEdit, so loading a
        // template does not mark it changed.
        connect(e, &QLineEdit::textEdited, this, &TfmSkarmMall::Edit1Change);
        Edit[pos] = e;
    }
    auto *rullning = new QScrollArea(this);
    rullning->setObjectName("sbYta");
    rullning->setWidget(pnYta);

    bnSpara = SkapaKnapp(this, "bnSpara", 591);
    bnAvbryt = SkapaKnapp(this, "bnAvbryt", 52);
    bnKopiera = SkapaKnapp(this, "bnKopiera", 21);
    bnPast = SkapaKnapp(this, "bnPast", 751);
    bnStang = SkapaKnapp(this, "bnStang", 131);
    for (QPushButton *b : {bnSpara, bnAvbryt, bnKopiera, bnPast, bnStang}) b->setAutoDefault(false);
    // Copy and paste work on the label editor that has the focus.
    bnKopiera->setFocusPolicy(Qt::NoFocus);
    bnPast->setFocusPolicy(Qt::NoFocus);
    // Paste stays off until a copy from this dialog has put text on the clipboard.
    bnPast->setEnabled(false);
    auto *knappar = new QHBoxLayout;
    for (QPushButton *b : {bnSpara, bnAvbryt, bnKopiera, bnPast}) knappar->addWidget(b);
    knappar->addStretch();
    knappar->addWidget(bnStang);

    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(val);
    yttre->addWidget(lbHjalp);
    yttre->addWidget(rullning, 1);
    yttre->addLayout(knappar);

    connect(bnSpara, &QPushButton::clicked, this, &TfmSkarmMall::bnSparaClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmSkarmMall::bnAvbrytClick);
    connect(bnKopiera, &QPushButton::clicked, this, &TfmSkarmMall::bnKopieraClick);
    connect(bnPast, &QPushButton::clicked, this, &TfmSkarmMall::bnPastClick);
    connect(bnStang, &QPushButton::clicked, this, &TfmSkarmMall::bnStangClick);

    const int registertexter[] = {31, 32, 33, 468, 680};
    for (int i = 0; i < 5; ++i) {
        SattTag(*registerknappar[i], registertexter[i]);
        SattLage(*registerknappar[i], i + 1);
        // Positions 1–5 mark register buttons and 6–10 template buttons; rbTsClick subtracts 5, so
        // rbM4 at 9 means template 4.
        SattLage(*mallknappar[i], i + 6);
    }
    SattFormtexter(this);
    for (int i = 0; i < 5; ++i)
        (*mallknappar[i])->setText(HamtaText(txMall) + ' ' + QString::number(i + 1));
    const QString skarm = HamtaText(50);
    setWindowTitle(HamtaText(txRedigeraMall) + ' ' + (HamtaText(txSprakkod) == u"T" ? skarm : skarm.toLower()));
    resize(pnYta->width() + 40, pnYta->height() + 160);
    AnpassaForm(this);
    if (!fmSkarmMall) fmSkarmMall = this;
}

TfmSkarmMall::~TfmSkarmMall()
{
    if (fmSkarmMall == this) fmSkarmMall = nullptr;
}

QRadioButton *TfmSkarmMall::Registerknapp(int reg) const
{
    QRadioButton *const knappar[] = {nullptr, rbTs, rbPs, rbLv, rbGa, rbAm};
    // Slot 0 is a null placeholder so 1..5 index directly. Any other number gives null, and
    // VisaVal would dereference that, so m_register and m_mall must stay in 1..5.
    return reg >= 1 && reg <= 5 ? knappar[reg] : nullptr;
}

QRadioButton *TfmSkarmMall::Mallknapp(int mall) const
{
    QRadioButton *const knappar[] = {nullptr, rbM1, rbm2, RBm3, rbM4, rbM5};
    return mall >= 1 && mall <= 5 ? knappar[mall] : nullptr;
}

void TfmSkarmMall::VisaVal()
{
    Registerknapp(m_register)->setChecked(true);
    Mallknapp(m_mall)->setChecked(true);
}

QPoint TfmSkarmMall::Bas() const
{
    return Bevel2->geometry().topLeft();
}

void TfmSkarmMall::FormActivate()
{
    // Register 0 means nothing has been chosen yet: start on tbTsReg with template 1. A form shown
    // again keeps its last choice.
    if (m_register == 0) {
        m_register = tbTsReg;
        m_mall = 1;
    }
    VisaVal();
    FlyttaTillEdit();
}

bool TfmSkarmMall::FlyttaTillEdit()
{
    TRegisterPost falt;
    TSkarmmall mall;
    // If either read fails, nothing on screen changes and the caller keeps the previous choice.
    if (!LasSkrivRegister(lsLas, m_register, falt) || !LasSkrivSkarmmall(lsLas, m_register, m_mall, mall))
        return false;
    // The scale is stored so that RamaIn and the save use the scale this layout was made with.
    m_skala = Skalfaktor2;
    // The template as read is kept for SparaSkarmmall to compare with.
    m_laddad = mall;
    const TMallbild b = LaggUtMall(m_register, mall, falt, m_skala, Bas());
    for (int pos = 1; pos <= AntalEtikettPositioner; ++pos) {
        Edit[pos]->setGeometry(b.Etikett[pos]);
        Edit[pos]->setText(b.Rubrik[pos]);
        Edit[pos]->setVisible(true);
    }
    for (int pos = 1; pos <= AntalFaltPositioner; ++pos) {
        Panel[pos]->setGeometry(b.Falt[pos]);
        Panel[pos]->setToolTip(b.Faltnamn[pos]);
        Panel[pos]->setVisible(b.FaltSynligt[pos]);
        VisaFaltnamn(Panel[pos], Namn[pos]);
    }
    // A caption editor without a caption lies under the fields, not over a list.
    for (int pos = 1; pos <= AntalEtikettPositioner; ++pos) {
        if (b.Rubrik[pos].trimmed().isEmpty())
            Edit[pos]->lower();
        else
            Edit[pos]->raise();
    }
    // A field's name tag stays readable above the caption editors.
    for (int pos = 1; pos <= AntalFaltPositioner; ++pos) Namn[pos]->raise();
    RamaIn();
    // A drag in progress ends, and the screen now matches storage, so nothing counts as changed.
    m_drag = TDrag();
    m_andrad = false;
    return true;
}

// The frame is the window's area: it holds the whole of every field and
// caption that the window shows, as far as they reach past the template area.
void TfmSkarmMall::RamaIn()
{
    const QRect yta(Bas(), QSize(int(std::lround(MallBredd * m_skala)), int(std::lround(MallHojd * m_skala))));
    QRect ram = yta;
    // A control dragged out so that its corner leaves the area no longer widens the frame.
    const auto inne = [&yta](const QWidget *w) { return yta.contains(w->geometry().topLeft()); };
    for (int pos = 1; pos <= AntalFaltPositioner; ++pos)
        if (!Panel[pos]->isHidden() && inne(Panel[pos])) ram |= Panel[pos]->geometry();
    for (int pos = 1; pos <= AntalEtikettPositioner; ++pos)
        if (!Edit[pos]->text().trimmed().isEmpty() && inne(Edit[pos])) ram |= Edit[pos]->geometry();
    Bevel2->setGeometry(ram.adjusted(0, 0, 2, 2));
}

TMallbild TfmSkarmMall::Bild() const
{
    TMallbild b;
    for (int pos = 1; pos <= AntalEtikettPositioner; ++pos) {
        b.Etikett[pos] = Edit[pos]->geometry();
        b.Rubrik[pos] = Edit[pos]->text();
    }
    for (int pos = 1; pos <= AntalFaltPositioner; ++pos) b.Falt[pos] = Panel[pos]->geometry();
    return b;
}

bool TfmSkarmMall::SkrivDB()
{
    switch (SparaSkarmmall(m_register, m_mall, m_laddad, Bild(), m_skala, Bas())) {
    // smAndrad reloads the template from storage and keeps the form open; smFel returns false and
    // leaves the screen as it is. Any other result clears m_andrad.
    case smAndrad: FlyttaTillEdit(); return false;
    case smFel: return false;
    default: m_andrad = false; return true;
    }
}

bool TfmSkarmMall::FragaOchSpara()
{
    if (!m_andrad) return true;
    // Yes returns the save's result, so a failed save stops the action. No goes on without saving.
    // Cancel stops it.
    switch (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNOCANCEL)) {
    case ID_YES: return SkrivDB();
    case ID_NO: return true;
    default: return false;
    }
}

void TfmSkarmMall::rbTsClick(QRadioButton *knapp)
{
    const int lage = HamtaLage(knapp);
    // Clicking the button that is already chosen does nothing, e.g. position 3 while m_register is
    // 3.
    if ((lage <= 5 && lage == m_register) || (lage > 5 && lage - 5 == m_mall)) return;
    if (!FragaOchSpara()) {
        // The click has already moved the check, so VisaVal puts it back on the previous button.
        VisaVal();
        return;
    }
    const int forraRegister = m_register, forraMall = m_mall;
    if (lage <= 5)
        m_register = lage;
    else
        m_mall = lage - 5;
    // The layout on screen stays that of the template that could be read.
    if (!FlyttaTillEdit()) {
        m_register = forraRegister;
        m_mall = forraMall;
        VisaVal();
    }
}

void TfmSkarmMall::Edit1Change()
{
    m_andrad = true;
}

void TfmSkarmMall::bnSparaClick()
{
    // The form closes only when the save succeeds.
    if (SkrivDB()) accept();
}

void TfmSkarmMall::bnStangClick()
{
    if (!FragaOchSpara()) return;
    // Cleared so that the close does not ask a second time.
    m_andrad = false;
    QDialog::reject();
}

void TfmSkarmMall::reject()
{
    // Escape and the window's close box get the same question as Stäng.
    bnStangClick();
}

void TfmSkarmMall::bnAvbrytClick()
{
    // Cancel drops unsaved moves by reading the template again.
    FlyttaTillEdit();
}

void TfmSkarmMall::bnKopieraClick()
{
    auto *edit = qobject_cast<QLineEdit *>(focusWidget());
    // Only a caption editor inside the template area is copied from; without a selection its whole
    // text is copied.
    if (!edit || !pnYta->isAncestorOf(edit)) return;
    QGuiApplication::clipboard()->setText(edit->hasSelectedText() ? edit->selectedText() : edit->text());
    bnPast->setEnabled(true);
}

void TfmSkarmMall::bnPastClick()
{
    auto *edit = qobject_cast<QLineEdit *>(focusWidget());
    if (edit && pnYta->isAncestorOf(edit)) edit->paste();
}

void TfmSkarmMall::showEvent(QShowEvent *e)
{
    // Laid out once per showing: focus coming back from a message box keeps the drags.
    if (!e->spontaneous()) FormActivate();
    QDialog::showEvent(e);
}

bool TfmSkarmMall::eventFilter(QObject *objekt, QEvent *e)
{
    auto *kontroll = qobject_cast<QWidget *>(objekt);
    const bool etikett = qobject_cast<QLineEdit *>(objekt) != nullptr;
    // Events on controls outside the template area pass on untouched.
    if (!kontroll || kontroll->parentWidget() != pnYta) return QDialog::eventFilter(objekt, e);
    const QString prefix = etikett ? QStringLiteral("Edit") : QStringLiteral("Panel");
    // The position comes from the object name: "Panel12" gives 12 and "Edit3" gives 3.
    const int pos = kontroll->objectName().mid(prefix.size()).toInt();
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() != Qt::LeftButton) break;
        const QPoint p = m->position().toPoint();
        m_drag.start = p;
        // Where the press lands picks the drag mode. Returning true keeps the control from
        // handling the press itself.
        m_drag.mod = DragmodFor(HamtaPekarform(etikett, pos, kontroll->size(), p));
        kontroll->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint p = m->position().toPoint();
        // Without a drag, moving only sets the cursor to show a resize edge.
        if (m_drag.mod == dmIngen) {
            kontroll->setCursor(Pekare(HamtaPekarform(etikett, pos, kontroll->size(), p)));
            break;
        }
        QRect r = kontroll->geometry();
        if (Dra(m_drag, pos, r, p)) {
            kontroll->setGeometry(r);
            if (!etikett) VisaFaltnamn(Panel[pos], Namn[pos]);
            RamaIn();
            m_andrad = true;
        }
        // During a drag every move is consumed, even when Dra reports no change.
        return true;
    }
    case QEvent::Enter:
    case QEvent::Leave:
        if (!etikett) {
            Namn[pos]->setVisible(e->type() == QEvent::Enter && Panel[pos]->text() != Panel[pos]->toolTip());
            Namn[pos]->raise();
        }
        break;
    case QEvent::MouseButtonRelease:
        // A release outside a drag passes on; one that ends a drag is consumed.
        if (m_drag.mod == dmIngen) break;
        m_drag.mod = dmIngen;
        return true;
    default: break;
    }
    return QDialog::eventFilter(objekt, e);
}
