/*
 * Writes the rows on a worker thread, committing whenever a group has lasted long enough. While it
 * runs, other threads share only the atomic count and stop flag with it; the outcome is plain data
 * and may be read only after the thread ends.
 */
#include "facebook/FacebookBulkStore.h"

#include <QElapsedTimer>
#include <QThread>

#include "platform/Database.h"

namespace {

// Rows written between two commits at most this long, so that a write of the
// interface's own waits briefly at worst.
constexpr qint64 GroupMs = 20;

} // namespace

// The thread's function captures this, so the object must outlive the run; nothing runs until
// start().
FacebookBulkStore::FacebookBulkStore(QString databasePath, QVector<FacebookProfileRow> rows)
    : m_databasePath(std::move(databasePath)),
      m_rows(std::move(rows)),
      m_thread(QThread::create([this] { work(); }))
{
}

FacebookBulkStore::~FacebookBulkStore()
{
    if (m_thread->isRunning()) {
        requestStop();
        m_thread->wait();
    }
}

void FacebookBulkStore::start()
{
    m_thread->start();
}

QThread *FacebookBulkStore::thread() const
{
    return m_thread.get();
}

bool FacebookBulkStore::isFinished() const
{
    return m_thread->isFinished();
}

void FacebookBulkStore::work()
{
    platform::DbError error;
    const std::unique_ptr<platform::Database> database = platform::Database::open(m_databasePath, &error);
    if (!database) {
        m_outcome.error = error;
        return;
    }
    FacebookProfileStore store(*database);
    if (!store.isReady(&error)) {
        m_outcome.error = error;
        return;
    }

    QElapsedTimer sinceCommit;
    sinceCommit.start();
    store.beginGroup();
    for (const FacebookProfileRow &row : std::as_const(m_rows)) {
        if (!store.store(row, nullptr, &error)) {
            m_outcome.error = error;
            break;
        }
        ++m_outcome.stored;
        // The time is checked after each row, so a group has at least one row and a slow row can
        // stretch it beyond the limit.
        if (sinceCommit.elapsed() >= GroupMs) {
            if (!store.endGroup(&error)) {
                m_outcome.error = error;
                break;
            }
            // Counted once committed: a reader of the count finds the rows.
            m_stored.store(m_outcome.stored);
            sinceCommit.restart();
            store.beginGroup();
        }
        if (m_stop.load()) {
            m_outcome.stopped = true;
            break;
        }
    }
    // Commits the last, partial group, also after a stop or a failed row. With an error already
    // recorded, nullptr is passed so that the first failure is the one kept.
    if (!store.endGroup(m_outcome.error.isError() ? nullptr : &error) && !m_outcome.error.isError())
        m_outcome.error = error;
    m_stored.store(m_outcome.stored);
}
