/*
 * Collects text in one oversized QString, counting in bytes while the string counts two-byte
 * characters, hence the halving throughout.
 */
#include "foundation/cStringBuilder.h"

#include <cstring>

void cStringBuilder::reserveFor(qsizetype extraBytes)
{
    if (m_used + extraBytes <= m_capacity)
        return;
    // With 16380 of 16384 bytes used, adding 10 needs 6 more; rounding up gives one chunk, so
    // capacity becomes 32768.
    const qsizetype needed = m_used + extraBytes - m_capacity;
    const qsizetype chunks = (needed + m_chunkSize - 1) / m_chunkSize;
    m_capacity += chunks * m_chunkSize;
    m_buffer.resize(m_capacity / 2, QLatin1Char(' '));
}

void cStringBuilder::Append(QStringView text)
{
    const qsizetype bytes = text.size() * 2;
    if (bytes == 0)
        return;
    reserveFor(bytes);
    std::memcpy(m_buffer.data() + m_used / 2, text.data(), static_cast<size_t>(bytes));
    m_used += bytes;
}

void cStringBuilder::Append(QChar character)
{
    reserveFor(2);
    m_buffer.data()[m_used / 2] = character;
    m_used += 2;
}

QString cStringBuilder::toString() const
{
    // Copies only the used part, leaving out the padding.
    return QString(m_buffer.constData(), m_used / 2);
}
