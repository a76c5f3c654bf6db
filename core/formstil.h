#pragma once
// What every form does when it is created: take its texts from the numbered
// texts by each component's "Tag", and scale and place itself.

#include <QString>
#include <functional>

class QDialog;
class QWidget;
class QObject;

// The text number a component carries; 0 when it has none.
int HamtaTag(const QObject *komponent);
void SattTag(QObject *komponent, int tag);

void SattFormtexter(QWidget *form);
void AnpassaForm(QWidget *form);
// Name of the form's tool button that a navigation key stands for, or empty.
QString NavigeringsKnapp(int tangent, Qt::KeyboardModifiers skift);

// Every modal dialog runs here. Tests install a runner that gets the dialog,
// fills it in and returns its result, so no test ever enters a window loop.
using DialogKorare = std::function<int(QDialog &)>;
void SattDialogKorare(DialogKorare korare);
int KorDialog(QDialog &dialog);

// Opens the program directory's help page in the browser, or says there is none.
void VisaHjalp();
