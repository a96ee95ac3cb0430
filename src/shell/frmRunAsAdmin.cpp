/*
 * Shows a picture notice with one Close button, and ends the program however the user leaves it.
 * The constructor paints nothing itself: it loads the picture for paintEvent and records a failed
 * button in m_loadError, which exec tests before it shows anything. The button, the window's close
 * event and QDialog's own closing through done each lead to EndProgram.
 */
#include "shell/frmRunAsAdmin.h"

#include <QCloseEvent>
#include <QPainter>

#include "foundation/WindowHelpers.h"
#include "platform/DefaultInstance.h"
#include "platform/EndProgram.h"
#include "platform/controls/ctFrame.h"
#include "shell/ShellPictures.h"

frmRunAsAdmin::frmRunAsAdmin()
{
    setObjectName(QStringLiteral("frmRunAsAdmin"));
    DialogChrome::shapeWindow(this, kWidth, kHeight);
    m_picture = QPixmap::fromImage(ShellPictures::runAsAdminPicture());

    fraButtons = DialogChrome::band(
        this, QStringLiteral("fraButtons"), 0, kHeight - 675, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    platform::PropertyBag bag = DialogChrome::noticeButtonBag(QStringLiteral("Close"));
    bag.write(QStringLiteral("FillType"), 2);
    // The left edge is 11985 - 1035 - 195 = 10755 twips, which leaves 195 twips to the right of
    // the button.
    const platform::CreatedControl made = DialogChrome::placeButton(
        fraButtons, QStringLiteral("btnNo"), bag, kWidth - 1035 - 195, 180, 1035, 315);
    if (made) {
        btnNo = platform::ZephButton(made.control);
        btnNo.onClick(this, [this] { btnNo_Click(); });
    } else {
        m_loadError = made.error;
    }
    CenterForm(this);
}

frmRunAsAdmin &frmRunAsAdmin::instance()
{
    return platform::DefaultInstance<frmRunAsAdmin>::get();
}

bool frmRunAsAdmin::isLoaded()
{
    return platform::DefaultInstance<frmRunAsAdmin>::isLoaded();
}

int frmRunAsAdmin::exec()
{
    // The start-up has no error path yet: a notice that cannot be shown ends
    // the program as its button would.
    if (m_loadError)
        platform::EndProgram(0);
    return QDialog::exec();
}

void frmRunAsAdmin::done(int)
{
    // QDialog sends accept and reject through done, so Esc ends up here too.
    platform::EndProgram(0);
}

void frmRunAsAdmin::btnNo_Click()
{
    platform::EndProgram(0);
}

void frmRunAsAdmin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void frmRunAsAdmin::closeEvent(QCloseEvent *event)
{
    event->accept();
    platform::EndProgram(0);
}
