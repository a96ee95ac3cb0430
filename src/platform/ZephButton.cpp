/*
 * Reaches a button control and its font objects purely by member name through Qt's meta-object
 * system, since the control's class is not linked in. Reads go through property() and give a
 * default value when the object is gone; writes go through let(), which turns each way of failing
 * into a numbered error. Clicks come back through a small relay object, because a signal known
 * only by name needs a slot that can also be looked up by name.
 */
#include "platform/ZephButton.h"

#include <QMetaMethod>

namespace platform {

namespace {

// Receives a control's Click by name and runs the handler.
class ClickRelay : public QObject {
    Q_OBJECT

public:
    ClickRelay(QObject *context, std::function<void()> handler)
        : QObject(context), m_handler(std::move(handler))
    {
    }

public slots:
    // Found through indexOfSlot("relay()") in onClick, so the name and the empty argument list
    // must stay in step with that string.
    void relay() { m_handler(); }

private:
    std::function<void()> m_handler;
};

// A null control or a property that holds no object gives nullptr, and the FontRef built on it
// then answers with empty defaults.
QObject *fontObject(const QWidget *control, const char *member)
{
    return control ? control->property(member).value<QObject *>() : nullptr;
}

} // namespace

CreatedControl ZephButton::create(QWidget *parent, const PropertyBag &stored)
{
    return CreateControl(QString::fromLatin1(ClassName), parent, stored);
}

QVariant ZephButton::get(const char *member) const
{
    return m_control ? m_control->property(member) : QVariant();
}

// The checks run from the outside in: 91 without a control, 438 for an unknown or read-only
// member, 13 when the value does not convert to the property's type, and last whatever the control
// itself reports.
ControlError ZephButton::let(const char *member, const QVariant &value) const
{
    if (!m_control)
        return {91, QStringLiteral("Object variable or With block variable not set"), {}};
    const int index = m_control->metaObject()->indexOfProperty(member);
    if (index < 0 || !m_control->metaObject()->property(index).isWritable())
        return {438, QStringLiteral("Object doesn't support this property or method"),
            QString::fromLatin1(member)};
    if (!m_control->setProperty(member, value))
        return {13, QStringLiteral("Type mismatch"), QString::fromLatin1(member)};
    ControlError error;
    // setProperty's result does not tell whether the setter accepted a converted value, so the
    // control is asked afterwards. Asking must follow the assignment directly, before another one
    // can replace the answer.
    QMetaObject::invokeMethod(
        m_control, "lastErrorNumber", Qt::DirectConnection, Q_RETURN_ARG(int, error.number));
    if (error.number != 0) {
        QMetaObject::invokeMethod(m_control, "lastErrorDescription", Qt::DirectConnection,
            Q_RETURN_ARG(QString, error.description));
        error.detail = QString::fromLatin1(member);
    }
    return error;
}

void ZephButton::call(const char *method) const
{
    if (m_control)
        QMetaObject::invokeMethod(m_control, method, Qt::DirectConnection);
}

FontRef ZephButton::Font() const
{
    return FontRef(fontObject(m_control, "Font"));
}

FontRef ZephButton::FontOver() const
{
    return FontRef(fontObject(m_control, "FontOver"));
}

QRect ZephButton::windowRect() const
{
    if (!m_control)
        return {};
    // The frame window hwnd names always fills the control.
    hwnd();
    return QRect(m_control->mapToGlobal(QPoint(0, 0)), m_control->size());
}

// Each call makes a new relay owned by context, so connecting twice runs the handler twice. The
// connection ends when either the button or the relay is destroyed; an empty Connection means
// nothing was connected.
QMetaObject::Connection ZephButton::onClick(QObject *context, std::function<void()> handler) const
{
    if (!m_control || !context)
        return {};
    const QMetaObject *meta = m_control->metaObject();
    const int signal = meta->indexOfSignal("Click()");
    if (signal < 0)
        return {};
    auto *relay = new ClickRelay(context, std::move(handler));
    const QMetaMethod slot = relay->metaObject()->method(relay->metaObject()->indexOfSlot("relay()"));
    return QObject::connect(m_control, meta->method(signal), relay, slot);
}

QString FontRef::Name() const
{
    return m_font ? m_font->property("Name").toString() : QString();
}

void FontRef::setName(const QString &name) const
{
    if (m_font)
        m_font->setProperty("Name", name);
}

double FontRef::Size() const
{
    return m_font ? m_font->property("Size").toDouble() : 0.0;
}

void FontRef::setSize(double size) const
{
    if (m_font)
        m_font->setProperty("Size", size);
}

bool FontRef::Bold() const
{
    return m_font && m_font->property("Bold").toBool();
}

void FontRef::setBold(bool bold) const
{
    if (m_font)
        m_font->setProperty("Bold", bold);
}

bool FontRef::Italic() const
{
    return m_font && m_font->property("Italic").toBool();
}

void FontRef::setItalic(bool italic) const
{
    if (m_font)
        m_font->setProperty("Italic", italic);
}

bool FontRef::Underline() const
{
    return m_font && m_font->property("Underline").toBool();
}

void FontRef::setUnderline(bool underline) const
{
    if (m_font)
        m_font->setProperty("Underline", underline);
}

QFont FontRef::font() const
{
    QFont font;
    if (!m_font)
        return font;
    font.setFamilies({Name()});
    // setPointSizeF needs a positive size, so a reported size of 0 keeps the default font's own.
    font.setPointSizeF(Size() > 0 ? Size() : font.pointSizeF());
    font.setBold(Bold());
    font.setItalic(Italic());
    font.setUnderline(Underline());
    font.setStrikeOut(m_font->property("Strikethrough").toBool());
    return font;
}

} // namespace platform

#include "ZephButton.moc"
