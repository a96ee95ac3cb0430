// Album opening: an album's photos and details, handed to the album viewer.
#include "facebook/clsFacebook.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <pugixml.hpp>

#include "facebook/AlbumViewerWindow.h"
#include "facebook/FacebookMainForm.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/WholeAnswer.h"
#include "foundation/MainWindow.h"
#include "platform/Database.h"

namespace {

const QString CheckingToken = QStringLiteral("Please wait- Checking your Token with Facebook...");

// The two fixed pauses of an album opening: after the photo request is sent,
// and between the details answer and the viewer being shown. Both are waits
// the window answers through, never a sleep of the GUI thread.
constexpr int OpeningPauseMs = 1000;

constexpr qint16 msgUnableToProceed = 602;
constexpr qint16 InformationIcon = 64;

// "Unable to proceed. This could be due to reasons like no Facebook access, ..."
void showMessage602()
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(msgUnableToProceed, InformationIcon, title, QString());
}

// A 2xx answer that parses whole as an FQL result list.
WholeAnswer::XmlAnswer fqlList(int status, const QString &answer)
{
    return WholeAnswer::readXml(status, answer, u"fql_query_response");
}

} // namespace

void clsFacebook::setAlbumOpeningTimeLimit(int milliseconds)
{
    m_openingTimer.setInterval(milliseconds);
}

void clsFacebook::LoadAlbum(const QString &sAid, const QString &sPid, const QString &sOwnerName)
{
    Q_UNUSED(sPid);
    // Callers took the interface (blnAlbumLoadDone off, windows disabled)
    // before asking; a request that cannot even be made gives it back.
    if (sAid.isEmpty()) {
        giveInterfaceBack();
        return;
    }
    if (!isAlbumId(sAid)) {
        showMessage602();
        giveInterfaceBack();
        return;
    }

    emit StatusChange(CheckingToken);
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));

    const QString fql
        = QStringLiteral("SELECT pid, src_big, src, caption, object_id, created, link FROM photo "
                         "WHERE aid='")
        + sAid + QStringLiteral("' order by created desc LIMIT 5000");

    // One opening at a time: the details of an earlier one are no longer
    // wanted, nor its answers held by a pause, nor its viewer still to show.
    XMLLoadAlbumDetails.reset();
    m_heldDuringPause.clear();
    m_showViewerTimer.stop();
    XMLLoadAlbum = clsFBCallback::create();
    connect(XMLLoadAlbum.get(), &clsFBCallback::Response, this, &clsFacebook::XMLLoadAlbum_Response);
    connect(XMLLoadAlbum.get(), &clsFBCallback::Error, this, &clsFacebook::XMLLoadAlbum_Error);
    XMLLoadAlbum->CurrentOperation(opAlbumPhotos);
    m_opening = Opening::Photos;
    m_openingTimer.start();
    clsFBCallback *request = XMLLoadAlbum.get();
    request->Post(fqlAddress(fql), QString(), QStringLiteral("get"), QString(),
        sAid + QStringLiteral("//") + sOwnerName, true);

    pauseOpening();
}

void clsFacebook::pauseOpening()
{
    QPointer<clsFacebook> self(this);
    ++m_openingPauses;
    QEventLoop wait;
    QTimer::singleShot(OpeningPauseMs, &wait, &QEventLoop::quit);
    wait.exec();
    // The client may have gone with its window while the wait ran.
    if (!self)
        return;
    if (--m_openingPauses == 0 && !m_heldDuringPause.isEmpty())
        QTimer::singleShot(0, this, &clsFacebook::runHandlersHeldDuringPause);
}

bool clsFacebook::holdDuringOpeningPause(std::function<void()> handler)
{
    if (m_openingPauses == 0)
        return false;
    m_heldDuringPause.append(std::move(handler));
    return true;
}

void clsFacebook::runHandlersHeldDuringPause()
{
    QPointer<clsFacebook> self(this);
    while (self && m_openingPauses == 0 && !m_heldDuringPause.isEmpty()) {
        const std::function<void()> handler = m_heldDuringPause.takeFirst();
        handler();
    }
}

void clsFacebook::XMLLoadAlbum_Response(
    const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData)
{
    Q_UNUSED(lastAction);
    Q_UNUSED(eOperation);
    auto *answered = qobject_cast<clsFBCallback *>(sender());
    const int status = answered ? answered->status() : 0;
    // An answer that comes during the pause is read once LoadAlbum has
    // returned, and only when its request is still the one held.
    QPointer<clsFBCallback> request(answered);
    if (holdDuringOpeningPause([this, request, Response, ExtraData, status] {
            if (!request || request != XMLLoadAlbum.get())
                return;
            readPhotoAnswer(Response, ExtraData, status);
        }))
        return;
    readPhotoAnswer(Response, ExtraData, status);
}

void clsFacebook::readPhotoAnswer(const QString &Response, const QString &ExtraData, int status)
{
    m_openingTimer.stop();
    m_opening = Opening::None;
    m_openingAnswerStatus = status;

    // A copy of the last photo answer; nothing reads it, so a failure here
    // does not stop the opening.
    if (objConnection) {
        objConnection->execute(QStringLiteral("DELETE FROM tblResponse"));
        QCoreApplication::processEvents();
        objConnection->execute(QStringLiteral("INSERT INTO tblResponse (strResponseText) VALUES (?)"),
            {Response.isNull() ? QStringLiteral("") : Response});
    }
    LoadAlbumXML(Response, ExtraData);
}

void clsFacebook::LoadAlbumXML(const QString &answer, const QString &extraData)
{
    const QStringList pieces = extraData.split(QStringLiteral("//"));
    const QString albumId = pieces.value(0);
    const QString ownerName = pieces.size() == 2 ? pieces.at(1) : QString();

    // Only a whole photo list opens the album: an error page, garbage or a
    // list cut short is the failed opening, not photos for the viewer.
    const WholeAnswer::XmlAnswer list = fqlList(m_openingAnswerStatus, answer);
    const bool hasPhotos = list.whole && !list.document->select_nodes("//photo").empty();

    if (!hasPhotos) {
        albumOpeningFailed();
        return;
    }

    blnViewerAlbumSwitch = false;
    AlbumViewerWindow &viewer = AlbumViewerWindow::instance();
    viewer.Unload();
    QCoreApplication::processEvents();
    viewer.AlbumId(albumId);
    viewer.PhotoID(QString());
    viewer.OwnerName(ownerName);
    viewer.PhotoXML(answer);

    const QString fql = QStringLiteral("SELECT owner, name, created, object_id FROM album WHERE aid='")
        + albumId + QLatin1Char('\'');
    XMLLoadAlbumDetails = clsFBCallback::create();
    connect(XMLLoadAlbumDetails.get(), &clsFBCallback::Response, this,
        &clsFacebook::XMLLoadAlbumDetails_Response);
    connect(XMLLoadAlbumDetails.get(), &clsFBCallback::Error, this, &clsFacebook::XMLLoadAlbumDetails_Error);
    XMLLoadAlbumDetails->CurrentOperation(opAlbumDetails);
    m_opening = Opening::Details;
    m_openingTimer.start();
    clsFBCallback *request = XMLLoadAlbumDetails.get();
    request->Post(fqlAddress(fql), QString(), QStringLiteral("get"), QString(), QString(), true);
}

void clsFacebook::XMLLoadAlbumDetails_Response(
    const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData)
{
    Q_UNUSED(lastAction);
    Q_UNUSED(eOperation);
    Q_UNUSED(ExtraData);
    m_openingTimer.stop();
    m_opening = Opening::None;

    const auto *answered = qobject_cast<const clsFBCallback *>(sender());
    const int status = answered ? answered->status() : 0;
    AlbumViewerWindow &viewer = AlbumViewerWindow::instance();
    // No whole answer (the request failed on the way, a server error, an
    // error page, a list cut short): the viewer, loaded with the photos but
    // never shown, goes again and the interface comes back.
    if (!fqlList(status, Response).whole) {
        viewer.Unload();
        albumOpeningFailed();
        return;
    }
    viewer.AlbumXML(Response);
    viewer.oFacebook(this);
    emit AlbumLoadComplete();
    m_showViewerTimer.start(OpeningPauseMs);
}

void clsFacebook::showOpenedViewer()
{
    AlbumViewerWindow::instance().Show();
    blnAlbumLoadDone = true;
}

void clsFacebook::XMLLoadAlbum_Error()
{
    QPointer<clsFBCallback> request(qobject_cast<clsFBCallback *>(sender()));
    if (holdDuringOpeningPause([this, request] {
            if (request && request == XMLLoadAlbum.get())
                XMLLoadAlbum_Error();
        }))
        return;
    m_openingTimer.stop();
    m_opening = Opening::None;
    giveInterfaceBack();
    FoundationWindows::instance().closeBusyWindow();
}

void clsFacebook::XMLLoadAlbumDetails_Error()
{
    m_openingTimer.stop();
    m_opening = Opening::None;
    AlbumViewerWindow::instance().Unload();
    giveInterfaceBack();
    FoundationWindows::instance().closeBusyWindow();
}

void clsFacebook::albumOpeningTimedOut()
{
    if (holdDuringOpeningPause([this, waiting = m_opening] {
            // Only the time limit of the answer still awaited counts.
            if (m_opening == waiting)
                albumOpeningTimedOut();
        }))
        return;
    const Opening waiting = m_opening;
    m_opening = Opening::None;
    // A late answer of a request let go here is never handled.
    if (waiting == Opening::Photos) {
        XMLLoadAlbum.reset();
    } else if (waiting == Opening::Details) {
        XMLLoadAlbumDetails.reset();
        AlbumViewerWindow::instance().Unload();
    } else {
        return;
    }
    albumOpeningFailed();
}

void clsFacebook::albumOpeningFailed()
{
    FoundationWindows::instance().closeBusyWindow();
    showMessage602();
    giveInterfaceBack();
}

void clsFacebook::giveInterfaceBack()
{
    blnAlbumLoadDone = true;
    if (blnViewerAlbumSwitch) {
        // The open viewer disabled itself to switch albums; it stays, enabled again.
        blnViewerAlbumSwitch = false;
        AlbumViewerWindow::instance().setEnabled(true);
        return;
    }
    if (callerIsMainWindow()) {
        if (FacebookMainForm *mainForm = FacebookMainForm::instance())
            mainForm->FRMMainEnableDisableControls(true);
        blnBusy = false;
        if (MainWindow *window = MainWindow::instance())
            window->setFormEnabled(true);
    }
}
