/*
 * Sets up and advances a host's meter; both calls do nothing when the host or its meter is null.
 */
#include "foundation/ProgressHost.h"

#include "platform/controls/ctMeter.h"

namespace {

platform::ctMeter *meterOf(ProgressHost *host)
{
    return host ? host->ProgressBar() : nullptr;
}

} // namespace

void beginProgress(ProgressHost *host, int itemCount)
{
    platform::ctMeter *meter = meterOf(host);
    if (!meter)
        return;
    meter->setMinValue(1);
    meter->setMaxValue(itemCount > 0 ? itemCount : 1);
    meter->setValue(1);
}

void stepProgress(ProgressHost *host)
{
    // With 3 items the value goes from 1 to 4.
    if (platform::ctMeter *meter = meterOf(host))
        meter->setValue(meter->Value() + 1);
}
