#include "media/frmInfo.h"

#include "shared/AppState.h"
#include "shared/modMisc.h"
#include "media/Mp3Info.h"
#include "media/PlaylistLink.h"
#include "media/modID3v1.h"
#include "media/modID3v2.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/Screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int32_t kHiddenBit = 2;
constexpr int32_t kReadOnlyBit = 1;

// The layout in twips, from the design; the captions reach further left, the file values further
// right and the check boxes a little further than designed, so that they show whole in DejaVu
// Sans, and the note takes two lines.
constexpr int kFileFrameWidth = 3270;
constexpr int kStreamFrameLeft = 3360;
constexpr int kStreamFrameWidth = 6065 - kStreamFrameLeft;
constexpr int kFrameTop = 360;
constexpr int kFrameHeight = 2055;
constexpr int kRowHeight = 255;
constexpr int kBoxHeight = 285; // a check box's own height in DejaVu Sans

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(place);
    return label;
}

// A right-aligned caption ending at `captionRight` and its value label from `valueLeft` to the
// frame's right edge, on one row of a frame (twips).
QLabel* ValueRow(QGroupBox* frame, const char* name, const QString& caption, int top, int captionRight, int valueLeft,
                 int frameWidth)
{
    MakeLabel(frame, caption, ui::TwipsRect(60, top, captionRight - 60, kRowHeight), Qt::AlignRight);
    QLabel* value = MakeLabel(frame, QStringLiteral("-"),
                              ui::TwipsRect(valueLeft, top, frameWidth - 60 - valueLeft, kRowHeight),
                              Qt::AlignLeft);
    value->setObjectName(QLatin1String(name));
    return value;
}

// A date as the system's general date form shows it: the date, and the time unless it is midnight.
QString GeneralDate(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() != QTime(0, 0)) {
        QString format = locale.timeFormat(QLocale::LongFormat);
        format.remove(u't'); // no time zone
        text += u' ' + locale.toString(when.time(), format.trimmed());
    }
    return text;
}

} // namespace

// ---- The window -----------------------------------------------------------------------------

frmInfo::frmInfo(const PlaylistLink& playlist)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), playlist_(playlist)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("File Info"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    setFont(font);
    setFixedSize(ui::PixelsFromTwipsX(WidthTwips), ui::PixelsFromTwipsY(HeightTwips));
    BuildControls();

    connect(chkHidden, &QCheckBox::clicked, this, &frmInfo::chkHidden_Click);
    connect(chkReadonly, &QCheckBox::clicked, this, &frmInfo::chkReadonly_Click);
    connect(Command1, &QPushButton::clicked, this, &frmInfo::Command1_Click);
    connect(new ui::ActivationWatch(this), &ui::ActivationWatch::Activated, this, &frmInfo::Form_Activate);
}

void frmInfo::BuildControls()
{
    txtLocation = new QLineEdit(this);
    txtLocation->setObjectName(QStringLiteral("txtLocation"));
    txtLocation->setEnabled(false);
    txtLocation->setGeometry(ui::TwipsRect(50, 50, 6015, 315));

    frmFile = new QGroupBox(QStringLiteral("File Info"), this);
    frmFile->setObjectName(QStringLiteral("frmFile"));
    frmFile->setGeometry(ui::TwipsRect(50, kFrameTop, kFileFrameWidth, kFrameHeight));
    lblSize = ValueRow(frmFile, "lblSize", QStringLiteral("Size:"), 240, 975, 1080, kFileFrameWidth);
    lblCreated = ValueRow(frmFile, "lblCreated", QStringLiteral("Created:"), 600, 975, 1080, kFileFrameWidth);
    lblModified = ValueRow(frmFile, "lblModified", QStringLiteral("Modified:"), 840, 975, 1080, kFileFrameWidth);
    lblLastAccessed =
        ValueRow(frmFile, "lblLastAccessed", QStringLiteral("Accessed:"), 1080, 975, 1080, kFileFrameWidth);
    chkHidden = new QCheckBox(QStringLiteral("Hidden"), frmFile);
    chkHidden->setObjectName(QStringLiteral("chkHidden"));
    chkHidden->setGeometry(ui::TwipsRect(120, 1680, 1260, kBoxHeight));
    chkReadonly = new QCheckBox(QStringLiteral("Read Only"), frmFile);
    chkReadonly->setObjectName(QStringLiteral("chkReadonly"));
    chkReadonly->setGeometry(ui::TwipsRect(1440, 1680, 1260, kBoxHeight));

    frmStream = new QGroupBox(QStringLiteral("Mp3 Info"), this);
    frmStream->setObjectName(QStringLiteral("frmStream"));
    frmStream->setGeometry(ui::TwipsRect(kStreamFrameLeft, kFrameTop, kStreamFrameWidth, kFrameHeight));
    const struct {
        QLabel** label;
        const char* name;
        const char* caption;
    } streamRows[] = {
        {&lblLength, "lblLength", "Length:"},   {&lblBitrate, "lblBitrate", "Bitrate:"},
        {&lblFrequency, "lblFrequency", "Frequency:"}, {&lblMode, "lblMode", "Mode:"},
        {&lblFrames, "lblFrames", "Frames:"},   {&lblVersion, "lblVersion", "Version:"},
        {&lblTags, "lblTags", "Tags:"},
    };
    int top = 240;
    for (const auto& row : streamRows) {
        *row.label = ValueRow(frmStream, row.name, QString::fromLatin1(row.caption), top, 1000, 1050, kStreamFrameWidth);
        top += 240;
    }

    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(ui::TwipsRect(4920, 2520, 1095, 375));
    Command1->setDefault(true);

    QLabel* note = MakeLabel(this, QStringLiteral("Note: You can select other files without closing this window."),
                             ui::TwipsRect(120, 2490, 4695, 450), Qt::AlignLeft);
    note->setWordWrap(true);
}

void frmInfo::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        ui::CentreOnScreen(this);
    }
    // Shown by the program: filled at once, before the window system reports it active.
    if (!event->spontaneous())
        UpdateInfo();
    QDialog::showEvent(event);
}

// ---- Filling --------------------------------------------------------------------------------

void frmInfo::UpdateInfo()
{
    // 1. The first selected row names the entry; with none selected the entry stays.
    const ui::ListView& list = playlist_.List();
    for (int32_t row = 1; row <= list.Count(); ++row) {
        if (list.RowSelected(row)) {
            state.FileInfoShownIndex = list.RowTag(row).toInt();
            break;
        }
    }

    // 2. Its path, with the end in view. An entry removed since it was shown shows nothing.
    const int32_t index = state.FileInfoShownIndex;
    const QString path =
        index >= 0 && index <= PlaylistUpperBound() ? state.PlaylistEntries[size_t(index)].Path : QString();
    txtLocation->setText(path);
    txtLocation->end(false);

    // 3.-6. The file's size, times and attributes. A path that names nothing has none of them:
    // its labels show no value, not a size of 0 and the first day of the file-time count.
    ShownFile.sFilename(path);
    const bool exists = ShownFile.eAttributes() != -1;
    const QString none = QStringLiteral("-");
    lblSize->setText(exists ? QLocale::system().toString(qlonglong(ShownFile.lSize())) + QStringLiteral(" bytes") : none);
    lblCreated->setText(exists ? GeneralDate(ShownFile.dCreated()) : none);
    lblModified->setText(exists ? GeneralDate(ShownFile.dLastModified()) : none);
    lblLastAccessed->setText(exists ? GeneralDate(ShownFile.dLastAccessed()) : none);
    chkHidden_Click();
    chkReadonly_Click();

    // 7.-9. The stream.
    Mp3Info info;
    info.setFilename(path);
    info.GetMPEGInfo();
    lblLength->setText(modMisc::FormatTime(info.Seconds(), false));
    lblBitrate->setText(QString::number(info.BitRate()) + QStringLiteral(" kbps"));
    lblFrequency->setText(QString::number(info.Frequency()) + QStringLiteral(" Hz"));
    lblFrames->setText(QString::number(info.Frames()));
    lblMode->setText(info.Mode());
    lblVersion->setText(info.VersionLayer());

    // 10. The kinds of tag.
    QString tags;
    if (modID3v1::HasID3v1(path))
        tags = QStringLiteral("ID3v1");
    if (modID3v2::HasID3v2(path))
        tags = tags.isEmpty() ? QStringLiteral("ID3v2.x") : tags + QStringLiteral(", ID3v2.x");
    lblTags->setText(tags.isEmpty() ? QStringLiteral("None") : tags);
}

// ---- Handlers -------------------------------------------------------------------------------

void frmInfo::Form_Activate()
{
    if (state.OnTop)
        modMisc::SetTopMost(this, true);
    UpdateInfo();
}

// The boxes show the file's attributes and nothing else: a click is taken back at once. A path
// that names nothing has no attributes.
void frmInfo::chkHidden_Click()
{
    const int32_t attributes = ShownFile.eAttributes();
    chkHidden->setChecked(attributes != -1 && (attributes & kHiddenBit) != 0);
}

void frmInfo::chkReadonly_Click()
{
    const int32_t attributes = ShownFile.eAttributes();
    chkReadonly->setChecked(attributes != -1 && (attributes & kReadOnlyBit) != 0);
}

// The playlist window was never disabled for this window: it is left as the tag editor keeps it.
void frmInfo::Command1_Click()
{
    close();
}

void frmInfo::closeEvent(QCloseEvent* event)
{
    // Unloaded (deleted later, so that the click that closed it can finish).
    QWidget::closeEvent(event);
    emit Unloaded();
}

void frmInfo::reject()
{
    Command1_Click();
}
