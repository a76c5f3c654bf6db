/*
 * Builds the plain text child window, a text editor filling a margin-free layout, and loads a file
 * into it: the bytes are decoded as UTF-8 first and passed to FranAnsi only when that decoding
 * reports an error.
 */
#include "app/mdichild.h"

#include "core/toolbox/ansi.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QVBoxLayout>

TMDIChild::TMDIChild(const QString &rubrik, QWidget *parent) : QWidget(parent)
{
    setObjectName("MDIChild");
    setWindowTitle(rubrik);
    auto *lagg = new QVBoxLayout(this);
    lagg->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    lagg->addWidget(Memo1);
    resize(400, 300);
}

void TMDIChild::LasFil(const QString &fil)
{
    QFile f(fil);
    // A file that cannot be opened leaves the editor's text as it was, with no message.
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    // Text files here are mostly UTF-8; the program's own files are ANSI.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = FranAnsi(bytes);
    Memo1->setPlainText(text);
}
