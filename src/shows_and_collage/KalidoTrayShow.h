#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;

// The tray icon's " Use Local Photos": a slideshow ("gallery") of any chosen
// files, made by the hidden host window (frmLoad's GetLocalPhotos and
// LaunchLocalKalido). The host window's collage part hands its
// GetLocalPhotos here.
namespace KalidoTrayShow {

inline const QString LargeListQuestion = QStringLiteral(
    "You have selected an Album with a very large number of Photos. The activity may take a substantial "
    "amount of time and resources.");
inline const QString OwnerName = QStringLiteral("frmLoad");

// Asks with the given dialog, shuffles the answer and makes the show.
void GetLocalPhotos(QFileDialog &comDlg);
// Writes the show of the (shuffled) list and starts the player.
void LaunchLocalKalido(const QStringList &photos);

} // namespace KalidoTrayShow
