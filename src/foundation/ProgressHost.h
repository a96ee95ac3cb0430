#pragma once

class QLabel;

namespace platform {
class ctMeter;
}

// A window or control that can show the progress of the Facebook client's
// long work: the client keeps one such host and sets its meter while it
// stores a list. The progress window, the settings window, the album browser
// and the album viewer are hosts.
class ProgressHost {
public:
    virtual ~ProgressHost() = default;

    // The host's meter, or nullptr when it has none to offer; then no progress is shown.
    virtual platform::ctMeter *ProgressBar() = 0;
    // The label naming the current step, where the host has one.
    virtual QLabel *ProgressStatus() { return nullptr; }
};

// What the client does to its host around the items of one list. Both are
// harmless without a host or without a meter.
//
// Before the first item: MinValue 1, MaxValue the item count (1 when there
// are none), Value 1.
void beginProgress(ProgressHost *host, int itemCount);
// After each stored item: Value + 1. After the last item Value stands one
// above MaxValue, which the meter shows as full.
void stepProgress(ProgressHost *host);
