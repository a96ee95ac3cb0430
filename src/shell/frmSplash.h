#pragma once

#include <QWidget>

#include "foundation/cDIBSectionRegion.h"

class QLabel;
class QTimer;

// The splash window shown while the first connection probe runs: shaped like
// its picture, with a drop shadow and an animated "Connecting" line. It
// closes itself at its fourth tick (3200 ms) while the program still counts
// as online, and on a click; the start-up closes it once the probe has answered.
class frmSplash : public QWidget {
    Q_OBJECT

public:
    // The design size, in twips.
    static constexpr int kWidth = 10290;
    static constexpr int kHeight = 6330;
    static constexpr int kTickInterval = 800; // ms
    // The text of the animated line before any dot is added.
    static inline const QString ConnectingText = QStringLiteral("Connecting to the Internet. Please wait");

    frmSplash();
    ~frmSplash() override;

    // The one splash, loaded on first use.
    static frmSplash &instance();
    static bool isLoaded();
    // Closes the splash when it is loaded; nothing otherwise.
    static void Unload();

    QTimer *Timer1 = nullptr;
    // lblCopy(0) and lblCopy(1) are the legal lines, lblCopy(2) the animated one.
    QLabel *lblCopy[3] = {};

signals:
    // The splash has left the screen, by itself, by a click or by the start-up.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void Timer1_Timer();

    QPixmap m_picture;
    int m_dotCount = 0;
    int m_elapsed = 0;
    cDIBSectionRegion m_region;
};
