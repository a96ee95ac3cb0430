/*
 * Shows the photo picker, turns its answer into paths and writes the text files a show needs.
 * dialogAnswer packs a multi-file choice into one NUL-separated string and splitAnswer takes it
 * apart again, so the two must agree on that layout. A runner kept in a function-local static can
 * stand in for the dialog. The remaining functions write into the Resources folder or make the
 * Desktop folder that show folders go under.
 */
#include "shows_and_collage/KalidoFiles.h"

#include <QDir>
#include <QFileDialog>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/UnicodeTextFile.h"
#include "platform/TextFile.h"

namespace KalidoFiles {
namespace {
DialogRunner &runner()
{
    static DialogRunner instance;
    return instance;
}
} // namespace

QString dialogAnswer(QFileDialog &dialog, const QString &title, bool refuseReadOnly)
{
    Q_UNUSED(refuseReadOnly);
    SetModalDialogOpen(true);
    QString answer;
    if (runner()) {
        answer = runner()(dialog, title);
    } else {
        dialog.setWindowTitle(title);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilter(QStringLiteral("Image Files (*.jpg *.jpeg *.gif *.png)"));
        dialog.setDirectory(GetSpecialFolderPath(CSIDL_DESKTOP));
        dialog.selectFile(QString());
        if (dialog.exec() == QDialog::Accepted) {
            const QStringList files = dialog.selectedFiles();
            if (files.size() == 1) {
                answer = files.first();
            } else if (!files.isEmpty()) {
                answer = QFileInfo(files.first()).absolutePath();
                // The list starts at the first file again because the folder went in front: a.jpg
                // and b.png in C:/Pics give C:/Pics, a.jpg, b.png.
                for (const QString &file : files)
                    answer += QChar(0) + QFileInfo(file).fileName();
            }
        }
    }
    SetModalDialogOpen(false);
    return answer;
}

void setDialogRunner(DialogRunner value)
{
    runner() = std::move(value);
}

QStringList splitAnswer(const QString &answer)
{
    if (answer.isEmpty())
        return {};
    const QStringList parts = answer.split(QChar(0));
    if (parts.size() == 1)
        return parts;
    QString folder = parts.first();
    // A drive root such as C:/ already ends in a slash and must not get a second one.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    QStringList paths;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (!parts.at(i).isEmpty())
            paths << folder + parts.at(i);
    }
    return paths;
}

bool WriteUnicodeTextFile(const QString &owner, const QString &path, const QString &text)
{
    constexpr qint16 InformationIcon = 64;
    return ::WriteUnicodeTextFile(owner, path, text, InformationIcon);
}

bool writeIndexPage(const QString &stem)
{
    // Starts from the raw page each time, so the marker is still there for the next show's stem.
    QString page = platform::TextFile::read(strResourcePath + QStringLiteral("IndexRaw.html")).value_or(QString());
    page.replace(QStringLiteral("##upload##"), stem);
    return platform::TextFile::write(strResourcePath + QStringLiteral("index.html"), page);
}

QString ravoFolder()
{
    const QString desktop = GetSpecialFolderPath(CSIDL_DESKTOP);
    if (desktop.isEmpty())
        return {};
    const QString folder = desktop + QStringLiteral("/Ravo Lumora");
    // mkpath also succeeds when the folder already exists, so repeated calls are fine.
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

} // namespace KalidoFiles
