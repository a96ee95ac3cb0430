// Renders a small dialog with the program's button styles offscreen, keeps the
// picture beside the test program (zephButton-window.png) for a look by eye,
// and checks the colours a user would see.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "platform/Colors.h"
#include "platform/PropertyBag.h"
#include "platform/Twips.h"
#include "platform/ZephButton.h"

using platform::PropertyBag;
using platform::tw;
using platform::ZephButton;

namespace {

// The value must be one toQColor accepts, because the optional is dereferenced unchecked. The low
// byte is red: 0x99593B gives red 0x3B, green 0x59 and blue 0x99.
QColor ole(qint32 value)
{
    return *platform::Colors::toQColor(value);
}

QFont layoutFont(const QString &family, double points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The dark-blue title bar the small dialogs share.
class TitleBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Built at each paint from the current height, so the shading still spans the whole bar
        // after a resize.
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, ole(0x99593B));
        shade.setColorAt(1, ole(0x5F3825));
        p.fillRect(rect(), shade);
    }
};

// The window is the first member and so is destroyed last: the ZephButton wrappers go before the
// widgets they refer to, which the window deletes as its children.
struct SampleDialog {
    QWidget window;
    TitleBar *titleBar = nullptr;
    ZephButton close;
    ZephButton buttons[3];

    SampleDialog()
    {
        // Sizes are in twips, 1440 to the inch. At 96 dpi that is 15 to the pixel, so 5940 by 2400
        // becomes 396 by 160.
        window.resize(tw(5940), tw(2400));
        window.setAutoFillBackground(true);
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);

        titleBar = new TitleBar(&window);
        titleBar->setGeometry(0, 0, window.width(), tw(390));
        auto *title = new QLabel(QStringLiteral("Delete Album"), titleBar);
        title->setFont(layoutFont(QStringLiteral("Carlito"), 9.75, true));
        title->setStyleSheet(QStringLiteral("color: white"));
        title->move(tw(120), tw(75));

        const QFont cross = layoutFont(QStringLiteral("Webdings"), 11.25, true);
        // A PropertyBag keeps both ToolTip entries, and a read picks one by its occurrence, 0 or
        // 1. The title bar is the parent, so the button's geometry is relative to the bar and not
        // to the window.
        auto made = ZephButton::create(titleBar,
            PropertyBag {{"BackColor", 0x99593B}, {"BackColorTo", 0x5F3825}, {"FillType", 2},
                {"ForeColor", 0xFFFFFF}, {"ForeColorOver", 0x88E1F5}, {"BorderType", 1}, {"BorderDown", 1},
                {"BorderOver", 1}, {"Caption", "r"}, {"Font", cross}, {"FontOver", cross},
                {"ToolTip", "Close Window"}, {"ToolTip", "Close Window"}});
        close = ZephButton(made.control);
        // Leaves 30 twips free at the right edge. At 15 twips to the pixel, x is 396 - 27 - 2 =
        // 367.
        close.widget()->setGeometry(window.width() - tw(405) - tw(30), tw(15), tw(405), tw(345));

        auto *message
            = new QLabel(QStringLiteral("Do you want to delete the album \"Summer 2012\"?"), &window);
        message->setFont(layoutFont(QStringLiteral("Carlito"), 9));
        message->setStyleSheet(QStringLiteral("color: #3B5999"));
        message->move(tw(240), tw(900));

        const char *captions[] = {"Yes", "No", "Cancel"};
        for (int i = 0; i < 3; ++i) {
            auto button = ZephButton::create(&window,
                PropertyBag {{"BackColor", 0xAD7B63}, {"BackColorTo", 0x5F3825}, {"FillType", 2},
                    {"ForeColor", 0xFFFFFF}, {"BorderType", 0}, {"BorderDown", 0}, {"BorderOver", 0},
                    {"Caption", captions[i]}, {"Font", layoutFont(QStringLiteral("Carlito"), 9.75)},
                    {"FontOver", layoutFont(QStringLiteral("Carlito"), 9, true)}});
            buttons[i] = ZephButton(button.control);
            // A step of 1050 with a width of 900 leaves gaps of 150 twips. The last button ends at
            // 2580 + 2 * 1050 + 900 = 5580, inside the 5940 of the window.
            buttons[i].widget()->setGeometry(tw(2580) + i * tw(1050), tw(1890), tw(900), tw(345));
        }
        window.show();
    }

    // The pointer over a button, as the desktop would report it.
    static void hover(const ZephButton &button)
    {
        // The event goes to the inner child, not to the outer control. sendEvent returns after
        // delivery, and no leave event follows, so several buttons can be in their hover look at
        // once.
        QWidget *inner = button.widget()->findChild<QWidget *>(QStringLiteral("ctButton1"));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(inner, &enter);
    }
};

// Sums the differences of the three channels, from 0 for equal colours to 765 for black against
// white. Alpha is not compared.
int distance(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

} // namespace

TEST(ButtonLook, DialogButtonsShadeFromTheirColourAndShowWhiteCaptions)
{
    SampleDialog dialog;
    // The "No" button and the close button are hovered, while "Yes" keeps its resting look for the
    // checks below.
    SampleDialog::hover(dialog.buttons[1]);
    SampleDialog::hover(dialog.close);
    // The checks use widget coordinates as image coordinates, which match at a device pixel ratio
    // of 1. The picture is saved before the colours are compared, so a failed comparison still
    // leaves it to look at.
    const QImage shot = dialog.window.grab().toImage();
    const QString path
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zephButton-window.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    // A closer look at the title bar and the buttons.
    dialog.window.grab()
        .scaled(dialog.window.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation)
        .save(QDir(QCoreApplication::applicationDirPath())
                  .filePath(QStringLiteral("zephButton-window-x3.png")));

    const QRect yes = dialog.buttons[0].widget()->geometry();
    // The top and bottom rows should carry the two ends of the shading. The tolerance of 12 is for
    // all channels together, since a row need not hit the end colour exactly.
    EXPECT_LT(distance(shot.pixelColor(yes.left() + 2, yes.top()), ole(0xAD7B63)), 12);
    EXPECT_LT(distance(shot.pixelColor(yes.left() + 2, yes.bottom()), ole(0x5F3825)), 12);
    int whiteish = 0;
    for (int x = yes.left(); x <= yes.right(); ++x) {
        for (int y = yes.top(); y <= yes.bottom(); ++y) {
            // The shading's lighter end, 0xAD7B63, is (99, 123, 173) with a lightness of (173 +
            // 99) / 2 = 136, so the background is never counted.
            if (shot.pixelColor(x, y).lightness() > 230)
                ++whiteish;
        }
    }
    EXPECT_GT(whiteish, 8) << "the caption is drawn in white";

    // The close cross in its hover colour on the title bar's blue.
    const QRect closeRect = dialog.close.widget()->geometry().translated(dialog.titleBar->pos());
    // The hover colour is (245, 225, 136). Plain white is 10 + 30 + 119 = 159 away and the bar's
    // upper blue 339, so with a limit of 60 a cross left white would not be counted.
    int yellowish = 0;
    for (int x = closeRect.left(); x <= closeRect.right(); ++x) {
        for (int y = closeRect.top(); y <= closeRect.bottom(); ++y) {
            if (distance(shot.pixelColor(x, y), ole(0x88E1F5)) < 60)
                ++yellowish;
        }
    }
    EXPECT_GT(yellowish, 10);
}
