#pragma once

#include <functional>

#include <QObject>
#include <QTimer>

#include "facebook/frmAuthBrowser.h"
#include "platform/BrowserHost.h"

// Runs `action` on the shown sign-in window once its page has finished
// loading; the poll lives as long as `context`.
inline void whenSignInWindowLoaded(QObject &context, std::function<void(frmAuthBrowser &)> action)
{
    auto *poll = new QTimer(&context);
    poll->callOnTimeout([poll, action] {
        frmAuthBrowser *window = frmAuthBrowser::isLoaded() ? &frmAuthBrowser::instance() : nullptr;
        if (!window || !window->isVisible() || !window->AuthBrowser->isComplete()
            || window->AuthBrowser->url().isEmpty())
            return;
        poll->stop();
        action(*window);
    });
    poll->start(50);
}
