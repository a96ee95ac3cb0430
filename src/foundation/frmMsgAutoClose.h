#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace platform {
class ctImage;
}

// The "Done!" notice: shown modally, it closes itself 1000 ms after it was
// loaded, and the caller's show returns then.
class frmMsgAutoClose : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 1710;
    static constexpr int kHeight = 885;
    static constexpr int kLifetimeMs = 1000;

    frmMsgAutoClose();
    ~frmMsgAutoClose() override;

    static frmMsgAutoClose &instance();
    static bool isLoaded();

    void SetTopMostWindow();

    QLabel *lblLoading = nullptr;
    platform::ctImage *Image1 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
