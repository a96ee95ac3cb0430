/*
 * Reads values from the cursor's current row by column name. The typed readers go through field(),
 * which gives a null QVariant when there is no current row or no such column, so they then yield
 * empty text, false or zero.
 */
#include "platform/RecordSet.h"

namespace platform {

RecordSet::RecordSet(QStringList columns, QVector<QVector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)), m_open(true)
{
}

int RecordSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RecordSet::field(const QString &name) const
{
    if (eof() || m_position < 0)
        return {};
    const int column = columnIndex(name);
    if (column < 0)
        return {};
    // The column was checked against the name list only, so every row must be as wide as that
    // list.
    return m_rows.at(m_position).at(column);
}

QString RecordSet::text(const QString &name) const
{
    const QVariant value = field(name);
    return value.isNull() ? QString() : value.toString();
}

bool RecordSet::boolean(const QString &name) const
{
    return field(name).toLongLong() != 0;
}

qint64 RecordSet::integer(const QString &name) const
{
    return field(name).toLongLong();
}

double RecordSet::number(const QString &name) const
{
    return field(name).toDouble();
}

} // namespace platform
