/*
 * Builds the shared layout of a small modal prompt from a Design and routes the ways of closing
 * it. The constructor lays out the bands from top to bottom, and a derived class then adds its
 * answer buttons with placeAnswerButton(). A button failure on the way is kept in m_loadError,
 * which exec() checks before anything is shown. Both the close button and a close by the window
 * system end in the derived btnClose_Click().
 */
#include "foundation/DoNotShowPrompt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctImage.h"

using platform::tw;

namespace {

constexpr qint32 kMessageColour = platform::Colors::rgb(59, 89, 153);

platform::ctImage *icon(QWidget *parent, const QString &objectName, QStyle::StandardPixmap picture)
{
    auto *image = new platform::ctImage(parent);
    image->setObjectName(objectName);
    image->setStretch(true);
    image->setGeometry(tw(195), tw(150), tw(480), tw(480));
    image->setPicture(parent->style()->standardIcon(picture).pixmap(tw(480)));
    return image;
}

} // namespace

DoNotShowPrompt::DoNotShowPrompt(const Design &design)
{
    setObjectName(QString::fromLatin1(design.objectName));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    DialogChrome::TitleBarStyle barStyle;
    barStyle.captionName = QStringLiteral("lblFormTitle");
    barStyle.closeLeftTwips = 5505;
    barStyle.closeBorder = 1;
    const DialogChrome::TitleBar bar
        = DialogChrome::buildTitleBar(this, kWidth, 390, QString::fromLatin1(design.title), barStyle);
    fraTitleBar = bar.frame;
    lblFormTitle = bar.caption;
    btnClose = bar.close;
    // The failure is kept rather than acted on, because a constructor cannot refuse to open the
    // window; exec() does that later.
    if (bar.error)
        m_loadError = bar.error;
    else
        btnClose.onClick(this, [this] { btnClose_Click(); });

    fraControls = DialogChrome::band(this, QStringLiteral("fraControls"), 0, 390, kWidth, 1665, 0xFFFFFF);
    imgInformation = icon(fraControls, QStringLiteral("imgInformation"), QStyle::SP_MessageBoxInformation);
    imgQuestion = icon(fraControls, QStringLiteral("imgQuestion"), QStyle::SP_MessageBoxQuestion);
    imgQuestion->hide();

    lblmsg1 = DialogChrome::wrappedLabel(fraControls, QStringLiteral("lblmsg1"),
        QString::fromLatin1(design.message), platform::Fonts::calibri(9), kMessageColour, 825, 135, 5010);
    // Replaces the height that followed the text with a fixed one, so a long message cannot reach
    // the check box: 135 + 1140 ends at 1275, and the box starts at 1350.
    lblmsg1->setFixedSize(tw(5010), tw(1140));

    chkDoNotShowMeAgain = new platform::ctCheck(fraControls);
    chkDoNotShowMeAgain->setObjectName(QStringLiteral("chkDoNotShowMeAgain"));
    chkDoNotShowMeAgain->setCaption(QStringLiteral("Don't show this message again"));
    chkDoNotShowMeAgain->setFont(platform::Fonts::calibri(9));
    chkDoNotShowMeAgain->setForeColor(kMessageColour);
    chkDoNotShowMeAgain->setGeometry(tw(210), tw(1350), tw(design.checkWidth), tw(270));

    // The bands meet without a gap: 390 + 1665 = 2055, and 2055 + 675 = 2730, which is kHeight.
    fraButtons
        = DialogChrome::band(this, QStringLiteral("fraButtons"), 0, 2055, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    DialogChrome::centreOnScreen(this);
}

platform::ZephButton DoNotShowPrompt::placeAnswerButton(
    const QString &objectName, const QString &caption, int leftTwips)
{
    return DialogChrome::placeZephButton(
        fraButtons, objectName, DialogChrome::noticeButtonBag(caption), leftTwips, 165, 1035, 315, m_loadError);
}

// The prompt is gone when this returns, on either path, so it must be created with new and not be
// touched afterwards.
int DoNotShowPrompt::exec()
{
    if (m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        // Unloaded as a shown prompt would be.
        delete this;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Nothing is passed on to QDialog, so Escape does not reject the prompt and Enter does not press a
// default button.
void DoNotShowPrompt::keyPressEvent(QKeyEvent *event)
{
    // The prompts are answered with the mouse.
    event->accept();
}

void DoNotShowPrompt::closeEvent(QCloseEvent *event)
{
    // A close() made by the program is not spontaneous and goes straight through to QDialog.
    if (event->spontaneous()) {
        // Closed by the window system: the same as the title bar's close button.
        event->ignore();
        btnClose_Click();
        return;
    }
    QDialog::closeEvent(event);
}
