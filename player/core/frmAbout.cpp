/*
 * Builds the about dialog once with fixed texts and places, then rewrites the changing ones in
 * Form_Activate each time the window is activated. The values come from the shared state, the
 * version constants and the program file's date. Ok and Esc both end in cmdOk_Click, which hides
 * the dialog and leaves it ready for its next showing.
 */
#include "core/frmAbout.h"

#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/ui/Handlers.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/Screen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>

namespace {


QLabel* MakeLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Keeps Qt from reading a text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

frmAbout::frmAbout()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Tav Player and ID3 Tag Editor"));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    const QPixmap logo(QStringLiteral(":/art/about_logo.png"));
    Picture1->setPixmap(logo);
    // The twips rectangle supplies just the corner; the size is the logo's own in pixels, so the
    // picture is neither cut nor scaled.
    Picture1->setGeometry(QRect(ui::TwipsRect(120, 120, 0, 0).topLeft(), logo.size()));

    lblTitle = MakeLabel(QStringLiteral("Tav Player"), "lblTitle", this);
    QFont title(QStringLiteral("Arial"));
    title.setPointSizeF(20.25);
    title.setBold(true);
    lblTitle->setFont(title);
    lblTitle->setGeometry(ui::TwipsRect(1200, 120, 4335, 495));

    lblBuild = MakeLabel(QStringLiteral("Build"), "lblBuild", this);
    lblBuild->setGeometry(ui::TwipsRect(1200, 600, 4455, 255));

    fraCredits = new QGroupBox(QStringLiteral("Credits"), this);
    fraCredits->setObjectName(QStringLiteral("fraCredits"));
    fraCredits->setGeometry(ui::TwipsRect(1200, 840, 4455, 1695));
    // Its parent is the frame, so the rectangle given below counts from the frame's corner, not
    // the dialog's.
    txtCredits = new QPlainTextEdit(fraCredits);
    txtCredits->setObjectName(QStringLiteral("txtCredits"));
    txtCredits->setReadOnly(true);
    txtCredits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCredits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCredits->setGeometry(ui::TwipsRect(120, 240, 4215, 1335));

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdOk->setGeometry(ui::TwipsRect(4560, 2640, 1095, 375));

    // The counter line, beside Ok, is longer than one line of this platform's font: it wraps
    // onto a second line, from the height of Ok's top edge.
    lblCounter = MakeLabel(QString(), "lblCounter", this);
    lblCounter->setWordWrap(true);
    lblCounter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The height is left at 0 here because it depends on the font, which is measured next.
    const QRect counter = ui::TwipsRect(120, 2640, 4335, 0);
    const int twoLines = 2 * lblCounter->fontMetrics().lineSpacing() + 2;
    lblCounter->setGeometry(counter.left(), counter.top(), counter.width(), twoLines);

    // QRect::bottom() is the last row inside the label, so 1 leads to the row below it and 6 is
    // the margin. At 15 twips to the pixel the design height is 206; with a line spacing of 15 the
    // label runs from 176 for 32 rows, and the dialog becomes 208 + 6 = 214 high.
    const int height = std::max(ui::PixelsFromTwipsY(DesignHeightTwips), lblCounter->geometry().bottom() + 1 + 6);
    setFixedSize(ui::PixelsFromTwipsX(DesignWidthTwips), height);
    // Centring needs the final size, so it follows setFixedSize.
    ui::CentreOnScreen(this);

    ui::ConnectHandler(cmdOk, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);
    // The watch is a child of the dialog and is deleted with it.
    ui::ConnectHandler(new ui::ActivationWatch(this), &ui::ActivationWatch::Activated, this, &frmAbout::Form_Activate);
}

frmAbout::~frmAbout() = default;

// QDialog calls this for Esc. Going through the button gives Esc the same path as a click on Ok,
// and the base class's reject is not run.
void frmAbout::reject() { cmdOk->click(); }

void frmAbout::Form_Activate()
{
    // 1.
    modMisc::SetTopMost(this, state.OnTop);

    // 2. This run's whole minutes and those of earlier runs.
    const int64_t minutes = int64_t(state.RunSeconds / 60) + state.PlayMinutes;
    // The sum is made in 64 bits and limited before narrowing, so huge stored minutes cannot wrap
    // around. A run of 150 seconds adds 2 minutes: with 60 stored, 62 are shown.
    const int32_t shown = int32_t(std::clamp<int64_t>(minutes, INT32_MIN, INT32_MAX));
    lblCounter->setText("Tav Player started " + QString::number(state.StartCount) + " times, played music for " +
                        modMisc::FormatHoursMinutes(shown) + " hours.");

    // 3.
    lblTitle->setText("Tav Player " + QString::number(AppMajor) + "." + QString::number(AppMinor));

    // 4. The date of the program's own file; when it cannot be read the line stays as it was.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // A missing file gives a null date, which the validity check below turns away.
    const QDateTime compiled = program.exists() ? program.lastModified() : QDateTime();
    if (compiled.isValid())
        lblBuild->setText("Build #" + QString::number(AppRevision) + ", Compiled " +
                          QLocale::system().toString(compiled, QLocale::ShortFormat));

    // 5.
    txtCredits->setPlainText(QStringLiteral("Enjoy!"));
}

void frmAbout::cmdOk_Click() { hide(); }
