#pragma once

#include <QWidget>

namespace platform {

// The progress meter: a bar filled in proportion to where Value stands
// between MinValue and MaxValue. Value is kept as written, also outside the
// range: callers count past the maximum (one above it after the last item),
// and such a value shows as full; one below the minimum shows as empty.
class ctMeter : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(qint32 MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(qint32 Value READ Value WRITE setValue)

public:
    explicit ctMeter(QWidget *parent = nullptr);

    qint32 MinValue() const { return m_min; }
    void setMinValue(qint32 value);
    qint32 MaxValue() const { return m_max; }
    void setMaxValue(qint32 value);
    qint32 Value() const { return m_value; }
    void setValue(qint32 value);

    // The part of the bar shown filled, from 0 to 1.
    double filledFraction() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint32 m_min = 0;
    qint32 m_max = 100;
    qint32 m_value = 0;
};

} // namespace platform
