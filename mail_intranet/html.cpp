/*
 * Turns table text into HTML-safe text and decides whether a web address from a row may become a
 * link. Text without special characters is returned without building a new string. The link check
 * strips tabs and line breaks anywhere and blanks and control characters at both ends, then judges
 * the scheme.
 */
#include "mail_intranet/html.h"

#include <algorithm>

QString KodaHtml(const QString &text)
{
    // Most table texts hold nothing to escape: they go out as they are, uncopied.
    const auto sarskilt = [](QChar c) { return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\''; };
    if (std::none_of(text.cbegin(), text.cend(), sarskilt)) return text;
    QString ut;
    ut.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': ut += QStringLiteral("&amp;"); break;
        case u'<': ut += QStringLiteral("&lt;"); break;
        case u'>': ut += QStringLiteral("&gt;"); break;
        case u'"': ut += QStringLiteral("&quot;"); break;
        case u'\'': ut += QStringLiteral("&#39;"); break;
        default: ut += c;
        }
    }
    return ut;
}

// A "/", "?" or "#" before any ":" means there is no scheme, so the address counts as relative.
// Otherwise the text before the first ":", compared without case, must be http, https or mailto.
// For example, " java\tscript:x" becomes "javascript:x" and is refused; "a/b:c" and an empty
// address are allowed.
bool ArLankbarAdress(const QString &adress)
{
    QString a;
    for (const QChar c : adress)
        if (c != u'\t' && c != u'\n' && c != u'\r') a += c;
    qsizetype start = 0, slut = a.size();
    while (start < slut && a[start].unicode() <= 0x20) ++start;
    while (slut > start && a[slut - 1].unicode() <= 0x20) --slut;
    a = a.mid(start, slut - start);
    for (const QChar c : a) {
        if (c == u'/' || c == u'?' || c == u'#') return true;
        if (c == u':') {
            const QString schema = a.left(a.indexOf(u':')).toLower();
            return schema == u"http" || schema == u"https" || schema == u"mailto";
        }
    }
    return true;
}
