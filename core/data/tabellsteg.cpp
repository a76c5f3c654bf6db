/*
 * Collects the errors of a chain of table steps, and builds a row's primary key from its key
 * fields.
 */
#include "core/data/tabellsteg.h"

#include "core/data/tabellkatalog.h"

#include <QStringList>

void AllaSteg::operator()(const std::function<void()> &gor)
{
    try {
        gor();
    } catch (const TabellFel &) {
        if (!m_fel) m_fel = std::current_exception();
    }
}

AllaSteg::~AllaSteg() noexcept(false)
{
    // Not rethrown while another exception unwinds, since a throw from this destructor would then
    // terminate.
    if (m_fel && !std::uncaught_exceptions()) std::rethrow_exception(m_fel);
}

QString Primarnyckel(int tabell, const TPost &post)
{
    QStringList delar;
    for (int k = 1; k <= HamtaTabellDef(tabell)->nyckelFalt; ++k) delar << post[k];
    return delar.join(NyckelSep);
}
