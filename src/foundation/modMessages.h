#pragma once

#include <QString>
#include <QtGlobal>

// The program's standard message boxes, by catalogue number.
//
// buttons is the message-box style value (buttons plus icon plus default
// button): 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No,
// 5 Retry/Cancel; 16 critical, 32 question, 48 warning, 64 information icon;
// 256 and 512 make the second or third button the default. An empty title
// becomes "Ravo", also in the caller's variable. text is the message of
// number 999 only; a number outside the catalogue shows an empty message.
// Number 1000 shows the "Done!" notice instead of a box and returns 0 when it
// has closed itself. The result is the pressed button's answer code.
qint16 funcMessageDisplay(qint16 msgNo, qint16 buttons, QString &title, const QString &text = QString());

// Answer codes.
enum MessageAnswer : qint16 {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// The catalogue's text of a number (empty for 999, 1000 and unknown numbers).
QString messageCatalogueText(qint16 msgNo);
