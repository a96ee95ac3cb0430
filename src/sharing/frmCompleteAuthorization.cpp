/*
 * Fills the shared AuthorizationPrompt frame with the wording for the second half of the Dropbox
 * approval and a wider go-ahead button, and serves a default instance; the constructor only places
 * the button and connects no click action to it.
 */
#include "sharing/frmCompleteAuthorization.h"

#include "platform/DefaultInstance.h"

frmCompleteAuthorization::frmCompleteAuthorization()
    : AuthorizationPrompt(QStringLiteral("frmCompleteAuthorization"),
        QStringLiteral("Once you have authorized Ravo Lumora via the Dropbox website, return to this window and "
                       "click the 'Complete Authorization' button below to complete the authorization procedure."),
        QStringLiteral("Note: you can revoke this authorization at any time from the account page of the Dropbox "
                       "website."))
{
    cmdCompleteAuthorization
        = placeGoAhead(QStringLiteral("cmdCompleteAuthorization"), QStringLiteral("Complete Authorization"), 2175);
}

frmCompleteAuthorization &frmCompleteAuthorization::instance()
{
    return platform::DefaultInstance<frmCompleteAuthorization>::get();
}

// Asks DefaultInstance directly and not through instance().
bool frmCompleteAuthorization::isLoaded()
{
    return platform::DefaultInstance<frmCompleteAuthorization>::isLoaded();
}
