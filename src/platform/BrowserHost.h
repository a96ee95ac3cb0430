#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

class QPrinter;
class QWebChannel;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace platform {

class BrowserBridge;
class BrowserPage;

// The program's embedded browser: one web view whose page lives in an
// off-the-record profile, so nothing a page stores outlives the program.
// The program's own pages share one such profile, and with it one renderer
// process (a renderer serves one profile only, and each costs tens of MB);
// a host given Profile::Own, the sign-in window's, keeps a profile of its own
// so what a sign-in stores never reaches another window and goes with the host.
//
// Pages report to the host through a script injected into every document:
// a click (and a context-menu request) hands over the command the clicked
// element has just written into the hidden input "Hidden1" and empties the
// input; keys are reported, and the keys the host declared are cancelled in
// the page itself. The engine's context menu never appears, files dropped on
// the view are refused, and a page asking for a new window only raises
// newWindowRequested().
//
// Everything the page reports arrives asynchronously. Decisions that must be
// taken inside an event (cancelled keys, cancelled clicks, ignored
// double-clicks) are declared in advance: every document loaded later has
// them from its start, and the shown main document gets them through the
// channel a moment after the call (frames already shown keep the earlier
// ones until they load again).
class BrowserHost : public QWidget {
    Q_OBJECT
public:
    // A key the page must not act on. keyCode is the DOM key code, which is
    // the Windows virtual-key code (8 Backspace, 27 Esc, 116 F5, 65..90 the
    // letters). With ctrl set the key is cancelled only while Ctrl is held;
    // without it, whatever the Ctrl key's state.
    struct KeyChord {
        int keyCode = 0;
        bool ctrl = false;
        friend bool operator==(const KeyChord &, const KeyChord &) = default;
    };

    enum class Profile { Shared, Own };

    explicit BrowserHost(QWidget *parent = nullptr, Profile profile = Profile::Shared);
    ~BrowserHost() override;

    // Navigation. Each starts a load; waitUntilComplete() waits for it.
    void navigate(const QUrl &url);
    void loadFile(const QString &path);
    void stop();

    // Lets events run until the page has finished loading (successfully or
    // with the engine's error page) or timeoutMs has passed. True when the
    // page is complete; false on time-out or when the host goes away.
    bool waitUntilComplete(int timeoutMs);
    bool isComplete() const;
    // Whether the last finished load succeeded.
    bool lastLoadSucceeded() const { return m_lastLoadOk; }

    QUrl url() const;
    QString title() const;

    // From a slot connected to navigationStarting(): refuse that navigation.
    void cancelNavigation();

    // Decisions the page takes on its own (see the class comment).
    void setCancelledKeys(const QList<KeyChord> &keys);
    QList<KeyChord> cancelledKeys() const { return m_cancelledKeys; }
    // Clicks are still reported, but lose their default action (a check box
    // keeps its state, a link is not followed).
    void setCancelClicks(bool cancel);
    bool cancelClicks() const { return m_cancelClicks; }
    // Double-clicks are still reported, but select nothing.
    void setIgnoreDoubleClicks(bool ignore);
    bool ignoreDoubleClicks() const { return m_ignoreDoubleClicks; }

    // The shown document. Ids, names and values are passed to the page as
    // data, never as code. A missing element is ignored. These run in order
    // with each other and with runScript().
    void setElementValue(const QString &id, const QString &value);
    void setElementInnerHtml(const QString &id, const QString &html);
    void setElementStyle(const QString &id, const QString &property, const QString &value);
    void setElementAttribute(const QString &id, const QString &name, const QString &value);
    void setBodyStyle(const QString &property, const QString &value);
    // Gives the view the keyboard focus and the document body the page focus.
    void focusDocument();

    // Runs a script in the page's own world (where its functions live). The
    // callback gets the script's result, and is not called once the host is
    // gone.
    void runScript(const QString &script, std::function<void(const QVariant &)> callback = {});
    // Runs a script and waits for its result, letting events run, at most
    // timeoutMs. Empty on time-out; an undefined result is an invalid
    // QVariant. For the few places that must read the page.
    std::optional<QVariant> evaluate(const QString &script, int timeoutMs = 5000);

    // Zoom in percent (100 is natural size); kept across navigations.
    void setZoom(int percent);
    int zoom() const { return m_zoomPercent; }

    // Prints the page; the printer must live until printFinished().
    void print(QPrinter *printer);
    // Writes the page as PDF; pdfPrintingFinished() tells the outcome.
    void printToPdf(const QString &filePath);

    // The view itself, for focus and for tests that send real input.
    QWebEngineView *view() const { return m_view; }

signals:
    // Before every navigation of the page or one of its frames; a slot may
    // call cancelNavigation() to refuse it.
    void navigationStarting(const QUrl &url, bool isMainFrame);
    // A document finished loading: the page (also when it failed and shows
    // the engine's error page) or a frame in it. A refused or stopped load
    // completes nothing.
    void navigationComplete(const QUrl &url, bool isMainFrame);
    void urlChanged(const QUrl &url);
    void titleChanged(const QString &title);

    // The value Hidden1 held when the click reached the document ("" when
    // the page has no Hidden1 or nothing wrote into it); Hidden1 is empty by
    // the time this arrives.
    void documentClick(const QString &hidden1Value);
    // The same for a right-click; pos is in this widget's coordinates.
    void contextMenu(const QString &hidden1Value, const QPoint &pos);
    void documentDoubleClick();
    // Every key pressed in the page, cancelled ones included.
    void keyDown(int keyCode, bool ctrl);

    // A page asked for a new window (a link with a target, window.open); none
    // was opened.
    void newWindowRequested(const QUrl &url);

    void printFinished(bool success);
    void pdfPrintingFinished(const QString &filePath, bool success);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginLoad(const QUrl &url);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onContextMenu(const QString &value, double clientX, double clientY);
    void pushOptions();
    void runDomHelper(const QString &function, const QVariantList &arguments);
    void watchViewWidgets();
    QUrl asNavigated(const QUrl &shown) const;

    QWebEngineProfile *m_profile = nullptr;
    bool m_ownsProfile = false;
    BrowserPage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    QWebChannel *m_channel = nullptr;
    BrowserBridge *m_bridge = nullptr;

    QList<KeyChord> m_cancelledKeys;
    bool m_cancelClicks = false;
    bool m_ignoreDoubleClicks = false;
    int m_zoomPercent = 100;

    bool m_requestPending = false;
    QUrl m_pendingUrl;
    bool m_pendingIsFragmentMove = false;
    bool m_lastLoadOk = true;
};

} // namespace platform
