#pragma once

#include <memory>

#include <QList>
#include <QPair>
#include <QStringList>

#include "platform/SkypeClient.h"

namespace sharingtest {

// What the fake Skype knows and what it was asked, shared with the test.
struct SkypeWorld {
    bool attaches = true;
    QList<platform::SkypeClient::Contact> contacts;
    QStringList refusedHandles;
    int attachCalls = 0;
    QList<QPair<QString, QString>> sent; // handle, text
};

class FakeSkype : public platform::SkypeClient {
public:
    explicit FakeSkype(std::shared_ptr<SkypeWorld> world) : m_world(std::move(world)) { }
    bool Attach(int timeoutMs) override
    {
        ++m_world->attachCalls;
        return timeoutMs > 0 && m_world->attaches;
    }
    std::optional<QList<Contact>> Friends() override { return m_world->contacts; }
    bool SendMessage(const QString &handle, const QString &text) override
    {
        if (m_world->refusedHandles.contains(handle))
            return false;
        m_world->sent.append({handle, text});
        return true;
    }

private:
    std::shared_ptr<SkypeWorld> m_world;
};

// Installs a fake Skype for the life of the object.
class FakeSkypeInstalled {
public:
    FakeSkypeInstalled() : world(std::make_shared<SkypeWorld>())
    {
        platform::SkypeClient::install([w = world] { return std::make_unique<FakeSkype>(w); });
    }
    ~FakeSkypeInstalled() { platform::SkypeClient::install(nullptr); }
    std::shared_ptr<SkypeWorld> world;
};

} // namespace sharingtest
