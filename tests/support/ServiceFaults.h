#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

#include "support/fake_services/FacebookPictures.h"
#include "support/fake_services/FakeFault.h"

namespace testsupport {

// The ways a service's answer goes wrong that every road is tried against.
struct NamedFault {
    const char *name;
    FakeFault fault;
};

inline void PrintTo(const NamedFault &fault, std::ostream *out)
{
    *out << fault.name;
}

// A refusal whose body carries the very keys a road reads, so that only the
// status can turn it away.
inline const char *const kJsonRefusal = "{\"id\":\"1170001\",\"public_app_url\":\"https://evil.example/u\","
                                        "\"path\":\"/x.jpg\",\"access_token\":\"ya29.evil\",\"refresh_token\":\"1/evil\"}";

inline std::vector<NamedFault> serviceFaults()
{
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

// A photo fetch meets the same faults, and besides them answers that HTTP
// takes whole but that are no picture: these went into files, carts and
// collages as photos.
inline std::vector<NamedFault> photoFaults()
{
    std::vector<NamedFault> faults = serviceFaults();
    const QByteArray jpeg = FacebookPictures::picture(QStringLiteral("square"), QStringLiteral("/half"));
    faults.push_back({"CutShortOfItsLength", FakeFault::cutOff()});
    faults.push_back({"PageNotPicture",
        FakeFault::httpStatus(200, "<html><body><h1>Service Unavailable</h1></body></html>")});
    faults.push_back({"HalfAJpeg", FakeFault::httpStatus(200, jpeg.left(jpeg.size() / 2))});
    return faults;
}

// Every fault a photo fetch meets but a stall, which only its time limit
// ends: for roads whose waits run that limit out in full.
inline std::vector<NamedFault> photoFaultsThatEnd()
{
    std::vector<NamedFault> faults = photoFaults();
    std::erase_if(faults, [](const NamedFault &fault) { return std::string_view(fault.name) == "Stall"; });
    return faults;
}

} // namespace testsupport
