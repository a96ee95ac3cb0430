/*
 * Keeps the look of a one-line caption field as two maps of page style texts and turns them into
 * Qt palettes, a font and a geometry. The look setters write into the maps and then call
 * applyStyle, which reads the maps again and restyles both the strip and the field. An event
 * filter on the field swaps the placeholder in and out with the focus and holds back blocked keys.
 * CaptureCaptionImage paints whatever the last applyStyle and the field's text have left showing.
 */
#include "shows_and_collage/CollageCaptionEditor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "foundation/modMain.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

using platform::tw;

namespace {

// A style entry missing from its map arrives as an empty text, which is no valid colour, and so
// takes the fallback. A short "#1AF" is widened to "#11AAFF".
QColor htmlColour(const QString &text, const QColor &fallback)
{
    QString value = text.trimmed();
    // "#000" is the short form of "#000000".
    if (value.size() == 4 && value.startsWith(QLatin1Char('#')))
        value = QStringLiteral("#%1%1%2%2%3%3").arg(value.at(1)).arg(value.at(2)).arg(value.at(3));
    const QColor colour(value);
    return colour.isValid() ? colour : fallback;
}

// "24px" or "10.5px": the number before the unit; 0 when there is none.
double pixelSize(const QString &text)
{
    QString number = text.trimmed();
    if (number.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
        number.chop(2);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

// Ten significant digits without trailing zeros: 10.5 gives "10.5" and 24 gives "24", which
// pixelSize can read back.
QString decimal(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

CollageCaptionEditor::CollageCaptionEditor(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WBCollage"));
    // The size is set before ResetLook runs, since applyStyle takes the field's width and greatest
    // height from the strip.
    resize(tw(WidthTwips), tw(HeightTwips));
    setAutoFillBackground(true);
    setContextMenuPolicy(Qt::PreventContextMenu);

    // The field has to exist before ResetLook, because applyStyle sets its palette, font and
    // geometry.
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("CollageText"));
    m_field->setFrame(false);
    m_field->setContextMenuPolicy(Qt::PreventContextMenu);
    m_field->installEventFilter(this);

    // The page's own first look is the reset look; loading adds the body's.
    ResetLook();
    m_body_style[QStringLiteral("border-width")] = QStringLiteral("0");
    m_body_style[QStringLiteral("font-family")] = QStringLiteral("calibri");
    m_body_style[QStringLiteral("margin")] = QStringLiteral("-1 0 0 0");
    m_body_style[QStringLiteral("scroll")] = QStringLiteral("no");
    applyStyle();
}

// QLineEdit cuts longer text to the limit, the placeholder too. A limit below the placeholder's 18
// characters would keep the FocusIn comparison from recognising it.
void CollageCaptionEditor::setMaxLength(int length)
{
    m_field->setMaxLength(length);
}

// Once the field has lost the focus while empty, this returns the Placeholder text, so a caller
// that wants only typed words has to compare with it.
QString CollageCaptionEditor::Text() const
{
    return m_field->text();
}

void CollageCaptionEditor::setText(const QString &text)
{
    m_field->setText(text);
}

void CollageCaptionEditor::setTextColor(qint32 colour)
{
    m_field_style[QStringLiteral("color")] = ColorToHtml(quint32(colour));
    applyStyle();
}

// Field and body take the same colour, because the field covers only part of the strip's height
// and the body shows below it.
void CollageCaptionEditor::setBackground(qint32 colour)
{
    m_field_style[QStringLiteral("background-color")] = ColorToHtml(quint32(colour));
    m_body_style[QStringLiteral("background-color")] = ColorToHtml(quint32(colour));
    applyStyle();
}

void CollageCaptionEditor::setCaptionFont(const QFont &font)
{
    m_field_style[QStringLiteral("font-weight")] = font.bold() ? QStringLiteral("bold") : QStringLiteral("normal");
    m_field_style[QStringLiteral("font-family")] = font.family();
    m_field_style[QStringLiteral("font-style")] = font.italic() ? QStringLiteral("italic") : QStringLiteral("normal");
    // The point size is stored as a pixel number, which applyStyle scales by 0.75: a 24 point font
    // becomes "24px" and shows at 18 points. A font sized in pixels reports -1 here and ends at
    // the 12 point default.
    m_field_style[QStringLiteral("font-size")] = decimal(font.pointSizeF()) + QStringLiteral("px");
    applyStyle();
}

// Puts colours, alignment, size and family back. The font-weight and font-style entries are not
// touched, so bold or italic from setCaptionFont stays in force, as does the text.
void CollageCaptionEditor::ResetLook()
{
    m_field_style[QStringLiteral("color")] = QStringLiteral("#FFFFFF");
    m_field_style[QStringLiteral("background-color")] = QStringLiteral("#000");
    m_body_style[QStringLiteral("background-color")] = QStringLiteral("#000");
    m_field_style[QStringLiteral("text-align")] = QStringLiteral("center");
    m_field_style[QStringLiteral("top")] = QStringLiteral("0");
    m_field_style[QStringLiteral("font-size")] = QStringLiteral("24px");
    m_field_style[QStringLiteral("font-family")] = QStringLiteral("calibri");
    m_body_style[QStringLiteral("border-width")] = QStringLiteral("0");
    m_body_style[QStringLiteral("font-family")] = QStringLiteral("calibri");
    m_body_style[QStringLiteral("margin")] = QStringLiteral("-1 0 0 0");
    m_body_style[QStringLiteral("scroll")] = QStringLiteral("no");
    applyStyle();
}

// A selection would be painted into the caption picture, so it is cleared before a capture.
void CollageCaptionEditor::ClearSelection()
{
    m_field->deselect();
}

// Of the body's entries only background-color is read here; the others are just held for
// bodyStyle. The palettes start from the present ones, so colour roles not set here keep their
// values.
void CollageCaptionEditor::applyStyle()
{
    QPalette body = palette();
    body.setColor(QPalette::Window, htmlColour(m_body_style.value(QStringLiteral("background-color")), Qt::white));
    setPalette(body);

    QPalette field = m_field->palette();
    const QColor text = htmlColour(m_field_style.value(QStringLiteral("color")), Qt::black);
    const QColor back = htmlColour(m_field_style.value(QStringLiteral("background-color")), Qt::white);
    field.setColor(QPalette::Text, text);
    field.setColor(QPalette::Base, back);
    field.setColor(QPalette::Window, back);
    m_field->setPalette(field);

    QFont font(platform::Fonts::family(m_field_style.value(QStringLiteral("font-family"))));
    // The reset look's "24px" comes out as 18 points; an entry without a number above zero gives
    // 12 points.
    const double pixels = pixelSize(m_field_style.value(QStringLiteral("font-size")));
    // A page's pixel is a screen pixel: at 96 dots an inch, 0.75 of a point.
    font.setPointSizeF(pixels > 0 ? pixels * 72.0 / 96.0 : 12.0);
    font.setBold(m_field_style.value(QStringLiteral("font-weight")) == QLatin1String("bold"));
    font.setItalic(m_field_style.value(QStringLiteral("font-style")) == QLatin1String("italic"));
    m_field->setFont(font);

    const QString align = m_field_style.value(QStringLiteral("text-align"));
    m_field->setAlignment(
        (align == QLatin1String("center") ? Qt::AlignHCenter
                : align == QLatin1String("right") ? Qt::AlignRight
                                                  : Qt::AlignLeft)
        | Qt::AlignVCenter);
    // The body's top margin of -1 lifts the field one pixel.
    const int top = m_field_style.value(QStringLiteral("top")).toInt() - 1;
    // One text line and 6 pixels more, but never past the strip's lower edge. With "top" at 0 the
    // field starts at -1, so a strip 54 pixels high allows at most 55.
    const int height = QFontMetrics(font).height() + 6;
    m_field->setGeometry(0, top, width(), qMin(height, this->height() - top));
}

QImage CollageCaptionEditor::CaptureCaptionImage()
{
    // The strip is drawn as it shows, into a picture of its own size; nothing
    // lying over it on the screen is copied, and it works without a screen.
    QImage image(size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the body colour is laid down before anything is
    // rendered.
    image.fill(palette().color(QPalette::Window));
    render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

// Answers false for keys to be held back. Only Ctrl is tested, so Ctrl+Shift+N is blocked as well;
// F5 is blocked with or without modifiers, while a plain N, O or L passes.
bool CollageCaptionEditor::keyPasses(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier) && (key == Qt::Key_N || key == Qt::Key_O || key == Qt::Key_L))
        return false;
    return key != Qt::Key_F5;
}

bool CollageCaptionEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Trimming means that a placeholder with blanks around it is still cleared; any other
            // text stays for editing.
            if (m_field->text().trimmed() == Placeholder)
                m_field->clear();
            break;
        case QEvent::FocusOut:
            // Text of blanks alone counts as empty and gives way to the placeholder.
            if (m_field->text().trimmed().isEmpty())
                m_field->setText(Placeholder);
            break;
        case QEvent::KeyPress:
        // Both events matter. Accepting ShortcutOverride keeps Qt from running a shortcut bound to
        // the key and has it delivered as a KeyPress instead, which is then swallowed here before
        // the field sees it.
        case QEvent::ShortcutOverride: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!keyPasses(key->key(), key->modifiers())) {
                event->accept();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    // Focus events and passing keys go on from here, so the line edit still does its own handling
    // of them.
    return QWidget::eventFilter(watched, event);
}
