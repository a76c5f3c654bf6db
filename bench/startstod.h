#pragma once
// What the two start-up programs share, so that both stop at the same point:
// once a window has been painted for the first time, and print the peak
// resident memory of the process there; the window bench finds its forms'
// paints the same way. Needs Qt Widgets alone.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace startstod {

// Runs `sedan` from the event loop once a widget that `traffar` accepts has
// had its first paint event, after that paint is through. Lives with the
// application.
class Malningsvakt : public QObject {
public:
    Malningsvakt(std::function<bool(const QWidget *)> traffar, std::function<void()> sedan)
        : QObject(qApp), m_traffar(std::move(traffar)), m_sedan(std::move(sedan))
    {
        qApp->installEventFilter(this);
    }
    // `mal` or a widget inside it.
    Malningsvakt(const QWidget *mal, std::function<void()> sedan)
        : Malningsvakt([mal](const QWidget *w) { return w == mal || mal->isAncestorOf(w); }, std::move(sedan))
    {
    }

protected:
    bool eventFilter(QObject *objekt, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && objekt->isWidgetType() && m_traffar(static_cast<QWidget *>(objekt))) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, m_sedan);
        }
        return QObject::eventFilter(objekt, e);
    }

private:
    std::function<bool(const QWidget *)> m_traffar;
    std::function<void()> m_sedan;
};

// Whether `w` is the widget named `namn` or lies inside it.
inline bool Inom(const QWidget *w, const QString &namn)
{
    for (; w; w = w->parentWidget())
        if (w->objectName() == namn) return true;
    return false;
}

// VmHWM of /proc/self/status in kB; -1 when it cannot be read.
inline long Minnestopp()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &rad : f.readAll().split('\n'))
        if (rad.startsWith("VmHWM:")) return rad.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The line the start-up bench reads back.
inline void SkrivMinnestopp()
{
    std::printf("peak_kb=%ld\n", Minnestopp());
    std::fflush(stdout);
}

}  // namespace startstod
