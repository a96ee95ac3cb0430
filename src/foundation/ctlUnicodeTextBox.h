#pragma once

#include <QString>

#include "foundation/UnicodeInputControl.h"

class QCompleter;
class QLineEdit;
class QPlainTextEdit;

// A one-line text box whose text may be in any script, or, in share-text
// mode, a multi-line text area. While the box is empty it shows its
// placeholder (AutoDisplayText) as its text, which hosts compare Text with.
// The control is inert until its host calls UserControlInitialize.
//
// Events are the signals KeyUp and KeyDown, with the Windows key code; every
// property write except ShareText is announced through PropertyChanged.
// SetSuperfocus selects the whole text as it gives the box the focus.
class ctlUnicodeTextBox : public UnicodeInputControl {
    Q_OBJECT
public:
    explicit ctlUnicodeTextBox(QWidget *parent = nullptr);
    ~ctlUnicodeTextBox() override;

    void UserControlInitialize();

    QString AutoDisplayText() const;
    void setAutoDisplayText(const QString &sAutoDisplayText);
    // Empty while not initialised; a write then changes nothing.
    QString Text() const;
    void setText(const QString &sText);
    // Most characters the user can type or paste; what the program writes
    // through Text is kept whole. A value written before initialising is
    // applied when the box is initialised.
    int MaxLength() const;
    void setMaxLength(int lMaxLength);
    // Multi-line text area at the next initialisation, which sets it back to false.
    bool ShareText() const;
    void setShareText(bool bVal);
    bool SelectOnFocus() const;
    void setSelectOnFocus(bool bSelectOnFocus);
    // Suggestions offered while typing in AutoComplete mode, separated by commas.
    QString AutoCompleteList() const;
    void setAutoCompleteList(const QString &sAutoCompleteList);
    // Takes effect at the next initialisation.
    bool HideBorder() const;
    void setHideBorder(bool bHideBorder);
    // Takes effect at the next initialisation.
    bool AutoComplete() const;
    void setAutoComplete(bool bAutoComplete);

    // The editor shown (a QLineEdit or a QPlainTextEdit); null until initialised.
    QWidget *textWidget() const;

signals:
    void KeyUp(int nKeyCode, bool CtrlKey);
    void KeyDown(int nKeyCode, bool CtrlKey);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QWidget *innerWidget() const override { return textWidget(); }
    void onSuperfocus() override { selectAllText(); }

private:
    QString value() const;
    void setValue(const QString &text);
    void selectAllText();
    void setTextBlack();
    void layoutEditor();
    void applyAutoCompleteList();
    void limitTypedLine(const QString &typed);
    void limitTypedArea(int position, int removed, int added);
    void onFocusIn(Qt::FocusReason reason);
    void onFocusOut(Qt::FocusReason reason);

    int m_maxLength = 0;
    bool m_maxLengthWritten = false;
    QString m_autoDisplayText;
    bool m_selectOnFocus = false;
    QString m_autoCompleteList;
    bool m_hideBorder = false;
    bool m_shareText = false;
    bool m_autoComplete = false;

    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_area = nullptr;
    QCompleter *m_completer = nullptr;
    // The line's text before the user's latest edit, to tell how much was typed.
    QString m_lineBefore;
    // Above 0 while the control itself writes the text: the length limit is the user's.
    int m_writing = 0;
};
