#pragma once

#include "foundation/FoundationWindows.h"

// The windows behind FoundationWindows: the busy window, the Internet notice,
// the numbered message box and the two auto-closing notices.
class FoundationDialogs final : public FoundationWindows {
public:
    void closeBusyWindow() override;
    void showInternetNotice() override;
    void showBusyWindow(const QString &key) override;
    qint16 funcMessageDisplay(qint16 msgNo, qint16 buttons, QString &title, const QString &text) override;
    void showDoneNotice() override;
    void showCompletionNotice(quint8 msgType) override;
};

// Hands the logic its windows; the program's start-up calls this once.
void installFoundationWindows();
