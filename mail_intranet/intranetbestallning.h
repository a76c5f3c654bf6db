#pragma once
// The orders readers placed on the intranet, as the intranet module writes
// them to TSBEST.db; read here, never written.

#include <QList>
#include <QString>

struct TWebBestallning {
    QString Text;  // name 30 (blank when the line above has the same person), time 20, "\", person id
    QString PsId;  // the person id the line stands for
};
// From the last row to the first. The person is field 1, or field 2 when
// field 1 is empty; the time is the first 14 characters of field 2. A person
// not in the person register is named by text 603.
QList<TWebBestallning> ListaWebBestallningar();
