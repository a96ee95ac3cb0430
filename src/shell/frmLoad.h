#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QSystemTrayIcon;
class QTimer;

namespace platform {
class ctDropMenu;
}

// The hidden host window: never seen (it stands off the screen, disabled and
// out of the task bar), loaded by its first use and kept until the program
// ends. It carries the tray icon and its menu, runs the start-up refresh of
// friends and pages, prepares the collage palettes, checks the Internet
// connection every five seconds for the main window, and holds the pictures
// other windows borrow.
//
// Where the desktop has no notification area the tray icon is not shown; its
// handlers stay as they are.
class frmLoad : public QWidget {
    Q_OBJECT

public:
    // The design size and the left edge, in twips.
    static constexpr int kWidth = 10470;
    static constexpr int kHeight = 8730;
    static constexpr int kLeft = -17000;
    static constexpr int kCheckInterval = 5000; // ms

    // The tray menu's items, each text with its leading space.
    static inline const QString LaunchItem = QStringLiteral(" Launch Deru Page");
    static inline const QString LocalPhotosItem = QStringLiteral(" Use Local Photos");
    static inline const QString ExitItem = QStringLiteral(" Exit Program");

    ~frmLoad() override;

    // The one host window; the first use creates it and runs its load.
    static frmLoad &instance();
    static bool isLoaded();
    static frmLoad *ifLoaded();
    // Destroys the window without any of the program's roads (tests).
    static void Unload();

    // Shows the window at its off-screen place.
    void showOffScreen();

    // The application icon (Picture1's picture; the window's Icon).
    QIcon Icon() const { return m_icon; }
    // The numbered pictures of the two picture lists; a null picture for a
    // number the list does not hold.
    QPixmap imgDetails1(int number) const;
    QPixmap imgBottomBar1(int number) const;

    // The Internet check: a new probe, then the main window's indicator and
    // status box from the state the last answer left.
    void CheckInternetConnection();
    // The state last shown: empty, "CONNECTED" or "NOTCONNECTED".
    QString strInternetState() const { return m_strInternetState; }

    // The tray icon's events: a click with its mouse button (2 the right
    // one), a double-click; and the menu's item click with the item's number.
    void ctTray1_Click(int button);
    void ctTray1_DblClick();
    void mnuSystrayMenu_ItemClick(int item);
    // Empties the tray menu, gives it the program's look and adds the three items.
    void BuildTrayMenu();

    QLabel *Picture1 = nullptr;
    QLabel *picLoading = nullptr;
    QSystemTrayIcon *ctTray1 = nullptr;
    platform::ctDropMenu *mnuSystrayMenu = nullptr;
    QTimer *Timer1 = nullptr;

private:
    frmLoad();
    void Form_Load();
    void Timer1_Timer();
    // Loads the main window when needed and shows it in its normal state.
    void restoreMainWindow();
    static bool interfaceHeld();

    QIcon m_icon;
    QList<QPixmap> m_details;
    QList<QPixmap> m_bottomBar;
    QString m_strInternetState;
};
