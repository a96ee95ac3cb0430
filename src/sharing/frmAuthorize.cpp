/*
 * Fills the shared AuthorizationPrompt frame with the Dropbox announcement, one further
 * explanatory label and the go-ahead button, and serves a default instance of the result; the
 * constructor only places the button and connects no click action to it.
 */
#include "sharing/frmAuthorize.h"

#include <QLabel>

#include "platform/DefaultInstance.h"

frmAuthorize::frmAuthorize()
    : AuthorizationPrompt(QStringLiteral("frmAuthorize"),
        QStringLiteral("Dropbox requires that you authorize Ravo Lumora to communicate with Dropbox."),
        QStringLiteral("Note that you must be connected to the Internet in order to perform the authorization."))
{
    lblHCMsg2 = bodyLabel(QStringLiteral("lblHCMsg2"),
        QStringLiteral("Authorizing is a simple one time process which takes place in your web browser. When you "
                       "are finished, return to this window to complete the process."),
        930);
    cmdAuthorize = placeGoAhead(QStringLiteral("cmdAuthorize"), QStringLiteral("Authorize"), 1215);
}

frmAuthorize &frmAuthorize::instance()
{
    return platform::DefaultInstance<frmAuthorize>::get();
}

// Asks DefaultInstance directly and not through instance().
bool frmAuthorize::isLoaded()
{
    return platform::DefaultInstance<frmAuthorize>::isLoaded();
}
