/*
 * Writes a text through the platform layer; only when that fails does it build a message naming
 * the owner, show it and return false.
 */
#include "foundation/UnicodeTextFile.h"

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "platform/TextFile.h"

bool WriteUnicodeTextFile(const QString &owner, const QString &path, const QString &text, qint16 icon)
{
    if (platform::TextFile::write(path, text, platform::TextFile::Encoding::Utf16Le))
        return true;
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(999, icon, title,
        QStringLiteral("Cannot write file in %1 - WriteUnicodeTextFile.").arg(owner));
    return false;
}
