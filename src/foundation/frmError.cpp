#include "foundation/frmError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "platform/EndProgram.h"
#include "platform/Twips.h"
#include "platform/WindowSystem.h"

using platform::tw;

namespace {

// The outer height includes a title bar and borders the window manager draws;
// this much of it is not client area.
constexpr int kNonClientTwips = 465;
constexpr int kClientWidthTwips = 6780;

QFont dialogFont()
{
    return QFont(QStringLiteral("Carlito"), 9);
}

} // namespace

frmError::frmError(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmError"));
    // Nothing of the program may cover the last thing the user sees of it.
    platform::WindowSystem::markAlert(this);
    setWindowTitle(QStringLiteral("Ravo Lumora"));
    setSizeGripEnabled(false);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(tw(0), tw(90), tw(1245), tw(1110));
    Image1->setScaledContents(true);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(tw(1290), tw(195), tw(5265), tw(795));
    lblMsg->setFont(dialogFont());
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdDetails = new QPushButton(QStringLiteral("&Details >>"), this);
    cmdDetails->setObjectName(QStringLiteral("cmdDetails"));
    cmdDetails->setGeometry(tw(165), tw(1215), tw(1215), tw(375));
    cmdDetails->setFont(dialogFont());
    cmdDetails->setAutoDefault(false);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(tw(5385), tw(1200), tw(1215), tw(375));
    cmdClose->setFont(dialogFont());
    cmdClose->setAutoDefault(false);

    txtErrMsg = new QPlainTextEdit(this);
    txtErrMsg->setObjectName(QStringLiteral("txtErrMsg"));
    txtErrMsg->setGeometry(tw(180), tw(1785), tw(6420), tw(1800));
    txtErrMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtErrMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtErrMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(cmdDetails, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    // Esc reaches reject(), which ends in done(): the cancel button's role.
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });

    setHeightTwips(kCollapsedHeight);

    // Load: each step on its own; none of them may keep the dialog from showing.
    setWindowIcon(QApplication::windowIcon());
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(tw(1245), tw(1110)));
    lblMsg->setText(QStringLiteral("An unexpected error has occurred, which will cause the program to shut "
                                   "down. If the problem persists, contact the program vendor.\n"
                                   "Click the Details button to view the description of the error."));
    showErrMsg();
}

void frmError::setErrMsg(const QString &text)
{
    m_errMsg = text;
    showErrMsg();
}

void frmError::showErrMsg()
{
    // The record's CR LF line ends read as single breaks in the box.
    QString shown = m_errMsg;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtErrMsg->setPlainText(shown);
}

void frmError::setHeightTwips(int twips)
{
    m_heightTwips = twips;
    setFixedSize(tw(kClientWidthTwips), tw(twips - kNonClientTwips));
}

void frmError::cmdDetails_Click()
{
    if (cmdDetails->text() == QLatin1String("&Details >>")) {
        cmdDetails->setText(QStringLiteral("<< &Details"));
        setHeightTwips(kExpandedHeight);
    } else {
        cmdDetails->setText(QStringLiteral("&Details >>"));
        setHeightTwips(kCollapsedHeight);
    }
}

void frmError::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        if (QScreen *screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    }
}

void frmError::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showErrMsg();
}

void frmError::closeEvent(QCloseEvent *event)
{
    event->accept();
    unload();
}

void frmError::done(int)
{
    unload();
}

void frmError::unload()
{
    // Nothing else is unloaded or cleaned up: the program stops here.
    platform::EndProgram(0);
}

#include "moc_frmError.cpp"
