/*
 * Loads libcurl at run time with dlopen, fetches every function the mail code calls into a TCurl,
 * and runs curl_global_init once all of them are found. The outcome, table or error text, is kept
 * in a function-local static, so each call to LaddaCurl returns the same result and a failure is
 * never retried.
 */
#include "mail_intranet/curlbibliotek.h"

#include <dlfcn.h>

namespace {

constexpr const char *Biblioteksnamn = "libcurl.so.4";

// `curl` is value-initialised, so any member that is not found stays null.
struct TLaddning {
    TCurl curl{};
    QString fel;
    bool ok = false;
};

// Only the first missing name is written into `fel`, so the message names the first failure.
template <class Funktion>
bool Hamta(void *bibliotek, const char *namn, Funktion &funktion, QString &fel)
{
    funktion = reinterpret_cast<Funktion>(dlsym(bibliotek, namn));
    if (!funktion && fel.isEmpty()) fel = QStringLiteral("%1 saknar %2.").arg(Biblioteksnamn, namn);
    return funktion != nullptr;
}

TLaddning Ladda()
{
    TLaddning l;
    // RTLD_NOW resolves the library's own dependencies at load time, so a broken installation
    // fails here rather than on a later call; RTLD_LOCAL keeps its symbols out of the global
    // scope.
    void *bib = dlopen(Biblioteksnamn, RTLD_NOW | RTLD_LOCAL);
    if (!bib) {
        l.fel = QStringLiteral("%1 kunde inte laddas: %2").arg(Biblioteksnamn, QString::fromLocal8Bit(dlerror()));
        return l;
    }
    TCurl &c = l.curl;
    decltype(&curl_global_init) global_init = nullptr;
    // Bitwise & instead of && evaluates every lookup even after one has failed, and `alla` is true
    // only if all of them succeeded.
    const bool alla = Hamta(bib, "curl_global_init", global_init, l.fel) &
                      Hamta(bib, "curl_easy_init", c.easy_init, l.fel) &
                      Hamta(bib, "curl_easy_cleanup", c.easy_cleanup, l.fel) &
                      Hamta(bib, "curl_easy_reset", c.easy_reset, l.fel) &
                      Hamta(bib, "curl_easy_setopt", c.easy_setopt, l.fel) &
                      Hamta(bib, "curl_easy_perform", c.easy_perform, l.fel) &
                      Hamta(bib, "curl_easy_getinfo", c.easy_getinfo, l.fel) &
                      Hamta(bib, "curl_easy_strerror", c.easy_strerror, l.fel) &
                      Hamta(bib, "curl_slist_append", c.slist_append, l.fel) &
                      Hamta(bib, "curl_slist_free_all", c.slist_free_all, l.fel) &
                      Hamta(bib, "curl_mime_init", c.mime_init, l.fel) &
                      Hamta(bib, "curl_mime_free", c.mime_free, l.fel) &
                      Hamta(bib, "curl_mime_addpart", c.mime_addpart, l.fel) &
                      Hamta(bib, "curl_mime_data", c.mime_data, l.fel) &
                      Hamta(bib, "curl_mime_filedata", c.mime_filedata, l.fel) &
                      Hamta(bib, "curl_mime_filename", c.mime_filename, l.fel) &
                      Hamta(bib, "curl_mime_type", c.mime_type, l.fel) &
                      Hamta(bib, "curl_mime_encoder", c.mime_encoder, l.fel);
    if (!alla) return l;
    // Initialisation runs only after every symbol has been found; if it fails, `ok` stays false
    // and the error is kept.
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.fel = QStringLiteral("libcurl kunde inte startas.");
        return l;
    }
    l.ok = true;
    return l;
}

}  // namespace

const TCurl *LaddaCurl(QString *fel)
{
    // Loaded once and kept to the end of the run, as linking it would.
    static const TLaddning laddning = Ladda();
    // The static is set up once, even with concurrent callers, so each call sees the same table or
    // the same error text.
    if (!laddning.ok && fel) *fel = laddning.fel;
    return laddning.ok ? &laddning.curl : nullptr;
}
