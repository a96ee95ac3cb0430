#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

namespace platform {

// The Skype client running beside the program, as far as the program uses
// it: asking it for access, its contact list and sending a chat message.
// This desktop has no automation interface for Skype, so the shipped client
// finds none: Attach fails at once. Tests install a fake through install.
class SkypeClient {
public:
    struct Contact {
        QString FullName;
        QString DisplayName;
        QString handle;
        // 1 online; every other value some other state.
        int OnlineStatus = 0;
    };

    // How long Attach may wait for the user to let the program in.
    static constexpr int AttachTimeoutMs = 30000;

    virtual ~SkypeClient() = default;

    // Asks Skype to let this program use it; true once access is granted,
    // false when Skype is missing, not running, refuses or does not answer
    // within timeoutMs.
    virtual bool Attach(int timeoutMs) = 0;
    // The contacts (Friends), or nothing when they cannot be read.
    virtual std::optional<QList<Contact>> Friends() = 0;
    // False when Skype did not take the message.
    virtual bool SendMessage(const QString &handle, const QString &text) = 0;

    using Factory = std::function<std::unique_ptr<SkypeClient>()>;
    // An empty factory goes back to the shipped client.
    static void install(Factory factory);
    static std::unique_ptr<SkypeClient> create();
};

} // namespace platform
