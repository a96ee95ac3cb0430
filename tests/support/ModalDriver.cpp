/*
 * Polls every 15 ms for an active modal window and runs the first queued action on it. The timer
 * fires inside the window's own event loop, so actions must be queued before the blocking call.
 * Only the head of the queue is tried, so a window it does not match holds back the later entries.
 */
#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

ModalDriver::ModalDriver(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(15);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::onModal(Action action, const QString &className)
{
    m_actions.append({std::move(action), className});
}

void ModalDriver::clickButton(const QString &text, const QString &className)
{
    onModal(
        [text](QWidget *window) {
            if (QWidget *button = findButton(window, text))
                click(button);
        },
        className);
}

void ModalDriver::observe(const QString &className)
{
    onModal([](QWidget *) {}, className);
}

QWidget *ModalDriver::findButton(QWidget *window, const QString &text)
{
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (auto *button = qobject_cast<QAbstractButton *>(child)) {
            // Drops the mnemonic mark, so a button with the text &OK matches OK.
            if (button->text().remove(QLatin1Char('&')) == text)
                return button;
        }
        const QVariant caption = child->property("Caption");
        if (caption.isValid() && caption.toString() == text)
            return child;
    }
    return nullptr;
}

void ModalDriver::click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void ModalDriver::poll()
{
    // While the last handled window stays visible it is not handed to the next action; once
    // hidden, it may be matched again.
    if (m_lastHandled && !m_lastHandled->isVisible())
        m_lastHandled = nullptr;
    if (m_actions.isEmpty())
        return;
    QWidget *candidate = nullptr;
    const Pending &next = m_actions.first();
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && modal != m_lastHandled &&
        (next.className.isEmpty() || modal->inherits(next.className.toLatin1().constData()) ||
         modal->objectName() == next.className)) {
        candidate = modal;
    }
    if (!candidate)
        return;
    // The entry leaves the queue and the records are updated before the action runs, since the
    // action may open a nested modal window and let poll run again.
    Pending pending = m_actions.takeFirst();
    m_lastHandled = candidate;
    m_seen << QString::fromLatin1(candidate->metaObject()->className());
    m_seenWindows << candidate;
    ++m_handled;
    pending.action(candidate);
}

} // namespace testsupport
