#include "core/settings/filkopia.h"

#include "core/settings/installningar.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

bool KopieraIKatalog(int katalog, const QString &fran, const QString &till)
{
    const QString plats = HamtaKatalog(katalog);
    QFile in(plats + fran);
    if (!in.exists() || !in.open(QIODevice::ReadOnly)) return false;
    QSaveFile ut(plats + till);
    if (!ut.open(QIODevice::WriteOnly)) return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(512);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            ut.cancelWriting();
            return false;
        }
        if (ut.write(block) != block.size()) {
            ut.cancelWriting();
            return false;
        }
        QCoreApplication::processEvents();
    }
    // Qt's commit can report success after a short buffered write: flush first.
    if (!ut.flush()) {
        ut.cancelWriting();
        return false;
    }
    return ut.commit();
}

bool KopieraFil(const QString &fran, const QString &till)
{
    return KopieraIKatalog(kgGlobala, fran, till);
}
