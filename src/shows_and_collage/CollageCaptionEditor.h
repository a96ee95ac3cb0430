#pragma once

#include <QFont>
#include <QImage>
#include <QMap>
#include <QString>
#include <QWidget>

class QLineEdit;

// The caption editor of the collage options dialog: one text field
// ("CollageText") on a page-like strip ("body") of 640 x 54 pixels. The
// dialog styles it with the page's style texts (colours as "#RRGGBB", sizes
// as "<number>px", families by name), and the finished strip, exactly as it
// shows, becomes the collage's caption layer.
//
// The field stands in for a page's text box: it holds the placeholder value
// "Enter text here..." whenever it is empty and unfocused, takes at most 50
// characters, shows no context menu and keeps the browser's navigation keys
// (Ctrl+N, Ctrl+O, Ctrl+L, F5) out.
class CollageCaptionEditor : public QWidget {
    Q_OBJECT

public:
    static inline const QString Placeholder = QStringLiteral("Enter text here...");
    static constexpr int WidthTwips = 9600;
    static constexpr int HeightTwips = 810;

    explicit CollageCaptionEditor(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

    void setMaxLength(int length);
    QString Text() const;
    void setText(const QString &text);
    void setTextColor(qint32 colour);
    void setBackground(qint32 colour);
    // Weight, family, style and size from the font (its point size written as "<n>px").
    void setCaptionFont(const QFont &font);
    void ResetLook();
    void ClearSelection();

    // The style texts in force, as the page would hold them: "color",
    // "background-color", "text-align", "top", "font-size", "font-family",
    // "font-weight", "font-style" of the field; "body:..." of the body.
    QString fieldStyle(const QString &property) const { return m_field_style.value(property); }
    QString bodyStyle(const QString &property) const { return m_body_style.value(property); }

    // The strip as it shows now, as many pixels as the editor is large.
    QImage CaptureCaptionImage();

    static bool keyPasses(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyStyle();

    QLineEdit *m_field = nullptr;
    QMap<QString, QString> m_field_style;
    QMap<QString, QString> m_body_style;
};
