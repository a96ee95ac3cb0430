#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "support/fake_services/FakeFault.h"

namespace sharingtest {

// The ways a service's answer goes wrong that every road is tried against.
struct NamedFault {
    const char *name;
    testsupport::FakeFault fault;
};

// A refusal whose body carries the very keys a road reads, so that only the
// status can turn it away.
inline void PrintTo(const NamedFault &fault, std::ostream *out)
{
    *out << fault.name;
}

inline const char *const kJsonRefusal = "{\"id\":\"1170001\",\"public_app_url\":\"https://evil.example/u\","
                                        "\"path\":\"/x.jpg\",\"access_token\":\"ya29.evil\",\"refresh_token\":\"1/evil\"}";

inline std::vector<NamedFault> serviceFaults()
{
    using testsupport::FakeFault;
    return {
        {"ServerErrorPage", FakeFault::httpStatus(503, "<html><body><h1>Service Unavailable</h1></body></html>")},
        {"ServerErrorJsonId", FakeFault::httpStatus(500, kJsonRefusal)},
        {"CutAfterRoot", FakeFault::cutAfterRoot()},
        {"CutHalfWayWithoutLength", FakeFault::cutNoLength()},
        {"Garbage", FakeFault::garbage()},
        {"Stall", FakeFault::stall()},
        {"Drop", FakeFault::drop()},
    };
}

} // namespace sharingtest
