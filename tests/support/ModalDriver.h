#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;
class QAbstractButton;

namespace testsupport {

// Answers modal windows from a timer while the code under test sits in its
// exec(). Queue actions with onModal(); each runs once, on the next modal
// window that appears (QApplication::activeModalWidget(), or a visible
// top-level window of the wanted class), in order.
class ModalDriver : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget *)>;

    explicit ModalDriver(QObject *parent = nullptr);
    ~ModalDriver() override;

    // Runs action on the next modal window; className narrows which one.
    void onModal(Action action, const QString &className = {});
    // Closes the next modal window by clicking the button showing this text
    // (a QAbstractButton or any widget with a "Caption" property).
    void clickButton(const QString &text, const QString &className = {});
    // Records the next modal window without touching it.
    void observe(const QString &className = {});

    int handledCount() const { return m_handled; }
    bool idle() const { return m_actions.isEmpty(); }
    // The windows seen, in order, as class names.
    QStringList seen() const { return m_seen; }
    QList<QPointer<QWidget>> seenWindows() const { return m_seenWindows; }

    // Finds a child button whose text or Caption equals text.
    static QWidget *findButton(QWidget *window, const QString &text);
    // Sends a left click to a widget the way a user would.
    static void click(QWidget *widget);

private:
    void poll();

    struct Pending {
        Action action;
        QString className;
    };
    QList<Pending> m_actions;
    QTimer m_timer;
    QPointer<QWidget> m_lastHandled;
    int m_handled = 0;
    QStringList m_seen;
    QList<QPointer<QWidget>> m_seenWindows;
};

} // namespace testsupport
