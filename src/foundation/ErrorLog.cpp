/*
 * Turns a fatal error into a text record, appends it to the day's log file and shows it to the
 * user. LogFatalError drives the work: it builds the record, writes it, makes the log folder and
 * tries once more when the path is missing, and ends in one dialog, showing either the record or
 * why it could not be written. The clock, the system facts and both dialogs come from the current
 * host, so setErrorLogHost redirects them together. Nothing is written until strDataPath is set.
 */
#include "foundation/ErrorLog.h"

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QSysInfo>
#include <QVersionNumber>

#include "foundation/AppState.h"
#include "foundation/ModalDialog.h"
#include "foundation/frmError.h"
#include "platform/DefaultInstance.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRule = QString(50, QLatin1Char('-'));

// Built on first use, so a log call made during static initialisation still finds a host.
ErrorLogHost &defaultHost()
{
    static ErrorLogHost host;
    return host;
}

ErrorLogHost *g_host = nullptr;

ErrorLogHost &host()
{
    return g_host ? *g_host : defaultHost();
}

// A failed step, in the numbers and words the record and the message box use.
struct LogError {
    int number = 0;
    QString description;
};

// Maps errno to the number and text shown to the user. 76 also steers LogFatalError, which answers
// it by creating the log folder, so the codes mapped to it must keep meaning a missing path. The
// writing flag only changes the fallback: 57 for a failed write or close, 75 for a failed open or
// mkdir.
LogError errorFromErrno(int code, bool writing)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return {76, QStringLiteral("Path not found")};
    case EACCES:
    case EPERM:
    case EROFS:
        return {70, QStringLiteral("Permission denied")};
    case ENOSPC:
    case EDQUOT:
        return {61, QStringLiteral("Disk full")};
    default:
        if (writing)
            return {57, QStringLiteral("Device I/O error")};
        return {75, QStringLiteral("Path/File access error")};
    }
}

// Appends the bytes to the file, creating it when missing.
std::optional<LogError> appendToFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    do {
        // O_APPEND puts each write at the current end of the file, even when another process is
        // logging too. A new file is readable and writable by its owner only.
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errorFromErrno(errno, false);
    qsizetype written = 0;
    // write() may take only part of the bytes, so the loop goes on from where it stopped.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // errno is read before close(), which could overwrite it. A write of 0 bytes sets no
            // errno and is reported as EIO, so the loop cannot spin forever.
            const int code = n < 0 ? errno : EIO;
            ::close(fd);
            return errorFromErrno(code, true);
        }
        written += n;
    }
    // An interrupted close is not counted as a failure, since the bytes were already handed over.
    if (::close(fd) != 0 && errno != EINTR)
        return errorFromErrno(errno, true);
    return std::nullopt;
}

// Makes only the last folder level. If the data folder itself is missing, mkdir fails with ENOENT
// and the result is 76 again. The name is joined without a separator, so strDataPath has to end in
// one.
std::optional<LogError> createLogFolder()
{
    const QByteArray native = QFile::encodeName(strDataPath + QStringLiteral("log"));
    if (::mkdir(native.constData(), 0700) != 0)
        return errorFromErrno(errno, false);
    return std::nullopt;
}

// The locale's long time without the time-zone name Qt adds to it.
QString longTimeFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // Only an unquoted t is the zone mark; a t inside quoted literal text stays. "HH:mm:ss t"
        // becomes "HH:mm:ss", with simplified() dropping the space left behind.
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.simplified();
}

QString longDateTime(const QDateTime &now)
{
    const QLocale locale;
    return locale.toString(now.date(), QLocale::LongFormat) + QStringLiteral(", ")
        + locale.toString(now.time(), longTimeFormat(locale));
}

// Short date and long time, with the year in four digits.
QString generalDateTime(const QDateTime &now)
{
    const QLocale locale;
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // The check comes first because replacing inside "yyyy" would double it to eight letters.
    // "dd/MM/yy" becomes "dd/MM/yyyy".
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(now.date(), dateFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), longTimeFormat(locale));
}

// Only the leading numbers count: "6.8.0-45-generic" gives 6, 8 and 0. A text with no leading
// number gives nothing, and the header then leaves out its version lines.
std::optional<OsVersion> kernelVersion()
{
    const QVersionNumber version = QVersionNumber::fromString(QSysInfo::kernelVersion());
    if (version.isNull())
        return std::nullopt;
    return OsVersion {version.majorVersion(), version.minorVersion(), version.microVersion()};
}

// The type numbers the Windows system reports for these processors.
int processorTypeNumber()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("i386"))
        return 586;
    if (arch == QLatin1String("x86_64"))
        return 8664;
    if (arch == QLatin1String("ia64"))
        return 2200;
    // ProcessorName has no case for 0, so the record shows "(unknown)".
    return 0;
}

// Fills both values in bytes. The fallback below tests what the variables hold, so the caller must
// pass them in as 0 for a missing entry to be noticed.
void readMemory(double *total, double *available)
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = meminfo.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() < 2)
                continue;
            // The file counts in units of 1024 bytes: "MemTotal: 16384 kB" gives 16777216.
            const double bytes = parts.at(1).toDouble() * 1024.0;
            if (parts.at(0) == "MemTotal:")
                *total = bytes;
            else if (parts.at(0) == "MemAvailable:")
                *available = bytes;
        }
    }
    const double page = double(::sysconf(_SC_PAGESIZE));
    if (*total <= 0)
        *total = double(::sysconf(_SC_PHYS_PAGES)) * page;
    if (*available <= 0)
        *available = double(::sysconf(_SC_AVPHYS_PAGES)) * page;
}

QString buildRecord(const QString &logPath, const QString &area, const QString &module,
    const QString &procedure, qint32 number, const QString &description, const QString &source)
{
    // The time is taken once, so the header and the Time line of one record agree.
    const QDateTime now = host().currentDateTime();
    QString record = BuildErrorHeader(logPath, now, host().systemFacts());
    record += QStringLiteral("Option: ") + area + kCrLf;
    record += QStringLiteral("Module: ") + module + kCrLf;
    record += QStringLiteral("Procedure: ") + procedure + kCrLf;
    record += QStringLiteral("Time: ") + generalDateTime(now) + kCrLf;
    record += QStringLiteral("Error No: ") + QString::number(number) + kCrLf;
    record += QStringLiteral("Description: ") + description + kCrLf;
    record += QStringLiteral("Source: ") + source + kCrLf;
    return record;
}

// The file's quoted-text form: the record between double quotes, then CR LF.
// Quotes inside the record stay as they are.
QByteArray quoted(const QString &record)
{
    return (QLatin1Char('"') + record + QLatin1Char('"') + kCrLf).toUtf8();
}

} // namespace

QDateTime ErrorLogHost::currentDateTime() const
{
    return QDateTime::currentDateTime();
}

ErrorLogFacts ErrorLogHost::systemFacts() const
{
    ErrorLogFacts facts;
    QVersionNumber program = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    // A missing or unreadable application version is recorded as 1.0.
    if (program.isNull())
        program = QVersionNumber(1, 0);
    facts.majorVersion = program.majorVersion();
    facts.minorVersion = program.minorVersion();
    // Waiting events run here and again below, so other handlers of the program can run while a
    // record is being built.
    QCoreApplication::processEvents();
    facts.osVersion = kernelVersion();
    facts.processorType = processorTypeNumber();
    QCoreApplication::processEvents();
    readMemory(&facts.totalPhysicalMemory, &facts.availablePhysicalMemory);
    return facts;
}

void ErrorLogHost::showFatalErrorDialog(const QString &record)
{
    frmError &dialog = platform::DefaultInstance<frmError>::get();
    dialog.setErrMsg(record);
    ShowFormModal(dialog);
}

void ErrorLogHost::showLogFailure(const QString &message)
{
    QMessageBox box(QMessageBox::NoIcon, strAppTitle, message, QMessageBox::Ok);
    // The message carries error text from elsewhere, which must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Passing null brings back the built-in host. Only the pointer is kept, so the caller still owns
// the host, must keep it alive while it is set, and can put the returned one back afterwards.
ErrorLogHost *setErrorLogHost(ErrorLogHost *newHost)
{
    ErrorLogHost *previous = g_host;
    g_host = newHost;
    return previous;
}

// One file per day, with day and month unpadded: 5 March 2024 gives "Ravo-5-3-2024.err".
QString ErrorLogFileName(const QDate &date)
{
    return QStringLiteral("Ravo-%1-%2-%3.err")
        .arg(date.day())
        .arg(date.month())
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString ProcessorName(int processorType)
{
    switch (processorType) {
    case 386:
        return QStringLiteral("Intel 386");
    case 486:
        return QStringLiteral("Intel 486");
    case 586:
        return QStringLiteral("Intel Pentium");
    case 4000:
        return QStringLiteral("MIPS R4000");
    case 21064:
        return QStringLiteral("DEC Alpha 21064");
    default:
        return QStringLiteral("(unknown)");
    }
}

// Shows about three significant digits: 1536 gives "1.50 KB", 16777216 gives "16.0 MB".
QString FormatByteSize(double bytes)
{
    if (bytes <= 999)
        return QString::number(std::nearbyint(bytes), 'f', 0) + QStringLiteral(" bytes");
    static const char *const units[] = {" KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    int k = 1;
    double scale = 1024.0;
    // Moves up a unit once the value would pass 999, so 1000 bytes already reads "0.98 KB".
    // Stopping at k = 8 keeps units[k - 1] on the last entry, " YB".
    while (k <= 7 && bytes > 999.0 * scale) {
        ++k;
        scale *= 1024.0;
    }
    const double quotient = bytes / scale;
    QString text;
    if (quotient >= 100)
        text = QString::number(std::nearbyint(quotient), 'f', 0);
    else if (quotient >= 10)
        text = QString::number(quotient, 'f', 1);
    else
        text = QString::number(quotient, 'f', 2);
    // QString::number writes a dot whatever the locale, so the locale's own decimal sign is put in
    // here.
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text + QLatin1String(units[k - 1]);
}

QString BuildErrorHeader(const QString &logPath, const QDateTime &now, const ErrorLogFacts &facts)
{
    QString header;
    header += QString(17, QLatin1Char('-')) + QStringLiteral("Error Occured") + QString(16, QLatin1Char('-'))
        + kCrLf;
    header += longDateTime(now) + kCrLf;
    header += kRule + kCrLf;
    header += QStringLiteral("User Name: GUEST") + kCrLf;
    header += QStringLiteral("Product: Ravo %1.%2").arg(facts.majorVersion).arg(facts.minorVersion) + kCrLf;
    header += QStringLiteral("Destination File: ") + logPath + kCrLf;
    header += kRule + kCrLf;
    if (facts.osVersion) {
        header += QStringLiteral("Major Version: ") + QString::number(facts.osVersion->major) + kCrLf;
        header += QStringLiteral("Minor Version: ") + QString::number(facts.osVersion->minor) + kCrLf;
        header += QStringLiteral("Build: ") + QString::number(facts.osVersion->build) + kCrLf;
    }
    header += QStringLiteral("CPU: ") + ProcessorName(facts.processorType) + kCrLf;
    header += kCrLf;
    header += QStringLiteral("Total RAM: ") + FormatByteSize(facts.totalPhysicalMemory) + kCrLf;
    header += QStringLiteral("Available RAM: ") + FormatByteSize(facts.availablePhysicalMemory) + kCrLf;
    header += kCrLf;
    return header;
}

QString BuildErrorHeader(const QString &logPath)
{
    return BuildErrorHeader(logPath, host().currentDateTime(), host().systemFacts());
}

void LogFatalError(const QString &area, const QString &module, const QString &procedure, qint32 number,
    const QString &description, const QString &source)
{
    // The date is read here and the record's time later, so an error logged at midnight may carry
    // the next day's time in the earlier day's file.
    const QString logPath
        = strDataPath + QStringLiteral("log/") + ErrorLogFileName(host().currentDateTime().date());
    QString record;
    std::optional<LogError> failure;
    if (strDataPath.isEmpty()) {
        // No data root yet: never scatter a log folder into the working folder.
        failure = LogError {76, QStringLiteral("Path not found")};
    } else {
        record = buildRecord(logPath, area, module, procedure, number, description, source);
        failure = appendToFile(logPath, quoted(record));
        // The folder is created only when the write finds it missing, and the write is retried
        // once. If creating it fails, that failure replaces the first one and is the one reported.
        if (failure && failure->number == 76) {
            failure = createLogFolder();
            if (!failure) {
                // Built afresh, so the time and memory figures are those of the attempt that is
                // written.
                record = buildRecord(logPath, area, module, procedure, number, description, source);
                failure = appendToFile(logPath, quoted(record));
            }
        }
    }
    if (failure) {
        // The error to be logged would otherwise be lost with the log: the
        // box names it below the log's own failure.
        host().showLogFailure(QString::number(failure->number) + QStringLiteral("  ") + failure->description
            + QStringLiteral("\n\nThe error that could not be written to the log:\n") + QStringLiteral("Option: ")
            + area + QStringLiteral("\nModule: ") + module + QStringLiteral("\nProcedure: ") + procedure
            + QStringLiteral("\nError No: ") + QString::number(number) + QStringLiteral("\nDescription: ")
            + description + QStringLiteral("\nSource: ") + source);
        return;
    }
    // The dialog gets the record without the quotes that surround it in the file.
    host().showFatalErrorDialog(record);
}
