#pragma once

#include <QString>

#include "platform/RecordSet.h"

// The accessor of the one options row in tblOption. It keeps no state: create
// one, use it, drop it. Every failure goes to the fatal-error log; a member
// returns only when the log itself could not be written, and then returns
// empty text, changes nothing, or hands back a record set that is not open.
class clsToolsOptions {
public:
    // The whole row, read by column name.
    platform::RecordSet rsToolsOptionsDetails();
    QString GetFBSignoutID();
    void subUpdateFBSignoutID(const QString &id);
    QString funcGetOrvantoEmail();
    // Stores the address with its leading and trailing spaces removed.
    void subUpdateOrvantoEmail(const QString &email);
};
