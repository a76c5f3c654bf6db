/*
 * An application-wide event filter, installed only when LUNAVIK_STARTAD names a file, appends the
 * object name of each top-level window as it is shown; popups and tool tips are skipped.
 */
#include "app/startsignal.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

namespace {

class Startsignal : public QObject {
public:
    explicit Startsignal(const QString &fil) : QObject(qApp), m_fil(fil) {}

protected:
    bool eventFilter(QObject *objekt, QEvent *handelse) override
    {
        if (handelse->type() == QEvent::Show && objekt->isWidgetType()) {
            const auto *w = static_cast<QWidget *>(objekt);
            if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
                QFile f(m_fil);
                // The file is opened in append mode at each show, so every shown window adds its
                // own line.
                if (f.open(QIODevice::Append)) f.write(w->objectName().toUtf8() + '\n');
            }
        }
        // Returning false lets every event go on to its receiver unchanged.
        return false;
    }

private:
    QString m_fil;
};

}  // namespace

void InstalleraStartsignal()
{
    const QString fil = qEnvironmentVariable("LUNAVIK_STARTAD");
    if (!fil.isEmpty()) qApp->installEventFilter(new Startsignal(fil));
}
