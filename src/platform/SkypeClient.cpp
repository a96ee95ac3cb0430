/*
 * Hands out the Skype client from one shared factory that install replaces; when that factory is
 * empty or yields null, create falls back to a client that refuses every request, so its result is
 * never null.
 */
#include "platform/SkypeClient.h"

namespace platform {

namespace {

// No Skype can be reached from here.
class AbsentSkype : public SkypeClient {
public:
    bool Attach(int) override { return false; }
    std::optional<QList<Contact>> Friends() override { return std::nullopt; }
    bool SendMessage(const QString &, const QString &) override { return false; }
};

SkypeClient::Factory &factory()
{
    static SkypeClient::Factory made;
    return made;
}

} // namespace

void SkypeClient::install(Factory maker)
{
    factory() = std::move(maker);
}

std::unique_ptr<SkypeClient> SkypeClient::create()
{
    if (factory()) {
        if (std::unique_ptr<SkypeClient> client = factory()())
            return client;
    }
    return std::make_unique<AbsentSkype>();
}

} // namespace platform
