#include "platform/BrowserScript.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

// Runs in an isolated world of every frame, so that nothing a page of its own
// defines can reach the channel object or replace these listeners' helpers;
// the DOM and its events are shared with the page all the same.
//
// Order matters: the listeners for click, context menu and double-click sit
// on the window in the bubbling phase, so the clicked element's own handler
// has already written its command into Hidden1 when they read it. The key
// and context-menu guards sit on the window in the capture phase, ahead of
// anything the page listens with, because cancelling has to happen inside
// the event: a message through the channel arrives after the event is over.
const char kPageScript[] = R"JS(
(function () {
    'use strict';
    if (window.__rlHostInstalled)
        return;
    window.__rlHostInstalled = true;

    var options = %OPTIONS%;
    var isMainFrame = (window === window.top);
    var host = null;
    var queue = [];
    // The engine offers the channel's transport to the main frame only; a
    // frame passes its reports up to the main frame, which forwards them.
    var transport = (isMainFrame && typeof qt !== 'undefined' && qt.webChannelTransport)
        ? qt.webChannelTransport : null;

    function send(name, args) {
        if (!isMainFrame) {
            try {
                window.top.postMessage({ rlHostCall: name, args: args }, '*');
            } catch (e) {
            }
        } else if (host) {
            host[name].apply(host, args);
        } else if (transport && queue.length < 100) {
            queue.push([name, args]);
        }
    }

    if (transport) {
        new QWebChannel(transport, function (channel) {
            var bridge = channel.objects.%BRIDGE%;
            if (!bridge)
                return;
            if (bridge.options)
                options = bridge.options;
            bridge.optionsChanged.connect(function (value) { options = value; });
            host = bridge;
            var pending = queue;
            queue = [];
            pending.forEach(function (call) { host[call[0]].apply(host, call[1]); });
        });
    }

    function isCancelledKey(event) {
        var keys = options.cancelKeys || [];
        for (var i = 0; i < keys.length; ++i) {
            if (keys[i].key === event.keyCode && (!keys[i].ctrl || event.ctrlKey))
                return true;
        }
        return false;
    }

    window.addEventListener('keydown', function (event) {
        var cancelled = isCancelledKey(event);
        if (cancelled) {
            event.preventDefault();
            event.stopImmediatePropagation();
        }
        send('keyDown', [event.keyCode, event.ctrlKey, cancelled]);
    }, true);

    // No frame ever shows the engine's own menu.
    window.addEventListener('contextmenu', function (event) { event.preventDefault(); }, true);

    // A file dropped on a page must not replace it.
    ['dragover', 'drop'].forEach(function (type) {
        window.addEventListener(type, function (event) { event.preventDefault(); }, true);
    });

    if (!isMainFrame) {
        var reportLoaded = function () { send('frameLoaded', [String(location.href), false]); };
        if (document.readyState === 'complete')
            reportLoaded();
        else
            window.addEventListener('load', reportLoaded);
        return;
    }

    window.addEventListener('message', function (event) {
        var data = event.data;
        if (event.source === window || !data || typeof data !== 'object' || !('rlHostCall' in data))
            return;
        event.stopImmediatePropagation();
        var args = Array.isArray(data.args) ? data.args : [];
        if (data.rlHostCall === 'keyDown')
            send('keyDown', [Number(args[0]) | 0, !!args[1], !!args[2]]);
        else if (data.rlHostCall === 'frameLoaded')
            send('frameLoaded', [String(args[0]), false]);
    }, true);

    function takeHidden1() {
        var field = document.getElementById('Hidden1');
        if (!field || typeof field.value !== 'string')
            return '';
        var value = field.value;
        field.value = '';
        return value;
    }

    window.addEventListener('click', function (event) {
        var value = takeHidden1();
        if (options.cancelClicks)
            event.preventDefault();
        send('documentClick', [value]);
    }, false);

    window.addEventListener('contextmenu', function (event) {
        event.preventDefault();
        send('contextMenu', [takeHidden1(), event.clientX, event.clientY]);
    }, false);

    window.addEventListener('mousedown', function (event) {
        // The second press of a double-click would select a word.
        if (options.ignoreDoubleClicks && event.detail > 1)
            event.preventDefault();
    }, true);

    window.addEventListener('dblclick', function (event) {
        if (options.ignoreDoubleClicks)
            event.preventDefault();
        send('documentDoubleClick', []);
    }, false);
})();
)JS";

QString webChannelLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString browserScriptSource(const QVariantMap &options)
{
    static const QString library = webChannelLibrary();
    if (library.isEmpty())
        return {};
    const QByteArray json
        = QJsonDocument(QJsonObject::fromVariantMap(options)).toJson(QJsonDocument::Compact);
    QString script = QString::fromLatin1(kPageScript);
    script.replace(QLatin1String("%BRIDGE%"), QLatin1String(kBrowserBridgeName));
    script.replace(QLatin1String("%OPTIONS%"), QString::fromUtf8(json));
    return library + QLatin1Char('\n') + script;
}

} // namespace platform
