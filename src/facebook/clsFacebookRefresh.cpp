// Friends and pages refresh.
#include "facebook/clsFacebook.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QSet>

#include <pugixml.hpp>

#include "facebook/FacebookBulkStore.h"
#include "facebook/FacebookMainForm.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ProgressHost.h"
#include "foundation/WholeAnswer.h"
#include "platform/controls/ctMeter.h"
#include "platform/Database.h"

namespace {

const QString CheckingToken = QStringLiteral("Please wait- Checking your Token with Facebook...");
const QString FormContentType = QStringLiteral("application/x-www-form-urlencoded");

// How often the meter follows the rows being stored.
constexpr int ProgressIntervalMs = 10;

// Answers longer than this are read on a thread of their own: reading a list
// of thousands of rows takes longer than a frame.
constexpr qsizetype ReadAsideChars = 128 * 1024;

QString childText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).child_value());
}

struct ProfileList {
    bool wellFormed = false; // the answer parsed as XML
    bool isList = false; // a 2xx fql_query_response
    QVector<FacebookProfileRow> rows;
};

ProfileList readProfileList(bool friends, const QString &answer, int status)
{
    ProfileList list;
    const WholeAnswer::XmlAnswer xml = WholeAnswer::readXml(status, answer, u"fql_query_response");
    list.wellFormed = xml.parsed;
    list.isList = xml.whole;
    if (!list.isList)
        return list;
    const pugi::xpath_node_set nodes = xml.document->select_nodes(friends ? "//user" : "//page");
    const char *idElement = friends ? "uid" : "page_id";
    const QString accountType = friends ? QStringLiteral("user") : QStringLiteral("page");
    list.rows.reserve(qsizetype(nodes.size()));
    for (const pugi::xpath_node &entry : nodes) {
        list.rows.append({childText(entry.node(), idElement), childText(entry.node(), "name"), QString(),
            QString(), QString(), accountType, true});
    }
    return list;
}

} // namespace

void clsFacebook::GetFBUserDetailsNew(bool async, RefreshStore store)
{
    m_blnUpdateCancelled = false;
    m_refreshComplete = false;
    m_friendsWhole = false;
    // A cancel request that no list took up (its answer never came, or it was
    // made with no refresh running) was meant for an earlier refresh.
    m_blnPBCancel = false;
    m_refreshStore = store;
    emit StatusChange(CheckingToken);

    const QString fql
        = QStringLiteral("select uid,  name FROM user where uid In (SELECT target_id FROM connection "
                         "WHERE source_id=")
        + m_strFBUserID + QStringLiteral(" and is_following=1) ");

    XMLGetAlbum = clsFBCallback::create();
    connect(XMLGetAlbum.get(), &clsFBCallback::Response, this, &clsFacebook::XMLGetAlbum_Response);
    connect(XMLGetAlbum.get(), &clsFBCallback::Error, this, &clsFacebook::XMLGetAlbum_Error);
    XMLGetAlbum->CurrentOperation(opFriends);

    // Without a signed-in user id there is nothing to ask for.
    if (!blnOnline || !isUserId(m_strFBUserID)) {
        emit AlbumUpdateCancelled();
        return;
    }
    // The request may answer inside Post (synchronous mode), and its handler
    // may replace the holder: nothing here touches the holder afterwards.
    clsFBCallback *request = XMLGetAlbum.get();
    request->Post(fqlAddress(fql), QString(), QStringLiteral("GET"), FormContentType,
        async ? QStringLiteral("True") : QStringLiteral("False"), async);
}

void clsFacebook::friendsAnswer(const QString &Response, const QString &ExtraData, int status)
{
    const bool startUpMode = ExtraData == QLatin1String("False");
    if (startUpMode)
        FoundationWindows::instance().closeBusyWindow();

    const clsFBCallback *answered = XMLGetAlbum.get();
    const QPointer<clsFacebook> self(this);
    const bool friendsWhole = LoadFriends(Response, status);
    if (!self || m_blnUpdateCancelled)
        return;
    m_friendsWhole = friendsWhole;
    // An album list asked for while the friends were stored has taken the
    // holder; asking for the pages now would drop that request instead.
    if (XMLGetAlbum.get() != answered) {
        m_blnUpdateCancelled = true;
        emit AlbumUpdateCancelled();
        return;
    }

    if (!startUpMode) {
        FacebookMainForm *mainForm = FacebookMainForm::instance();
        if (ProgressHost *browser = mainForm ? mainForm->ctlFriendAlbum() : nullptr) {
            if (QLabel *status = browser->ProgressStatus())
                status->setText(QStringLiteral("Retrieving Pages from Facebook..."));
            if (platform::ctMeter *meter = browser->ProgressBar()) {
                meter->setMinValue(1);
                meter->setMaxValue(20);
                meter->setValue(2);
            }
        }
        QCoreApplication::processEvents();
    }
    GetFBPagesNew(ExtraData == QLatin1String("True"));
}

void clsFacebook::GetFBPagesNew(bool async)
{
    emit StatusChange(CheckingToken);
    const QString fql
        = QStringLiteral("select page_id,name FROM page where page_id In (SELECT target_id FROM "
                         "connection WHERE source_id=")
        + m_strFBUserID + QStringLiteral(" and is_following=1) ");

    XMLGetAlbum = clsFBCallback::create();
    connect(XMLGetAlbum.get(), &clsFBCallback::Response, this, &clsFacebook::XMLGetAlbum_Response);
    connect(XMLGetAlbum.get(), &clsFBCallback::Error, this, &clsFacebook::XMLGetAlbum_Error);
    XMLGetAlbum->CurrentOperation(opPages);
    if (!blnOnline || !isUserId(m_strFBUserID)) {
        emit AlbumUpdateCancelled();
        return;
    }
    clsFBCallback *request = XMLGetAlbum.get();
    request->Post(fqlAddress(fql), QString(), QStringLiteral("GET"), FormContentType, QString(), async);
}

bool clsFacebook::LoadFriends(const QString &answer, int status)
{
    return loadProfiles(ProfileKind::Friends, answer, status);
}

bool clsFacebook::LoadPages(const QString &answer, int status)
{
    return loadProfiles(ProfileKind::Pages, answer, status);
}

bool clsFacebook::loadProfiles(ProfileKind kind, const QString &answer, int status)
{
    const bool friends = kind == ProfileKind::Friends;
    const QString procedure = friends ? QStringLiteral("LoadFriends") : QStringLiteral("LoadPages");

    // A long answer is read aside while this thread keeps the interface
    // going; its text is held here, whatever happens to its sender meanwhile.
    ProfileList list;
    if (answer.size() > ReadAsideChars) {
        const QPointer<clsFacebook> self(this);
        const QString text = answer;
        const std::unique_ptr<QThread> reader(
            QThread::create([&list, friends, text, status] { list = readProfileList(friends, text, status); }));
        QEventLoop wait;
        QObject::connect(reader.get(), &QThread::finished, &wait, &QEventLoop::quit);
        reader->start();
        wait.exec();
        if (!self)
            return false;
    } else {
        list = readProfileList(friends, answer, status);
    }
    // No answer, a server error (both arrive as an empty text) and an answer
    // that broke off or is no XML at all are the same failure: nothing stored
    // is touched and the refresh stops here.
    if (!list.wellFormed) {
        m_blnUpdateCancelled = true;
        emit AlbumUpdateCancelled();
        return false;
    }
    // A whole answer is a list, possibly empty; the service's error_response
    // (a refused query) or anything else is no list, stores and replaces
    // nothing, and leaves the refresh incomplete.
    if (!list.isList)
        return false;
    const QVector<FacebookProfileRow> rows = std::move(list.rows);
    if (rows.isEmpty()) {
        if (m_refreshStore == RefreshStore::ReplaceStored)
            removeUnlisted(kind, {});
        return true;
    }
    if (!objConnection) {
        showErrorBox(procedure, platform::DbError::connectionClosed());
        return false;
    }

    const int count = int(rows.size());
    beginProgress(objCallerForm(), count);

    // The rows are written on a thread of their own while this one keeps the
    // interface going: the meter moves and a cancel request is heard.
    FacebookBulkStore job(objConnection->path(), rows);
    FacebookBulkStore *outerJob = m_runningStore;
    m_runningStore = &job;
    // Events run meanwhile; should one of them drop this client, the list
    // is still stored, and nothing of the client is reached any more.
    const QPointer<clsFacebook> self(this);
    int shown = 0;
    const auto follow = [&] {
        if (!self)
            return;
        const int stored = job.storedCount();
        if (stored > shown) {
            ProgressHost *current = objCallerForm();
            if (platform::ctMeter *meter = current ? current->ProgressBar() : nullptr)
                meter->setValue(std::min(meter->Value() + (stored - shown), meter->MaxValue()));
            shown = stored;
        }
        if (objCallerForm() && m_blnPBCancel)
            job.requestStop();
    };
    follow();
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(ProgressIntervalMs);
    QObject::connect(&ticker, &QTimer::timeout, &loop, follow);
    QObject::connect(job.thread(), &QThread::finished, &loop, &QEventLoop::quit);
    job.start();
    ticker.start();
    loop.exec();
    ticker.stop();
    if (!self)
        return false;
    follow();
    m_runningStore = outerJob;

    const FacebookBulkStore::Outcome &outcome = job.outcome();
    // A Cancel pressed while the last rows were written is still the user's
    // cancel: the refresh stops here rather than going on to the next list.
    const bool cancelledLate = !outcome.stopped && objCallerForm() && m_blnPBCancel;
    if (outcome.stopped || cancelledLate) {
        m_blnUpdateCancelled = true;
        m_blnPBCancel = false;
    }
    if (outcome.error.isError()) {
        showErrorBox(procedure, outcome.error);
    } else if (!outcome.stopped && !cancelledLate && m_refreshStore == RefreshStore::ReplaceStored) {
        QStringList listed;
        listed.reserve(count);
        for (const FacebookProfileRow &row : std::as_const(rows))
            listed << row.strUID;
        removeUnlisted(kind, listed);
    }
    if (m_blnUpdateCancelled)
        emit AlbumUpdateCancelled();
    return !outcome.stopped && !cancelledLate && !outcome.error.isError();
}

void clsFacebook::removeUnlisted(ProfileKind kind, const QStringList &listed)
{
    if (!objConnection)
        return;
    const QString accountType
        = kind == ProfileKind::Friends ? QStringLiteral("user") : QStringLiteral("page");
    // Friend and page rows only: the signed-in account's row is never one of them.
    const QString rowsOfKind = QStringLiteral("AccountType = ? AND IsFriend <> 0 AND strAccessToken = ''");
    const platform::RecordSet stored = objConnection->query(
        QStringLiteral("SELECT strFaceBookID FROM tblFacebook WHERE ") + rowsOfKind, {accountType});
    const QSet<QString> keep(listed.cbegin(), listed.cend());
    const bool grouped = objConnection->beginTransaction();
    for (const QVector<QVariant> &row : stored.rows()) {
        const QString id = row.value(0).toString();
        if (!keep.contains(id)) {
            objConnection->execute(
                QStringLiteral("DELETE FROM tblFacebook WHERE strFaceBookID = ? AND ") + rowsOfKind,
                {id, accountType});
        }
    }
    if (grouped)
        objConnection->commit();
}
