/*
 * Maps the check box's states to the numbers 0, 1 and 2, and its two colour numbers to palette
 * entries. User and program changes both reach Click through stateChanged, so setting the value
 * already held raises nothing.
 */
#include "platform/controls/ctCheck.h"

#include "platform/Colors.h"

namespace platform {

ctCheck::ctCheck(QWidget *parent) : QCheckBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    applyColours();
    connect(this, &QCheckBox::stateChanged, this, [this] { emit Click(); });
}

int ctCheck::Value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void ctCheck::setValue(int value)
{
    if (value == 2) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
        return;
    }
    // Numbers other than 0 and 2 tick the box: -1 reads back as 1.
    setCheckState(value ? Qt::Checked : Qt::Unchecked);
}

void ctCheck::setForeColor(qint32 colour)
{
    m_foreColor = colour;
    applyColours();
}

void ctCheck::setBackColor(qint32 colour)
{
    m_backColor = colour;
    applyColours();
}

void ctCheck::applyColours()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Colors::toQColor(m_foreColor, Qt::black));
    const std::optional<QColor> back = Colors::toQColor(m_backColor);
    // Without a colour the fill goes off, so a Window entry left from an earlier one isn't
    // painted.
    setAutoFillBackground(back.has_value());
    if (back)
        palette.setColor(QPalette::Window, *back);
    setPalette(palette);
}

} // namespace platform
