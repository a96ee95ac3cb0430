#pragma once

#include <functional>

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The theme dialog: a multicolour theme or a chess board of two colours for
// the album cells, and the colour of their text. Refresh stores the choice in
// the options row and OptionCache and raises blnThemeChanged; Cancel and
// Close store nothing. The opener learns which through SetParent's slot.
class frmThemeSetting : public QDialog {
    Q_OBJECT

public:
    explicit frmThemeSetting(QWidget *owner = nullptr);
    ~frmThemeSetting() override;

    // The opener's Cancel: false after Refresh, true after Cancel or Close.
    void SetParent(std::function<void(bool cancel)> setCancel) { m_setCancel = std::move(setCancel); }

    // The colour dialog's road; tests replace it. An invalid colour is a cancel.
    using ColourPicker = std::function<QColor(QWidget *parent, const QColor &start)>;
    static void setColourPicker(ColourPicker picker);

    void btnYes_Click();
    void btnNo_Click();
    void btnClose_Click();
    void btnChessColor1_Click();
    void btnChessColor2_Click();
    void btnTextColor_Click();

    QCheckBox *chkMultiColor = nullptr;
    QCheckBox *chkChessBoard = nullptr;
    QComboBox *cboMulticolor = nullptr;
    QComboBox *cboChessBoardTheme = nullptr;
    QComboBox *cboFontColor = nullptr;
    QLabel *lblChessBoard1 = nullptr;
    QLabel *lblChessBoard2 = nullptr;
    QLabel *lblFontColor = nullptr;
    QPushButton *btnChessColor1 = nullptr;
    QPushButton *btnChessColor2 = nullptr;
    QPushButton *btnTextColor = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnNo = nullptr;
    QPushButton *btnClose = nullptr;

    static QColor swatchColour(const QLabel *swatch);
    // "#RRGGBB", upper case.
    static QString colourText(const QColor &colour);

private:
    void load();
    void fontIndexChanged(int index);
    void themeIndexChanged(int index);
    void chessIndexChanged(int index);
    void chessBoardToggled(bool ticked);
    void multiColorToggled(bool ticked);
    void pick(QLabel *swatch);
    void finish(bool cancel);

    std::function<void(bool)> m_setCancel;
};

void setSwatch(QLabel *swatch, const QColor &colour);
