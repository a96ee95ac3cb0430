#pragma once

#include "support/TestHome.h"
#include "support/fake_services/FakeServer.h"

namespace testsupport {

// Points every service address in the data root's settings.ini (each key
// whose name ends in "Base") at the fake server, so that the program's web
// traffic goes to loopback.
void pointServicesAt(const TestHome &home, const FakeServer &server);

// A fresh home whose service addresses lead to a running fake server.
class FakeServicesTest : public HomeTest {
protected:
    void SetUp() override;

    FakeServer server;
};

} // namespace testsupport
