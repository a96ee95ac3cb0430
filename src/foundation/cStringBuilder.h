#pragma once

#include <QString>
#include <QStringView>

// A growable text buffer for collecting a string value piece by piece. The
// buffer grows by whole chunks of 16384 bytes (8192 characters) and is
// written in place, so collecting a long value costs one copy per character
// and one extension per chunk rather than a new text per character.
class cStringBuilder {
public:
    cStringBuilder() = default;

    void Append(QStringView text);
    void Append(QChar character);
    // The text appended so far; empty when nothing was appended.
    QString toString() const;

    // Bytes the buffer can hold before it grows (0 before the first append).
    qsizetype capacity() const { return m_capacity; }
    qsizetype length() const { return m_used / 2; }
    // Starts a new text without giving the buffer back, so one builder can
    // collect many short values one after another.
    void clear() { m_used = 0; }

private:
    void reserveFor(qsizetype extraBytes);

    static constexpr qsizetype m_chunkSize = 16384;
    QString m_buffer;
    qsizetype m_used = 0; // bytes in use
    qsizetype m_capacity = 0; // bytes
};
