#pragma once
// What every form does when it is created: take its texts from the numbered
// texts by each component's "Tag", and scale and place itself.

#include <QString>

class QWidget;
class QObject;

// The text number a component carries; 0 when it has none.
int HamtaTag(const QObject *komponent);
void SattTag(QObject *komponent, int tag);

void SattFormtexter(QWidget *form);
void AnpassaForm(QWidget *form);
// Name of the form's tool button that a navigation key stands for, or empty.
QString NavigeringsKnapp(int tangent, Qt::KeyboardModifiers skift);
