#pragma once

#include <QDialog>

#include "foundation/DialogChrome.h"

namespace platform {
class ctFrame;
}

// The notice shown at start-up when the MIME filter key cannot be removed: a
// picture asking the user to run the program as administrator. It is modal
// over nothing and has no way back: its Close button, and any other way of
// closing it, ends the program.
class frmRunAsAdmin : public QDialog {
    Q_OBJECT

public:
    // The design size, in twips.
    static constexpr int kWidth = 11985;
    static constexpr int kHeight = 9000;

    frmRunAsAdmin();

    static frmRunAsAdmin &instance();
    static bool isLoaded();

    // Empty unless the button library could not be loaded.
    const platform::ControlError &loadError() const { return m_loadError; }

    // Shows the notice modally; it never returns. Without its button library
    // the notice cannot be shown and the program ends at once.
    int exec() override;
    // Every way of closing the notice ends the program.
    void done(int result) override;

    platform::ctFrame *fraButtons = nullptr;
    platform::ZephButton btnNo;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void btnNo_Click();

    QPixmap m_picture;
    platform::ControlError m_loadError;
};
