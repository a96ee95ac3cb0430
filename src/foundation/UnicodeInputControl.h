#pragma once

#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

// What the Unicode input controls (the text box, the multi-line text box and
// the list) have in common: each shows one inner widget that its host's
// UserControlInitialize makes afresh, an enabled state that is the inner
// widget's own, focus given 100 ms after the host asks for it, no context
// menu, and every property write announced through PropertyChanged.
class UnicodeInputControl : public QWidget {
    Q_OBJECT
public:
    // The inner widget's own enabled state: false while not initialised, when
    // a write changes nothing. The control's container keeps QWidget::setEnabled.
    bool Enabled() const;
    void setEnabled(bool bEnabled);
    // Gives the inner widget the keyboard focus 100 ms later.
    void SetSuperfocus();

signals:
    void PropertyChanged(const QString &name);

protected:
    explicit UnicodeInputControl(QWidget *parent);

    // The inner widget shown; null until initialised.
    virtual QWidget *innerWidget() const = 0;
    // What the control adds once the focus step has given the inner widget the focus.
    virtual void onSuperfocus() { }

    // Takes the inner widget a fresh initialisation replaces out of the
    // control. It may be inside one of its own signals, so it goes later.
    void retireInner(QWidget *inner);
    // Makes a fresh inner widget the control's: the controls' font, no context
    // menu, its events through the control's filter, the control's focus its own.
    void adoptInner(QWidget *inner);
    // Carlito at a pixel size, the face the controls show their texts in.
    static QFont controlFont(int pixelSize);

private:
    void tmrFocus_Timer();

    QTimer m_tmrFocus;
};
