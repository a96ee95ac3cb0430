#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace platform {
class ctImage;
}

// The busy window: a borderless, topmost window a caller shows (modeless)
// before a long step and unloads after it, on every path. Creating the window
// is its load: the message key set beforehand picks the form it takes.
class frmSck : public QDialog {
    Q_OBJECT

public:
    // The design size, in twips, and the short form's.
    static constexpr int kWidth = 4500;
    static constexpr int kHeight = 750;
    static constexpr int kShortWidth = 2520;
    static constexpr int kShortHeight = 885;

    frmSck();
    ~frmSck() override;

    // The one instance, loaded on first use.
    static frmSck &instance();
    static bool isLoaded();
    // Unloads the window when it is loaded; nothing otherwise.
    static void Unload();

    // The message key for the next load: empty gives the long text, "Busy"
    // and "Please wait..." the short form; it is emptied by each unload.
    static void SetMessage(const QString &key);

    void SetTopMostWindow();

    QLabel *Label1 = nullptr;
    platform::ctImage *Image1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeControls();

    bool m_shortForm = false;
};
