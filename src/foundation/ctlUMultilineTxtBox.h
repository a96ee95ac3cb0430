#pragma once

#include <QString>

#include "foundation/UnicodeInputControl.h"

class QPlainTextEdit;

// A multi-line text box whose text may be in any script. While it is empty
// it shows its placeholder (AutoDisplayText) as its text. Text is read back
// in markup form (markup characters as character entities), ready to go into
// a page, and written as plain text. The control is inert until its host
// calls UserControlInitialize.
//
// Events are the signals KeyDown and KeyUp, with the Windows key code; every
// property write is announced through PropertyChanged. SetSuperfocus selects
// the whole text as it gives the text area the focus.
class ctlUMultilineTxtBox : public UnicodeInputControl {
    Q_OBJECT
public:
    explicit ctlUMultilineTxtBox(QWidget *parent = nullptr);
    ~ctlUMultilineTxtBox() override;

    void UserControlInitialize();

    QString AutoDisplayText() const;
    void setAutoDisplayText(const QString &sAutoDisplayText);
    // The text with &, <, > and no-break spaces as entities; empty while not initialised.
    QString Text() const;
    // Plain text; nothing while not initialised.
    void setText(const QString &sText);
    bool SelectOnFocus() const;
    void setSelectOnFocus(bool bSelectOnFocus);
    // Takes effect at the next initialisation.
    bool HideBorder() const;
    void setHideBorder(bool bHideBorder);

    // The editor shown; null until initialised.
    QPlainTextEdit *textWidget() const { return m_area; }

signals:
    void KeyDown(int nKeyCode, bool CtrlKey);
    void KeyUp(int nKeyCode, bool CtrlKey);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QWidget *innerWidget() const override;
    void onSuperfocus() override;

private:
    QString value() const;
    void setValue(const QString &text);
    void onFocusIn(Qt::FocusReason reason);
    void onFocusOut(Qt::FocusReason reason);

    QString m_autoDisplayText;
    bool m_selectOnFocus = false;
    bool m_hideBorder = false;
    QPlainTextEdit *m_area = nullptr;
};
