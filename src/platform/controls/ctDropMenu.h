#pragma once

#include <QMap>
#include <QMenu>
#include <QPixmap>

namespace platform {

// The drop-down menu control: a pop-up list of items, each with an optional
// picture from the control's own picture list, item data and a check mark.
// Items are numbered from 1 in the order they were added. The menu pops up at
// a screen position and raises ItemClick with the chosen item's number before
// the pop-up call returns.
//
// Colours are Windows colour values (&HBBGGRR); a negative value means the
// platform's own colour for that part.
class ctDropMenu : public QMenu {
    Q_OBJECT

public:
    explicit ctDropMenu(QWidget *parent = nullptr);

    // Items.
    void Clear();
    // Adds an item and answers its number. picture selects one of the control's
    // pictures (0: none).
    int AddItem(const QString &text, int picture = 0, bool enabled = true);
    int ItemCount() const;
    QString ItemText(int item) const;
    qint64 ItemData(int item) const;
    void setItemData(int item, qint64 value);
    bool ItemChecked(int item) const;
    void setItemChecked(int item, bool checked);
    bool ItemEnabled(int item) const;
    void setItemEnabled(int item, bool enabled);

    // The pictures stored with the control, by number from 1.
    void setPicture(int number, const QPixmap &picture);
    QPixmap picture(int number) const { return m_pictures.value(number); }

    // Pops the menu up at the mouse cursor, or at a screen position in pixels,
    // and returns when it has closed.
    void PopupMenu();
    void PopupMenuAt(int x, int y);

    // Look.
    int Appearance() const { return m_appearance; }
    void setAppearance(int value);
    bool HighlightBorder() const { return m_highlightBorder; }
    void setHighlightBorder(bool value);
    int BackColor() const { return m_backColor; }
    void setBackColor(int color);
    int TextBackColor() const { return m_textBackColor; }
    void setTextBackColor(int color);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value);
    int ForeColor() const { return m_foreColor; }
    void setForeColor(int color);
    int HighlightBackColor() const { return m_highlightBackColor; }
    void setHighlightBackColor(int color);
    int SideBarWidth() const { return m_sideBarWidth; }
    void setSideBarWidth(int value);
    int BorderColor() const { return m_borderColor; }
    void setBorderColor(int color);
    int IconBarColor() const { return m_iconBarColor; }
    void setIconBarColor(int color);
    int HighlightBorderColor() const { return m_highlightBorderColor; }
    void setHighlightBorderColor(int color);
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int value);
    int HighlightForeColor() const { return m_highlightForeColor; }
    void setHighlightForeColor(int color);
    // Kept for the callers that set it; the platform's menu keeps its own icon size.
    int IconSize() const { return m_iconSize; }
    void setIconSize(int value);
    bool Shadow() const { return m_shadow; }
    void setShadow(bool value);

    // The style sheet the look properties make, for the menu's next pop-up.
    QString lookStyleSheet() const;

signals:
    void ItemClick(int item);

private:
    QAction *itemAction(int item) const;
    void applyLook();

    QMap<int, QPixmap> m_pictures;
    int m_appearance = 1;
    bool m_highlightBorder = false;
    int m_backColor = -1;
    int m_textBackColor = -1;
    int m_borderStyle = 1;
    int m_foreColor = -1;
    int m_highlightBackColor = -1;
    int m_sideBarWidth = 0;
    int m_borderColor = -1;
    int m_iconBarColor = -1;
    int m_highlightBorderColor = -1;
    int m_itemHeight = 0;
    int m_highlightForeColor = -1;
    int m_iconSize = 0;
    bool m_shadow = true;
};

} // namespace platform
