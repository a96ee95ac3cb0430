#pragma once

#include <atomic>
#include <memory>

#include <QString>
#include <QVector>

#include "facebook/FacebookProfileStore.h"
#include "platform/DbError.h"

class QThread;

// Stores a friends or pages list on a thread of its own, through a connection
// of its own to the program's database, so that thousands of writes and the
// disk flushes their commits may bring never hold the interface. The rows are
// written in order; a stop request ends the work after the row being written.
// Rows are committed in small groups, so what was stored before a stop or an
// error stays.
class FacebookBulkStore {
public:
    struct Outcome {
        int stored = 0; // rows written, from the first
        bool stopped = false; // a stop request ended the work
        platform::DbError error; // the first failure; the work ended there
    };

    FacebookBulkStore(QString databasePath, QVector<FacebookProfileRow> rows);
    // Waits for the work to end.
    ~FacebookBulkStore();

    FacebookBulkStore(const FacebookBulkStore &) = delete;
    FacebookBulkStore &operator=(const FacebookBulkStore &) = delete;

    void start();
    // Its finished() signal tells the starting thread that the work has ended.
    QThread *thread() const;
    bool isFinished() const;

    // Rows written so far; any thread.
    int storedCount() const { return m_stored.load(); }
    // Any thread; also before start() (the first row is still written).
    void requestStop() { m_stop.store(true); }

    // Valid once the work has ended.
    const Outcome &outcome() const { return m_outcome; }

private:
    void work();

    QString m_databasePath;
    QVector<FacebookProfileRow> m_rows;
    std::atomic<int> m_stored {0};
    std::atomic<bool> m_stop {false};
    Outcome m_outcome;
    std::unique_ptr<QThread> m_thread;
};
