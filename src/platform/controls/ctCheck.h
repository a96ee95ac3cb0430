#pragma once

#include <QCheckBox>

namespace platform {

// The check box control: Value is 0 when clear and 1 when ticked (2, greyed,
// is kept as set and shown as partly ticked). The caption is plain text.
// Colours are 0x00BBGGRR values; the background is transparent unless a
// BackColor is given.
class ctCheck : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY Click)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(qint32 BackColor READ BackColor WRITE setBackColor)

public:
    explicit ctCheck(QWidget *parent = nullptr);

    int Value() const;
    void setValue(int value);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    qint32 ForeColor() const { return m_foreColor; }
    void setForeColor(qint32 colour);
    qint32 BackColor() const { return m_backColor; }
    // -1 makes the background transparent again.
    void setBackColor(qint32 colour);

signals:
    // The value changed, by the user or by the program.
    void Click();

private:
    void applyColours();

    qint32 m_foreColor = 0;
    qint32 m_backColor = -1;
};

} // namespace platform
