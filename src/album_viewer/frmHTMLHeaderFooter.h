#pragma once

#include <functional>

#include <QColor>
#include <QDialog>

#include "album_browser/HeaderFooterParent.h"
#include "platform/ZephButton.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
namespace platform {
class ctButton;
class ctCheck;
class ctFrame;
} // namespace platform

// The header and footer dialog of an exported web page: the header title,
// the two header font sizes, the colours of both bands and the footer text,
// with a choice to remember them until the program ends. "Back" hands the
// values to its parent; closing hands nothing.
class frmHTMLHeaderFooter : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 8055;
    static constexpr int kHeight = 6270;
    static constexpr int MaxText = 100;

    frmHTMLHeaderFooter();
    ~frmHTMLHeaderFooter() override;

    static frmHTMLHeaderFooter &instance();
    static bool isLoaded();
    // Loads the dialog with the opener's values over its defaults (empty
    // texts other than the two header lines and the footer leave the
    // default) and shows it modally.
    static void run(HeaderFooterParent &parent, const HeaderFooterSettings &initial);

    void SetParent(HeaderFooterParent *parent) { m_parent = parent; }
    void StrHeaderText(const QString &text);
    QString StrHeaderText() const { return m_headerText; }
    void StrHeader2Text(const QString &text);
    void StrFooterText(const QString &text);
    QString StrFooterText() const { return m_footerText; }
    void strHeaderFont1(const QString &size);
    void strHeaderFont2(const QString &size);
    void StrHeaderAlign(const QString &align);
    void StrFooterAlign(const QString &align);
    void strLogo(const QString &logo);
    void StrLogoPath(const QString &path);
    void lngHeaderBackColor(qint32 colour);
    void lngHeaderForeColor(qint32 colour);
    void lngFooterBackColor(qint32 colour);
    void lngFooterForeColor(qint32 colour);

    // The colour dialog; replaceable for the tests (an invalid colour is a cancel).
    using ColourChooser = std::function<QColor(const QColor &initial, QWidget *owner)>;
    static void setColourChooser(ColourChooser chooser);

    // Controls, for the tests.
    QPlainTextEdit *WBHeaderText = nullptr;
    QPlainTextEdit *WBFooterText = nullptr;
    QPlainTextEdit *WBHeader2 = nullptr;
    QComboBox *cboLine1Font = nullptr;
    QComboBox *cboLine2Font = nullptr;
    QComboBox *cboHeaderAlign = nullptr;
    QComboBox *cboFooterAlign = nullptr;
    QComboBox *cboLogo = nullptr;
    QLineEdit *txtLogoPath = nullptr;
    platform::ctButton *btnHeaderBackColor = nullptr;
    platform::ctButton *btnHeaderForeColor = nullptr;
    platform::ctButton *btnFooterBackColor = nullptr;
    platform::ctButton *btnFooterForeColor = nullptr;
    platform::ctButton *btnHeaderBackColorDD = nullptr;
    platform::ctButton *btnHeaderForeColorDD = nullptr;
    platform::ctButton *btnFooterBackColorDD = nullptr;
    platform::ctButton *btnFooterForeColorDD = nullptr;
    platform::ctCheck *chkRemember = nullptr;
    platform::ZephButton btnClose;
    platform::ZephButton cmdReset;
    platform::ZephButton cmdOK;
    platform::ZephButton cmdCancel;

    void cmdReset_Click();
    void cmdOK_Click();
    // Which: 0 header back, 1 header fore, 2 footer back, 3 footer fore.
    void chooseColour(int which);
    qint32 swatch(int which) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setSwatch(int which, qint32 colour);
    void logoChanged();

    HeaderFooterParent *m_parent = nullptr;
    qint32 m_colours[4] = {0xFFFFFF, 0x808080, 0xFFFFFF, 0x808080};
    QString m_headerText;
    QString m_footerText;
    platform::ctFrame *fraTitleBar = nullptr;
    platform::ctFrame *ctFramemain = nullptr;
    platform::ctFrame *fraBottom = nullptr;
    bool m_loadFailed = false;
};
