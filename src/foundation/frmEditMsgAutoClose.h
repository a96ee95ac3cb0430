#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace platform {
class ctImage;
}

// The completion notice: its text and size follow MsgType (1 to 5); shown
// modally, it closes itself 3500 ms after it was loaded.
class frmEditMsgAutoClose : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 4245;
    static constexpr int kHeight = 720;
    static constexpr int kLifetimeMs = 3500;

    frmEditMsgAutoClose();
    ~frmEditMsgAutoClose() override;

    static frmEditMsgAutoClose &instance();
    static bool isLoaded();

    // The message type for the next load; it outlives the window.
    static void setMsgType(quint8 msgType);

    QLabel *lblLoading = nullptr;
    platform::ctImage *Image1 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
