#pragma once

#include <functional>

#include <QString>
#include <QtGlobal>

// The header and footer of an exported web page, as the header and footer
// dialog (frmHTMLHeaderFooter) reads and sets them on its parent.
struct HeaderFooterSettings {
    QString StrHeaderLine1;
    QString StrHeaderLine2;
    QString strHeaderFont1;
    QString strHeaderFont2;
    qint32 lngHeaderBackColor = 0;
    qint32 lngHeaderForeColor = 0;
    QString StrHeaderAlign;
    QString StrFooterText;
    qint32 lngFooterBackColor = 0;
    qint32 lngFooterForeColor = 0;
    QString StrFooterAlign;
    QString strLogo;
    QString StrLogoPath;
};

// A window whose header and footer the dialog edits: the album browser (for
// its web-page export) and the album viewer.
class HeaderFooterParent {
public:
    virtual ~HeaderFooterParent() = default;
    // The dialog's OK: the edited values; blnHeaderFooterCancel becomes false.
    virtual void applyHeaderFooter(const HeaderFooterSettings &settings) = 0;
};

// Opening the dialog for a parent, with the values it starts from. The album
// viewer subsystem installs it; until then nothing opens.
class HeaderFooterDialog {
public:
    // Shows the dialog modally; on OK it calls parent.applyHeaderFooter.
    using Runner = std::function<void(HeaderFooterParent &parent, const HeaderFooterSettings &initial)>;
    static void install(Runner runner);
    static void show(HeaderFooterParent &parent, const HeaderFooterSettings &initial);
};

// The album title the viewer writes when it loads; the dialog offers it as
// the first header line when its settings are reset.
inline QString strPageHeaderTitle;
