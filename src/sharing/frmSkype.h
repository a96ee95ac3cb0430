#pragma once

#include <memory>

#include <QDialog>
#include <QString>

#include "foundation/DialogChrome.h"

class QLabel;
class ctlUnicodeCombo;

namespace platform {
class SkypeClient;
class ctFrame;
class ctImage;
} // namespace platform

// Sends one text (a share link and the user's message) to the Skype contacts
// the user selects. When shown it attaches to Skype and lists the contacts
// with their online state; Send sends and closes, Cancel only closes. When
// Skype cannot be reached the window closes at once without a word.
class frmSkype : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 6900;
    static constexpr int kHeight = 6435;

    frmSkype();
    ~frmSkype() override;

    static frmSkype &instance();
    static bool isLoaded();

    // The text sent to every selected contact, unchanged.
    static QString Message();
    static void Message(const QString &text);

    const platform::ControlError &loadError() const { return m_loadError; }
    int exec() override;

    platform::ctFrame *fraDropbox = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblHCMsg1 = nullptr;
    ctlUnicodeCombo *ctlUnicodeCombo1 = nullptr;
    platform::ctImage *Image1 = nullptr;
    QLabel *lblLoading = nullptr;
    platform::ctFrame *fraButtons = nullptr;
    platform::ZephButton cmdSend;
    platform::ZephButton cmdCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Activate();
    void cmdSend_Click();

    std::unique_ptr<platform::SkypeClient> oSkype;
    platform::ControlError m_loadError;
    bool m_activated = false;
};
