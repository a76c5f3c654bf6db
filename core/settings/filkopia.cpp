/*
 * Copies a file inside one settings directory by reading it whole into memory in 512-byte blocks
 * and handing the bytes to SkrivHelFil; KopieraFil fixes the directory to the global one.
 */
#include "core/settings/filkopia.h"

#include "core/settings/installningar.h"
#include "core/toolbox/helfil.h"

#include <QCoreApplication>
#include <QFile>

bool KopieraIKatalog(int katalog, const QString &fran, const QString &till)
{
    const QString plats = HamtaKatalog(katalog);
    QFile in(plats + fran);
    if (!in.exists() || !in.open(QIODevice::ReadOnly)) return false;
    QByteArray innehall;
    while (!in.atEnd()) {
        const QByteArray block = in.read(512);
        // An empty block with no error is the end of the file; only a read error aborts the copy.
        if (block.isEmpty() && in.error() != QFileDevice::NoError) return false;
        innehall += block;
        QCoreApplication::processEvents();
    }
    return SkrivHelFil(plats + till, innehall);
}

bool KopieraFil(const QString &fran, const QString &till)
{
    return KopieraIKatalog(kgGlobala, fran, till);
}
