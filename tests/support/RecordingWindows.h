#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/FoundationWindows.h"

namespace testsupport {

// Stands in for the busy window, the notices and the message boxes, and
// records every call in order as a short text:
//   "busy:<key>", "closeBusy", "internetNotice", "message:<number>:<buttons>",
//   "done", "completion:<type>".
// A test that reads another text for a call sets it in `records`; a null text
// leaves that call out of the record. The windows are put in force with
// install() and taken out with uninstall() (or when the double goes), the
// one place that knows how the foundation's windows are installed.
class RecordingWindows : public FoundationWindows {
public:
    struct Records {
        QString busy = QStringLiteral("busy:"); // followed by the key
        QString closeBusy = QStringLiteral("closeBusy");
        QString internetNotice = QStringLiteral("internetNotice");
        QString done = QStringLiteral("done");
        QString completion = QStringLiteral("completion:"); // followed by the type
        std::function<QString(qint16 msgNo, qint16 buttons, const QString &text)> message
            = [](qint16 msgNo, qint16 buttons, const QString &) {
                  return QStringLiteral("message:%1:%2").arg(msgNo).arg(buttons);
              };
    };

    RecordingWindows() = default;
    // Writes the record into `log` (shared with other fakes, so the order of both shows).
    explicit RecordingWindows(QStringList &log) : calls(log) { }
    RecordingWindows(const RecordingWindows &) = delete;
    RecordingWindows &operator=(const RecordingWindows &) = delete;
    ~RecordingWindows() override
    {
        if (&FoundationWindows::instance() == this)
            uninstall();
    }

    void install() { FoundationWindows::install(this); }
    static void uninstall() { FoundationWindows::install(nullptr); }

    void showBusyWindow(const QString &key) override { record(records.busy, key); }
    void closeBusyWindow() override { record(records.closeBusy); }
    void showInternetNotice() override
    {
        record(records.internetNotice);
        if (whileNoticeIsUp)
            whileNoticeIsUp();
    }
    qint16 funcMessageDisplay(qint16 msgNo, qint16 buttons, QString &title, const QString &text) override
    {
        if (beforeMessage)
            beforeMessage(msgNo);
        if (records.message)
            calls << records.message(msgNo, buttons, text);
        if (fillEmptyTitle && title.isEmpty())
            title = QStringLiteral("Ravo");
        numbers << msgNo;
        titles << title;
        texts << text;
        return answerFor ? answerFor(msgNo, buttons, text) : answer;
    }
    void showDoneNotice() override { record(records.done); }
    void showCompletionNotice(quint8 msgType) override { record(records.completion, QString::number(msgType)); }

    // How many recorded calls begin with `prefix`.
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &call : calls)
            n += call.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    QStringList m_ownLog;

public:
    Records records;
    QStringList &calls = m_ownLog;
    // The message boxes' numbers, titles (after the box had its say) and texts, in order.
    QList<qint16> numbers;
    QStringList titles;
    QStringList texts;

    // A message box answers `answer`, or what `answerFor` says when set.
    qint16 answer = 1;
    std::function<qint16(qint16 msgNo, qint16 buttons, const QString &text)> answerFor;
    // Runs before a message box is recorded.
    std::function<void(qint16 msgNo)> beforeMessage;
    // Runs while the Internet-connection notice is up.
    std::function<void()> whileNoticeIsUp;
    // An empty title comes back as "Ravo", as the real box does.
    bool fillEmptyTitle = false;

private:
    void record(const QString &what, const QString &detail = {})
    {
        if (!what.isNull())
            calls << what + detail;
    }
};

} // namespace testsupport
