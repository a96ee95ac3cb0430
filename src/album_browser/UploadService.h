#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

// The Dropbox client (clsDropbox) as the album browser, the web-page export,
// the show packages and the collage use it. The sharing subsystem implements
// it and installs a maker; every user makes and releases its own client.
//
// Callers keep one order: IsAuthoriseUserExist; when false, CreateAccount;
// when authorised, the uploads. An upload that gives an empty text failed
// (the client has told the user) and no link is shared.
class UploadService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~UploadService() override = default;

    // Runs the authorisation (request token, approval in the browser with the
    // two prompts, access token): 1 authorised, 0 not.
    virtual qint32 CreateAccount() = 0;
    // True when a stored token pair exists and the account answers.
    virtual bool IsAuthoriseUserExist() = 0;
    // Uploads the file into the application folder's root: its public link,
    // or an empty text after a failure.
    virtual QString UploadFile(const QString &path) = 0;
    // Creates a dated folder and uploads every file of the TabFileList into
    // it: the link to "index.html" in that folder, or an empty text.
    virtual QString UploadFolder(const QString &tabFileList) = 0;
    // The link of a music file of that name in the "Music" folder, uploading
    // it there first when it is missing; an empty text after a failure.
    virtual QString FileExistOnDB(const QString &path) = 0;
    // Kept for callers; the client never reads it.
    virtual QString ShareFormat() const = 0;
    virtual void ShareFormat(const QString &value) = 0;

    using Factory = std::function<std::unique_ptr<UploadService>()>;
    static void install(Factory factory);
    // A new client (which reads its stored tokens and checks the account),
    // or nullptr when no maker is installed.
    static std::unique_ptr<UploadService> create();

signals:
    void StatusChange(const QString &status);
};
