#pragma once
// libcurl, loaded when the first mail goes out rather than with the program:
// the libraries it brings along (TLS, Kerberos, LDAP, SSH and more) would
// cost every start-up several milliseconds. The members have the library's
// own types and are called as its functions are.

#include <QString>
#include <curl/curl.h>

struct TCurl {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_reset) easy_reset;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_mime_init) mime_init;
    decltype(&curl_mime_free) mime_free;
    decltype(&curl_mime_addpart) mime_addpart;
    decltype(&curl_mime_data) mime_data;
    decltype(&curl_mime_filedata) mime_filedata;
    decltype(&curl_mime_filename) mime_filename;
    decltype(&curl_mime_type) mime_type;
    decltype(&curl_mime_encoder) mime_encoder;
};

// The library, loaded and initialised on the first call; null when it cannot
// be, and `fel` then says why.
const TCurl *LaddaCurl(QString *fel = nullptr);
