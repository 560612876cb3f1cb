#include "playlist/frmFind.h"

#include "platform/ui/OwnedWindow.h"
#include "platform/ui/RedrawNow.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QWindow>

namespace {

// The progress bar shows no text, so it makes none: QProgressBar asks for its text (a percentage
// formatted through the locale) at every value, to see whether the bar must repaint, and the
// search and the two passes set a value per file.
class SilentProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    QString text() const override { return isTextVisible() ? QProgressBar::text() : QString(); }
};

} // namespace

frmFind::frmFind(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Adding Files..."));
    setFixedSize(ui::PixelsFromTwipsX(4680), ui::PixelsFromTwipsY(1770));
    setCursor(Qt::WaitCursor);

    lblStat = new QLabel(QStringLiteral("Status:"), this);
    lblStat->setObjectName(QStringLiteral("lblStat"));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblStat->setFont(bold);
    lblStat->setGeometry(ui::TwipsRect(120, 120, 1095, 255));

    lblSearch = new QLabel(QStringLiteral("Not Started."), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    lblSearch->setTextFormat(Qt::PlainText);
    lblSearch->setGeometry(ui::TwipsRect(120, 360, 4455, 255));
    // The labels keep their places in the fixed window: a new text then asks the window for no
    // new layout (a posted request per text, thousands in a search).
    lblSearch->setFixedSize(lblSearch->size());

    // File names may hold "&" and markup characters: shown as they are, on up to two lines.
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setGeometry(ui::TwipsRect(120, 720, 4455, 495));
    lblInfo->setFixedSize(lblInfo->size());

    prbProgress = new SilentProgressBar(this);
    prbProgress->setObjectName(QStringLiteral("prbProgress"));
    prbProgress->setTextVisible(false);
    prbProgress->setGeometry(ui::TwipsRect(120, 1320, 4455, 375));
}

void frmFind::Form_Activate()
{
    setWindowTitle(QStringLiteral("Adding Files..."));
    lblSearch->setText(QStringLiteral("Not Started."));
    lblInfo->setText(QString());
}

void frmFind::ShowOwned(QWidget* owner)
{
    ui::ShowOwned(this, owner);
}

void frmFind::Redraw()
{
    if (!isVisible())
        return;
    if (lastDraw_.isValid() && lastDraw_.elapsed() < RedrawIntervalMs) {
        drawPending_ = true;
        return;
    }
    DrawNow();
}

void frmFind::DrawNow()
{
    drawPending_ = false;
    ui::RedrawNow(this);
    lastDraw_.start();
}

void frmFind::setVisible(bool visible)
{
    if (visible != isVisible()) {
        // The last state of a run is drawn, however soon after the one before it.
        if (!visible && drawPending_)
            DrawNow();
        drawPending_ = false;
        lastDraw_.invalidate(); // the first Redraw of the next showing draws at once
    }
    QWidget::setVisible(visible);
}

void frmFind::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        ui::CentreOnScreen(this);
    }
    // Shown by the program (not restored by the window system): a fresh start.
    if (!event->spontaneous())
        Form_Activate();
    QWidget::showEvent(event);
}
