#include "mail_intranet/html.h"

QString KodaHtml(const QString &text)
{
    QString ut;
    ut.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': ut += QStringLiteral("&amp;"); break;
        case u'<': ut += QStringLiteral("&lt;"); break;
        case u'>': ut += QStringLiteral("&gt;"); break;
        case u'"': ut += QStringLiteral("&quot;"); break;
        default: ut += c;
        }
    }
    return ut;
}
