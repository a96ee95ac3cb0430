/*
 * Sets the desktop picture by blocking calls on the session bus. A path goes to the installed
 * setter if there is one, otherwise it is made absolute and checked, and the desktop names in the
 * environment choose the route: Plasma script, Xfce properties, a dconf write or the portal. Each
 * route first checks that its service is registered and reports false if not, which is what lets
 * KDE, Xfce and the GNOME group fall through to the portal.
 */
#include "platform/Wallpaper.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QVariantMap>

namespace platform::Wallpaper {

namespace {

// Holds the one setter that set and setSetter share; it starts empty, which means the real desktop
// is used.
Setter &installed()
{
    static Setter setter;
    return setter;
}

// Applies to each call separately, so a route that makes several calls can block the caller for
// longer than this.
constexpr int CallTimeoutMs = 5000;

QStringList currentDesktops()
{
    // A value such as "ubuntu:GNOME" becomes "ubuntu" and "gnome"; an unset variable gives an
    // empty list, which leads to the portal.
    return QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

bool serviceRuns(const QDBusConnection &bus, const QString &service)
{
    const QDBusConnectionInterface *names = bus.interface();
    // The interface is null without a connection, and an error reply reads as false.
    return names && names->isServiceRegistered(service).value();
}

// GSettings keep their values in dconf, whose writer service on the session
// bus takes a changeset: a serialised GVariant of type a{smv} (key to maybe a
// variant). One string key is all the wallpaper needs, so the changeset is
// built here by hand: the key and its NUL, padding to 8, the variant (the
// string, NUL, a zero byte, the type "s"), the maybe's trailing zero byte and
// the entry's framing offset (the key's end); then the array's one offset.

// A container's body followed by its framing offsets, each as wide as the
// whole serialised size needs (1, 2, 4 or 8 bytes, little-endian).
QByteArray framed(const QByteArray &body, const QList<qint64> &offsets)
{
    // The offsets count towards the size that decides their own width: a 255-byte body with one
    // offset makes 256, too much for one byte, so the offset takes two and the result is 257 bytes
    // long.
    int width = 1;
    while (width < 8 && (body.size() + offsets.size() * width) >= (qint64(1) << (8 * width)))
        width *= 2;
    QByteArray out = body;
    for (qint64 offset : offsets) {
        for (int i = 0; i < width; ++i)
            out += char((offset >> (8 * i)) & 0xFF);
    }
    return out;
}

bool setDconfString(const QDBusConnection &bus, const QString &key, const QString &value)
{
    if (!serviceRuns(bus, QStringLiteral("ca.desrt.dconf")))
        return false;
    const QByteArray k = key.toUtf8();
    const QByteArray v = value.toUtf8();
    const QByteArray variant = v + '\0' + '\0' + 's';
    const QByteArray maybe = variant + '\0';
    QByteArray entry = k + '\0';
    // Taken before the padding, since the offset must mark the end of the key and its NUL, not the
    // start of the value.
    const qint64 keyEnd = entry.size();
    while (entry.size() % 8)
        entry += '\0';
    entry += maybe;
    entry = framed(entry, {keyEnd});
    const QByteArray changeset = framed(entry, {entry.size()});
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("ca.desrt.dconf"),
        QStringLiteral("/ca/desrt/dconf/Writer/user"), QStringLiteral("ca.desrt.dconf.Writer"),
        QStringLiteral("Change"));
    call << changeset;
    const QDBusMessage answer = bus.call(call, QDBus::Block, CallTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

// The schema path must end in a slash, as the key name is appended directly. With asUri the
// picture is stored as a file URL, otherwise as a plain path under a different key.
bool setGnome(const QDBusConnection &bus, const QString &schemaPath, bool asUri, const QString &path)
{
    const QString value = asUri ? QUrl::fromLocalFile(path).toString() : path;
    const bool light = setDconfString(bus, schemaPath + (asUri ? QStringLiteral("picture-uri") : QStringLiteral("picture-filename")), value);
    // The dark variant is written too, so the picture also shows under a dark style; its result is
    // ignored and only the main key decides success.
    if (light && asUri)
        setDconfString(bus, schemaPath + QStringLiteral("picture-uri-dark"), value);
    return light;
}

bool setPlasma(const QDBusConnection &bus, const QString &path)
{
    if (!serviceRuns(bus, QStringLiteral("org.kde.plasmashell")))
        return false;
    // The path goes into the script as JSON data, never as script text.
    const QString file = QString::fromUtf8(
        QJsonDocument(QJsonArray{QUrl::fromLocalFile(path).toString()}).toJson(QJsonDocument::Compact));
    const QString script = QStringLiteral(
        "var file = %1[0];"
        "var all = desktops();"
        "for (var i = 0; i < all.length; i++) {"
        "  var d = all[i]; d.wallpaperPlugin = 'org.kde.image';"
        "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
        "  d.writeConfig('Image', file);"
        "}").arg(file);
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"),
        QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << script;
    // Any normal reply counts as success; what the script itself did is not examined.
    return bus.call(call, QDBus::Block, CallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool setXfce(const QDBusConnection &bus, const QString &path)
{
    if (!serviceRuns(bus, QStringLiteral("org.xfce.Xfconf")))
        return false;
    const QString channel = QStringLiteral("xfce4-desktop");
    QDBusMessage list = QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"),
        QStringLiteral("/org/xfce/Xfconf"), QStringLiteral("org.xfce.Xfconf"), QStringLiteral("GetAllProperties"));
    list << channel << QStringLiteral("/backdrop");
    const QDBusMessage answer = bus.call(list, QDBus::Block, CallTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return false;
    const QVariantMap properties = qdbus_cast<QVariantMap>(answer.arguments().first());
    bool any = false;
    // Only properties that already exist are changed, so a store without a last-image entry gives
    // false and the caller tries the portal.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String("/last-image")))
            continue;
        QDBusMessage set = QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"),
            QStringLiteral("/org/xfce/Xfconf"), QStringLiteral("org.xfce.Xfconf"), QStringLiteral("SetProperty"));
        set << channel << it.key() << QVariant::fromValue(QDBusVariant(path));
        // The call stands before "|| any" so that it still runs after an earlier success; one
        // accepted property is enough for true.
        any = bus.call(set, QDBus::Block, CallTimeoutMs).type() == QDBusMessage::ReplyMessage || any;
    }
    return any;
}

bool setByPortal(const QDBusConnection &bus, const QString &path)
{
    if (!serviceRuns(bus, QStringLiteral("org.freedesktop.portal.Desktop")))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Wallpaper"),
        QStringLiteral("SetWallpaperURI"));
    QVariantMap options;
    options.insert(QStringLiteral("show-preview"), false);
    options.insert(QStringLiteral("set-on"), QStringLiteral("background"));
    call << QString() << QUrl::fromLocalFile(path).toString() << options;
    // The portal replies with a handle to a request it carries out later, so true means the
    // request was taken, not that the picture has changed.
    return bus.call(call, QDBus::Block, CallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool setOnDesktop(const QString &path)
{
    // The services that receive the path run in their own working directories, where a relative
    // path would point elsewhere.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(absolute).isFile())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QStringList desktops = currentDesktops();
    const auto running = [&](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (desktops.contains(QLatin1String(name)))
                return true;
        }
        return false;
    };
    // The first match wins, whatever order the environment lists the names in. Cinnamon and MATE
    // have no portal fallback, so their result is that of the dconf write alone.
    if (running({"kde"}))
        return setPlasma(bus, absolute) || setByPortal(bus, absolute);
    if (running({"xfce"}))
        return setXfce(bus, absolute) || setByPortal(bus, absolute);
    if (running({"cinnamon", "x-cinnamon"}))
        return setGnome(bus, QStringLiteral("/org/cinnamon/desktop/background/"), true, absolute);
    if (running({"mate"}))
        return setGnome(bus, QStringLiteral("/org/mate/desktop/background/"), false, absolute);
    if (running({"gnome", "unity", "budgie", "pantheon", "gnome-classic", "gnome-flashback"}))
        return setGnome(bus, QStringLiteral("/org/gnome/desktop/background/"), true, absolute)
            || setByPortal(bus, absolute);
    return setByPortal(bus, absolute);
}

} // namespace

bool set(const QString &path)
{
    // An installed setter replaces the desktop entirely: the path reaches it unchecked and its
    // answer is returned as it is.
    if (installed())
        return installed()(path);
    return setOnDesktop(path);
}

Setter setSetter(Setter setter)
{
    // The old setter is moved out before the new one takes its place, so a caller can hand it back
    // later to restore it.
    Setter previous = std::move(installed());
    installed() = std::move(setter);
    return previous;
}

} // namespace platform::Wallpaper
