#pragma once
// The intranet page as the web module would build it, put together here from
// the same tables so that a text or template can be looked at before it goes
// to production. Window-free: the preview form and the tests call it.

#include <QDate>
#include <QHash>
#include <QString>

// What the opening editor hands to the preview. Every page value not given
// here starts empty at each preview.
struct TWebbsidaUppdrag {
    QString Sida;     // page command: "\TSBEST", "\VISATJL", "\LOSEN", "MinaTs", "TsEnsam",
                      // "TsLista", "Ankomst", "Bestallda", "VisaSprak" or "\" + text name
    QString Version;  // "P" production, "T" test
    QString Sprak;    // language code of the texts
    QString Text;     // the intranet text on screen: every "\" command shows this, not the stored row
    QString Mall;     // the list template on screen (template tests); empty from the text editor.
                      // When given it lays out the page's list instead of the stored row.
};

// The page's HTML for the request, with `idag` as the date of the lists.
QString ByggWebbsida(const TWebbsidaUppdrag &uppdrag, const QDate &idag);

// Fills the "<#NAME>" placeholders of `ram` from `varden`; a placeholder
// inside an inserted value is filled in turn. An unknown name or a "<#"
// without ">" ends the filling there, the rest kept as it stands; a value
// that holds its own placeholder (directly or through others) is not
// inserted again inside itself, so the filling always ends.
QString FLSendSida(const QString &ram, const QHash<QString, QString> &varden);

// "tt.html" in the local-files directory.
QString WebbsidansFil();

// Writes the page whole, UTF-8 with a byte-order mark, replacing the file
// only once the whole text is written. False with *fel set to the reason
// when it cannot be written.
bool SkrivWebbsida(const QString &fil, const QString &html, QString *fel);
