// The Tools and Sort menus, the zoom, the progress frame and the count label.
#include "album_browser/ctlFriendAlbum.h"

#include <QInputDialog>
#include <QLabel>
#include <QTimer>
#include <QWebEngineView>

#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/WindowHelpers.h"
#include "foundation/modMessages.h"
#include "platform/BrowserHost.h"
#include "platform/Twips.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"

namespace {

// Runs the toolbar menus, the zoom, the progress frame's buttons and the count label. A click
// handler refills its menu just before popping it up, so the items match the current zoom or sort
// order, and the item handler then acts on the choice. Cancel and Close on the progress frame both
// go through stopProgressActivity, while the running work learns of a cancel from
// blnCancelActivity. The count label's text and its visibility come from different places: the
// caption passed in, and m_countTag.
constexpr qint16 CustomText = 999;

} // namespace

void ctlFriendAlbum::SetZoom()
{
    if (vwrSocialMessages)
        vwrSocialMessages->setZoom(lngZoomPercent);
}

void ctlFriendAlbum::FillToolsMenu()
{
    ApplyDropMenuStyle(*ctOptionsDropMenu);
    // One zoom entry is offered at a time: at 100 it is Zoom In, which leads to 200, and from
    // there Zoom Out leads back to 100.
    if (lngZoomPercent > 100)
        ctOptionsDropMenu->AddItem(QStringLiteral(" Zoom Out"), 9);
    else
        ctOptionsDropMenu->AddItem(QStringLiteral(" Zoom In"), 2);
    ctOptionsDropMenu->AddItem(QStringLiteral(" Find..."), 5);
}

void ctlFriendAlbum::cmdOptionsMenu_Click()
{
    // While a web slide show is open the menu is replaced by a message.
    if (IsWebSlideShowOpen()) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(CustomText, 64, title, AlbumOpen);
        return;
    }
    const QRect at = cmdOptionsMenu.windowRect();
    FillToolsMenu();
    // QRect::right() and bottom() give the last pixel inside, so 1 is added: a button at x 10 and
    // 20 wide has right() 29, and the menu opens at 30.
    ctOptionsDropMenu->PopupMenuAt(at.right() + 1, at.bottom() + 1);
}

void ctlFriendAlbum::ctOptionsDropMenu_ItemClick(int item)
{
    // Choices are matched by text, not number, and the items carry a leading space, hence the
    // trim. Rewording an item in FillToolsMenu means changing it here as well.
    const QString text = ctOptionsDropMenu->ItemText(item).trimmed();
    if (text == QLatin1String("Zoom In")) {
        // Steps of 100, and a value of 400 or more wraps round to 100.
        lngZoomPercent = lngZoomPercent >= 400 ? 100 : lngZoomPercent + 100;
        SetZoom();
    } else if (text == QLatin1String("Zoom Out")) {
        lngZoomPercent = lngZoomPercent <= 100 ? 100 : lngZoomPercent - 100;
        SetZoom();
    } else if (text == QLatin1String("Find...")) {
        bool ok = false;
        const QString wanted = QInputDialog::getText(
            this, strAppTitle, QStringLiteral("Find what:"), QLineEdit::Normal, QString(), &ok);
        if (ok && !wanted.isEmpty() && vwrSocialMessages)
            vwrSocialMessages->view()->findText(wanted);
    }
}

void ctlFriendAlbum::FillSortMenu()
{
    ApplyDropMenuStyle(*ctDropMenu2);
    ctDropMenu2->AddItem(QStringLiteral(" Sort by Title"));
    ctDropMenu2->AddItem(QStringLiteral(" Sort by Last Updated"));
    // Item numbers double as sort orders, 1 for title and 2 for last updated, so exactly the
    // current one is ticked and ctDropMenu2_ItemClick can pass its item straight on.
    for (int item = 1; item <= 2; ++item)
        ctDropMenu2->setItemChecked(item, item == byteSortOrder);
}

void ctlFriendAlbum::btnSort_Click()
{
    FillSortMenu();
    const QRect at = btnSort.windowRect();
    ctDropMenu2->PopupMenuAt(at.left(), at.bottom() + 1);
}

void ctlFriendAlbum::ctDropMenu2_ItemClick(int item)
{
    chooseSortOrder(item, strOwnerFilter);
}

void ctlFriendAlbum::CheckProgressCaption()
{
    // The caption text itself is the signal: the timer starts for exactly "Downloading..." and for
    // no other wording.
    if (lblPbrCaption->text() != QLatin1String("Downloading..."))
        return;
    Timer1->start();
    lblUpdateCaption->setText(QStringLiteral("Progress"));
}

void ctlFriendAlbum::DisableTimer()
{
    Timer1->stop();
}

void ctlFriendAlbum::Timer1_Timer()
{
    lblUpdateCaption->setText(QStringLiteral("Progress"));
}

void ctlFriendAlbum::btnProgressCancel_Click()
{
    QString title = strAppTitle;
    if (FoundationWindows::instance().funcMessageDisplay(
            CustomText, 4 + 32, title, QStringLiteral("Are you sure?"))
        != IDYES)
        return;
    m_progressHold.release();
    // Stays set until the work picks it up; takeCancelRequest and the cancelled check in
    // renderAnswer both clear it as they read it.
    blnCancelActivity = true;
    stopProgressActivity();
}

void ctlFriendAlbum::btnProgressClose_Click()
{
    // Unlike Cancel, this asks nothing and leaves blnCancelActivity alone.
    stopProgressActivity();
    m_progressHold.release();
}

void ctlFriendAlbum::stopProgressActivity()
{
    // The user stopped it: the update ends quietly, not as a failure.
    if (m_albumUpdateRunning)
        endAlbumUpdate(false);
    if (m_oFacebook)
        m_oFacebook->blnPBCancel(true);
    fraProgressBar->hide();
}

void ctlFriendAlbum::setAlbumCountCaption(const QString &caption)
{
    lblAlbumCount->setText(caption);
    // The label must have its new width before it is moved, as its left edge is worked out from
    // it: with the line at 500, a gap of 11 and a width of 120, x is 369.
    lblAlbumCount->adjustSize();
    // Right-aligned against its line, 165 twips from it.
    lblAlbumCount->move(lnCount->x() - platform::tw(165) - lblAlbumCount->width(), lblAlbumCount->y());
    lblAlbumCount_Change();
}

void ctlFriendAlbum::lblAlbumCount_Change()
{
    // Decided by the number at the start of m_countTag, not by the caption, so a tag of "0" hides
    // the label, the line and lblShowNext together.
    const bool show = AlbumPage::leadingNumber(m_countTag) != 0;
    lblAlbumCount->setVisible(show);
    lnCount->setVisible(show);
    lblShowNext->setVisible(show);
}
