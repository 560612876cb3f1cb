#include "core/frmSkin.h"

#include "core/frmMain.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"
#include "skin/SkinFiles.h"

#include "platform/text/CodePage.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/Screen.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {


const QString InfoSection = QStringLiteral("Info");

QLabel* MakeLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // The author's name comes from a skin's ini; under Qt's automatic format, markup in it would
    // be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The text of a readme: only a regular file of at most `limit` bytes is read; anything else
// gives no text.
bool ReadReadme(const QString& path, qint64 limit, QString& text)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > limit)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Asking for one byte more than the limit tells a full-size file from a longer one: with a
    // limit of 1048576, getting 1048577 bytes means too long.
    const QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return false; // it grew since it was measured
    text = codepage::DecodeText(bytes);
    return true;
}

// Wrapping at word boundaries costs the square of a word's length when a word is longer than a
// line (a readme of one 1 MiB word took minutes). A word this long is broken across lines in any
// case; a text holding one is wrapped at any character, which costs the text's length.
constexpr qsizetype LongestWrappedWord = 128;

bool HasOverlongWord(const QString& text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongestWrappedWord)
            return true;
    }
    return false;
}

} // namespace

frmSkin::frmSkin(frmMain& main)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(main)
{
    setObjectName(QStringLiteral("frmSkin"));
    setWindowTitle(QStringLiteral("Select Skin"));

    // The label over the list is as wide as the list: its text needs more than its design width
    // in this platform's font.
    Label1 = MakeLabel(QStringLiteral("Available skins:"), "Label1", this);
    Label1->setGeometry(ui::TwipsRect(120, 120, 2055, 255));

    lstSkins = new QListWidget(this);
    lstSkins->setObjectName(QStringLiteral("lstSkins"));
    lstSkins->setSortingEnabled(false);
    lstSkins->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSkins->setGeometry(ui::TwipsRect(120, 360, 2055, 2010));

    frmInfo = new QGroupBox(QStringLiteral("Skin Info"), this);
    frmInfo->setObjectName(QStringLiteral("frmInfo"));
    frmInfo->setGeometry(ui::TwipsRect(2280, 120, 3735, 2295));

    Label2 = MakeLabel(QStringLiteral("Author:"), "Label2", frmInfo);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setGeometry(ui::TwipsRect(120, 240, 1095, 255));

    lblAuthor = MakeLabel(QString(), "lblAuthor", frmInfo);
    lblAuthor->setGeometry(ui::TwipsRect(120, 480, 3495, 255));

    txtReadme = new QPlainTextEdit(frmInfo);
    txtReadme->setObjectName(QStringLiteral("txtReadme"));
    txtReadme->setReadOnly(true);
    txtReadme->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtReadme->setGeometry(ui::TwipsRect(120, 720, 3495, 1455));

    cmdLoad = new QPushButton(QStringLiteral("&Load"), this);
    cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    cmdLoad->setGeometry(ui::TwipsRect(3720, 2520, 1095, 375));

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdOk->setGeometry(ui::TwipsRect(4920, 2520, 1095, 375));

    setTabOrder(lstSkins, txtReadme);
    setTabOrder(txtReadme, cmdOk);
    setTabOrder(cmdOk, cmdLoad);
    lstSkins->setFocus();

    setFixedSize(ui::PixelsFromTwipsX(DesignWidthTwips), ui::PixelsFromTwipsY(DesignHeightTwips));
    ui::CentreOnScreen(this);

    ui::ConnectHandler(lstSkins, &QListWidget::itemSelectionChanged, this, &frmSkin::lstSkins_Click);
    ui::ConnectHandler(cmdLoad, &QPushButton::clicked, this, &frmSkin::cmdLoad_Click);
    ui::ConnectHandler(cmdOk, &QPushButton::clicked, this, &frmSkin::cmdOk_Click);
    ui::ConnectHandler(new ui::ActivationWatch(this), &ui::ActivationWatch::Activated, this, &frmSkin::Form_Activate);
}

frmSkin::~frmSkin() = default;

void frmSkin::reject() { cmdOk->click(); }

clsFile* frmSkin::SelectedFile() const
{
    // The selection is asked for, not the current row, because a row can be current without being
    // selected.
    const QList<QListWidgetItem*> selected = lstSkins->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = lstSkins->row(selected.first());
    if (row < 0 || row >= SkinFiles.Count())
        return nullptr;
    // Rows count from 0 and SkinFiles from 1, so row 2 gives Item(3).
    return &SkinFiles.Item(row + 1);
}

void frmSkin::Form_Activate()
{
    // 1.
    {
        // Clearing a selected row would otherwise run lstSkins_Click in the middle of the rebuild.
        const QSignalBlocker quiet(lstSkins);
        lstSkins->clear();
    }

    // 2.
    modMisc::SetTopMost(this, state.OnTop);

    // 3. The skin files in the order the folder lists them.
    SkinFiles.LoadFiles(skin::SkinsFolder() + QStringLiteral("/*.ini"), false);

    // 4. One entry per file; the current skin's is selected.
    const int32_t count = SkinFiles.Count();
    for (int32_t i = 1; i <= count; ++i) {
        const clsFile& file = SkinFiles.Item(i);
        lstSkins->addItem(modMisc::ReadINI(InfoSection, QStringLiteral("Name"), file.sFilename()));
        // The match uses the stored file name, not the displayed title, so skins sharing a title
        // stay distinct.
        if (file.sName() == state.CurrentSkin) {
            {
                const QSignalBlocker quiet(lstSkins);
                lstSkins->setCurrentRow(int(i - 1));
            }
            // The blocked signal did not call the handler, so it is called once here. SkinFiles is
            // already complete, so the row resolves even though later rows are still to be added.
            lstSkins_Click();
        }
    }
}

void frmSkin::lstSkins_Click()
{
    // 1.
    txtReadme->clear();

    const clsFile* file = SelectedFile();
    if (!file)
        return;

    // 2.
    lblAuthor->setText(modMisc::ReadINI(InfoSection, QStringLiteral("Author"), file->sFilename()));

    // 3. to 5. The readme, when it is a file the box can hold.
    const QString value = modMisc::ReadINI(InfoSection, QStringLiteral("Readme"), file->sFilename());
    const QString path = skin::ResolvePath(skin::SkinsFolder(), value);
    if (!modMisc::FileExists(path))
        return;
    QString text;
    if (ReadReadme(path, MaxReadmeBytes, text)) {
        txtReadme->setWordWrapMode(HasOverlongWord(text) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
        txtReadme->setPlainText(text);
    }
}

void frmSkin::cmdLoad_Click()
{
    // Without a selected entry there is no skin to load.
    const clsFile* file = SelectedFile();
    if (!file)
        return;
    state.CurrentSkin = file->sName();
    main_.LoadSkin(state.CurrentSkin);
}

// A selection made without Load is not applied, and the next activation drops it.
void frmSkin::cmdOk_Click() { hide(); }
