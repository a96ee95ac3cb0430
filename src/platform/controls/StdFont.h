#pragma once

#include <QFont>
#include <QObject>
#include <QString>

namespace platform {

// A font object that a control owns and hands out by reference: changing an
// attribute of the object a caller got from the control (making it bold, say)
// changes the control at once. Callers outside the control's library reach
// the attributes by name (Name, Size, Bold, Italic, Underline, Strikethrough,
// Weight).
class StdFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(double Size READ Size WRITE setSize)
    Q_PROPERTY(bool Bold READ Bold WRITE setBold)
    Q_PROPERTY(bool Italic READ Italic WRITE setItalic)
    Q_PROPERTY(bool Underline READ Underline WRITE setUnderline)
    Q_PROPERTY(bool Strikethrough READ Strikethrough WRITE setStrikethrough)
    Q_PROPERTY(short Weight READ Weight WRITE setWeight)

public:
    explicit StdFont(const QFont &font = QFont(), QObject *parent = nullptr);

    QFont font() const { return m_font; }
    // Takes all attributes of font; FontChanged follows when any differs.
    void setFont(const QFont &font);

    QString Name() const { return m_font.family(); }
    void setName(const QString &name);
    double Size() const;
    void setSize(double size);
    bool Bold() const { return m_font.bold(); }
    void setBold(bool bold);
    bool Italic() const { return m_font.italic(); }
    void setItalic(bool italic);
    bool Underline() const { return m_font.underline(); }
    void setUnderline(bool underline);
    bool Strikethrough() const { return m_font.strikeOut(); }
    void setStrikethrough(bool strikethrough);
    // 100 to 900, 400 normal and 700 bold.
    short Weight() const;
    void setWeight(short weight);

    // Whether two fonts look the same: family, size, weight and style.
    static bool sameLook(const QFont &a, const QFont &b);

signals:
    void FontChanged(const QString &PropertyName);

private:
    void change(const QFont &font, const char *propertyName);

    QFont m_font;
};

} // namespace platform
