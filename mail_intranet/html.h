#pragma once
// Table data put into the intranet pages: every value that comes from a row
// passes here, so a title such as "Q&A <News>" shows as written and cannot
// add an element or end an attribute.

#include <QString>

// `&`, `<`, `>`, `"` and `'` as entities; fit for element text and for
// attribute values in double or single quotes, as a template may write them.
QString KodaHtml(const QString &text);

// Whether a web address from a row may become a link: http, https and
// mailto addresses, and addresses without a scheme (relative ones). Read
// as a browser reads an HREF, so blanks and control characters round it and
// line breaks and tabs inside it hide no other scheme ("javascript:").
bool ArLankbarAdress(const QString &adress);
