#pragma once

#include <QString>
#include <QUrl>

// Whether a page the sign-in window finished is the end page an address names.
//
// The page must be that very page: the same host, port and path (letter case
// aside), not merely an address that starts alike, so that a look-alike host
// ("www.facebook.com.example") or path ("login_success.html.old") never ends
// a sign-in. An end address given with "http" also accepts its "https" form;
// one given with "https" accepts only "https". A query in the end address
// (the Google approval page ends in "?") must begin the page's query; whatever
// follows, and any fragment, is the page's own.
bool isSignInEndPage(const QUrl &page, const QString &endAddress);
