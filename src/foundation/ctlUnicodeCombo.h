#pragma once

#include <QString>

#include "foundation/UnicodeInputControl.h"

class QAbstractItemModel;
class QComboBox;
class QListWidget;

// A list whose item texts may be in any script: a single-selection drop-down
// list, or in list style (Style 1) a multiple-selection list box. Each item
// carries a text of the host's own (its cargo). The control is inert until
// its host calls UserControlInitialize, which also starts the list afresh.
//
// Events are the signals KeyUp, KeyDown, MouseMove, DoubleClick and Change;
// every property write is announced through PropertyChanged with the
// property's name.
class ctlUnicodeCombo : public UnicodeInputControl {
    Q_OBJECT
public:
    explicit ctlUnicodeCombo(QWidget *parent = nullptr);
    ~ctlUnicodeCombo() override;

    void UserControlInitialize();

    // The selected index, -1 when none; 0 while not initialised.
    int ListIndex() const;
    void setListIndex(int lListIndex);
    // Empty for a negative index, so hosts may pass ListIndex when nothing is selected.
    QString ListCargo(int nIndex) const;
    void setListCargo(int nIndex, const QString &sListCargo);
    QString ListText(int nIndex) const;
    void setListText(int nIndex, const QString &sListText);
    void ClearList();
    // Appends and selects the item; returns its index (-1 while not initialised).
    int AddItem(const QString &sItem, const QString &sClassName = QString());
    void RemoveItem(int nIndex);
    int ListCount() const;
    // Orders the items by their shown text, character by character; each item
    // keeps its cargo, class and selection.
    void Sort();
    // 1 = list box; takes effect at the next UserControlInitialize.
    int Style() const;
    void setStyle(int eStyle);
    using QWidget::setStyle;
    // Windows colour &HBBGGRR; applied only while initialised.
    int ForeColor() const;
    void setForeColor(int lForeColor);
    // The selected item's text (remembered; the remembered text while not initialised).
    QString Text() const;
    // Selects the first item showing exactly sText; nothing while not initialised.
    void setText(const QString &sText);
    // Rows shown in list style; takes effect at the next UserControlInitialize.
    int NoOfRows() const;
    void setNoOfRows(int lNoOfRows);
    bool IsSelected(int nIndex) const;

    // The list widget shown (a QComboBox or a QListWidget); null until initialised.
    QWidget *listWidget() const;

signals:
    void KeyUp(short KeyCode, short Shift);
    void KeyDown(short KeyCode, short Shift);
    void MouseMove();
    void DoubleClick();
    void Change(int nIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QWidget *innerWidget() const override { return listWidget(); }

private:
    class Silence;

    QAbstractItemModel *itemModel() const;
    bool validIndex(int nIndex) const;
    void selectOnly(int nIndex);
    void layoutList();
    void applyForeColor();
    void onSelectionChanged();

    int m_style = 0;
    int m_noOfRows = 0;
    int m_foreColor = 0;
    mutable QString m_text;
    bool m_bound = false;
    QComboBox *m_combo = nullptr;
    QListWidget *m_list = nullptr;
    // Above 0 while the control itself changes the selection: only the user's
    // changes raise Change.
    int m_silent = 0;
};
