#pragma once

// The fatal-error log: one record per error appended to the day's file under
// the data root's log folder, then the fatal-error dialog, whose closing ends
// the program.

#include <optional>

#include <QDateTime>
#include <QString>

// The operating system's version as the record's header reports it.
struct OsVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
};

// What the record's header says about the program and the machine.
struct ErrorLogFacts {
    int majorVersion = 0;
    int minorVersion = 0;
    std::optional<OsVersion> osVersion; // absent when the system does not tell
    int processorType = 0; // 386, 486, 586, 4000, 21064, 8664, ...
    double totalPhysicalMemory = 0; // bytes
    double availablePhysicalMemory = 0; // bytes
};

// The logger's outside world: the clock, the machine, and the two windows it
// may show. The default reads the real ones; tests replace single members.
class ErrorLogHost {
public:
    virtual ~ErrorLogHost() = default;
    virtual QDateTime currentDateTime() const;
    virtual ErrorLogFacts systemFacts() const;
    // Shows frmError with the record modally; closing it ends the program.
    virtual void showFatalErrorDialog(const QString &record);
    // The plain message box shown when the log itself cannot be written.
    virtual void showLogFailure(const QString &message);
};

// Installs a host (nullptr restores the default) and returns the previous one
// (nullptr when it was the default).
ErrorLogHost *setErrorLogHost(ErrorLogHost *host);

// Records the error and shows the fatal-error dialog. Returns only when the log
// could not be written (after its own message box) or the dialog could not be shown.
void LogFatalError(const QString &area, const QString &module, const QString &procedure, qint32 number,
    const QString &description, const QString &source);

// "Ravo-<d>-<m>-<yyyy>.err": day and month without a leading zero.
QString ErrorLogFileName(const QDate &date);
// The record's header, from its first line to the empty line after the memory lines.
QString BuildErrorHeader(const QString &logPath);
QString BuildErrorHeader(const QString &logPath, const QDateTime &now, const ErrorLogFacts &facts);
// A byte count in three significant figures with its unit ("999 bytes", "0.98 KB").
QString FormatByteSize(double bytes);
// The processor name for the type number the system reports; "(unknown)" for others.
QString ProcessorName(int processorType);
