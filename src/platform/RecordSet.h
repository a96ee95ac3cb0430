#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {

// A client-side record set: every row of the answer is held in memory and
// walked with a cursor. Column names are matched without regard to case, as
// the stored statements spell some of them differently.
class RecordSet {
public:
    RecordSet() = default;
    RecordSet(QStringList columns, QVector<QVector<QVariant>> rows);

    bool isOpen() const { return m_open; }
    int recordCount() const { return m_open ? int(m_rows.size()) : -1; }
    bool eof() const { return !m_open || m_position >= m_rows.size(); }
    bool bof() const { return !m_open || m_rows.isEmpty() || m_position < 0; }
    int position() const { return m_position; }

    void moveFirst() { m_position = 0; }
    void moveNext()
    {
        if (m_position < m_rows.size())
            ++m_position;
    }
    void move(int row) { m_position = row; }

    const QStringList &columns() const { return m_columns; }
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }

    // The current row's value; a null QVariant past the end or for an unknown column.
    QVariant field(const QString &name) const;
    // The value as text; a missing (NULL) value reads as empty text.
    QString text(const QString &name) const;
    // A yes/no column: stored -1/0, any non-zero number is true.
    bool boolean(const QString &name) const;
    qint64 integer(const QString &name) const;
    double number(const QString &name) const;

    // Rows as loaded, for callers that read the whole answer at once.
    const QVector<QVector<QVariant>> &rows() const { return m_rows; }
    int columnIndex(const QString &name) const;

private:
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    int m_position = 0;
    bool m_open = false;
};

} // namespace platform
