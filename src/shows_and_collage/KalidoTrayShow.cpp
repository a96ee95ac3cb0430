/*
 * Makes a slideshow of local files and starts its player. The chosen files are shuffled, the
 * large-list question and the optional settings dialog may end the run, and only then is the whole
 * show text built in memory. After that a dated folder on the desktop receives the player, the
 * media and the text. blnProcessOn is raised for the first part and must be lowered on every way
 * out of it.
 */
#include "shows_and_collage/KalidoTrayShow.h"

#include <QCoreApplication>
#include <QDir>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/TimeStamp.h"
#include "foundation/modMain.h"
#include "foundation/modMessages.h"
#include "shell/ProgramRandom.h"
#include "shows_and_collage/KalidoFiles.h"
#include "platform/ShowPlayer.h"
#include "shows_and_collage/KalidoShow.h"
#include "shows_and_collage/frmKalidoSetting.h"

namespace KalidoTrayShow {

void GetLocalPhotos(QFileDialog &comDlg)
{
    QStringList photos
        = KalidoFiles::splitAnswer(KalidoFiles::dialogAnswer(comDlg, QStringLiteral("Select Photos for Dance"), true));
    // A cancelled dialog or an empty choice ends here, before blnProcessOn is raised.
    if (photos.isEmpty())
        return;
    ProgramRandom::ArrayShuffle(photos);
    LaunchLocalKalido(photos);
}

void LaunchLocalKalido(const QStringList &photos)
{
    blnProcessOn = true;
    // The question starts above 251 photos: 251 go straight on, 252 ask first.
    if (photos.size() > 251) {
        QString title = strAppTitle;
        if (FoundationWindows::instance().funcMessageDisplay(999, 4 + 32, title,
                LargeListQuestion + QStringLiteral("\n\nContinue?"))
            != IDYES) {
            blnProcessOn = false;
            return;
        }
    }

    KalidoOptions options = KalidoOptions::fromOptionCache();
    if (OptionCache.blnCustomizeKalido) {
        frmKalidoSetting::ParentObject([](bool value) { frmKalidoSetting::Cancel(value); });
        // Cleared before the dialog loads, so a cancel left from an earlier run cannot end this
        // one.
        frmKalidoSetting::Cancel(false);
        frmKalidoSetting::Load(options, true);
        if (frmKalidoSetting::Cancel()) {
            blnProcessOn = false;
            return;
        }
    }

    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    SetModalDialogOpen(true);
    const bool installedPlayer = PathExists(strResourcePath + QStringLiteral("gallery.exe"), PATH_FILE);
    QString text = KalidoShow::head(options, installedPlayer) + KalidoShow::offlineCreator()
        + KalidoShow::offlineAlbum(int(photos.size()));
    // The list index counts from 0 and the show's photo numbers from 1, so photos.at(0) becomes
    // photo 1. Events run after each photo to keep the windows responsive during a long list.
    for (qsizetype i = 0; i < photos.size(); ++i) {
        text += KalidoShow::photo(int(i + 1), photos.at(i), QString(), options.includeCaption);
        QCoreApplication::processEvents();
    }
    SetModalDialogOpen(false);
    text += KalidoShow::tail();
    blnProcessOn = false;
    FoundationWindows::instance().closeBusyWindow();

    // The process flag and the busy window are already released, so this exit and the one after
    // mkpath need no clean-up.
    if (KalidoFiles::ravoFolder().isEmpty())
        return;
    const QString folder = KalidoShow::outputFolder(GetSpecialFolderPath(CSIDL_DESKTOP), QString(), TimeStamp());
    const QString playerFile = folder + QStringLiteral("gallery.exe");
    bool filesOk = true;
    // A player already in the folder means its files are not copied again; the show text is
    // written in either case.
    if (!PathExists(playerFile, PATH_FILE)) {
        if (!QDir().mkpath(folder))
            return;
        const QString background = KalidoShow::backgroundValue(options.background);
        // A failed copy does not stop the others; it is remembered in filesOk and reported once at
        // the end.
        auto copy = [&](const QString &source) {
            if (!CopyFile(source, folder + JustFileName(source)))
                filesOk = false;
        };
        copy(strResourcePath + QStringLiteral("gallery.exe"));
        if (!options.music.isEmpty())
            copy(options.music);
        if (KalidoShow::backgroundIsPicture(background))
            copy(background);
    }
    if (!KalidoFiles::WriteUnicodeTextFile(OwnerName, folder + QStringLiteral("gallery.xml"), text))
        filesOk = false;
    // A package with a missing file, or a player that cannot be started,
    // ends in the completion notice rather than in silence.
    if (!filesOk || !platform::ShowPlayer::start(playerFile))
        FoundationWindows::instance().showCompletionNotice(1);
}

} // namespace KalidoTrayShow
