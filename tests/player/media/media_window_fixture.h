#pragma once
// What the tests of the tag editor and the file information window share: a program folder of
// their own with the tag library registered, a short MPEG file made by lame, and a main window
// with "Platinum" applied whose playlist window is shown and gets copies of that file, tagged by
// mutagen or byte by byte, as the adders add them.

#include "DialogLayout.h"
#include "PeerTags.h"
#include "PlayerTestHome.h"
#include "PopupDriver.h"
#include "ScratchFiles.h"
#include "TestSongs.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "media/frmId3.h"
#include "media/frmInfo.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "platform/ui/EnabledState.h"
#include "platform/ui/OwnedWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace mediawin {

// One file: its ID3v1 tag (128 bytes, or none) and its ID3v2 frames (none: no tag), the tag of
// version `V2Version`.
struct FileSpec {
    QByteArray V1;
    QList<testsupport::PeerFrame> V2;
    int V2Version = 3;
};

class Fixture {
public:
    testsupport::PlayerTestHome home;
    ui::FakeDialogService& dialogs = home.Dialogs;
    std::unique_ptr<frmMain> main;
    QByteArray mp3; // the audio of every file
    QString folder; // this case's files

    // Once per test program.
    bool Prepare()
    {
        if (!home.IsValid() || !testsupport::RegisterTagloom(home.File("com-registry.txt")))
            return false;
        const QString file = home.File("song.mp3");
        if (!testsupport::MakeMp3(file, 44100, true, 64, 0.3))
            return false;
        mp3 = testsupport::ScratchFiles::Read(file);
        return !mp3.isEmpty();
    }

    // Before each case: a fresh program state, main window and playlist window, a new folder.
    void Start(bool showWindows = true)
    {
        dialogs.Clear();
        testsupport::ResetProgramState();
        state.CurrentSkin = "Platinum";
        main = testsupport::SkinnedMainWindow(home.Dialogs);
        if (showWindows) {
            main->show();
            main->PlaylistForm->show();
        }
        folder = home.File(QString("case%1").arg(++caseNumber_));
        QDir().mkpath(folder);
    }

    void Stop()
    {
        main.reset();
        // Windows closed by the cases go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmPlaylist& Pl() { return *main->PlaylistForm; }
    ui::ListView& List() { return *main->PlaylistForm->lvwList; }

    // A copy of the MPEG file with the given tags, added to the list with a row as the adders add
    // it; the record's texts are "old ..." so that a refresh shows. Returns the path.
    QString AddFile(const QString& name, const FileSpec& spec = {})
    {
        const QString path = folder + "/" + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(mp3) != mp3.size())
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        // mutagen rewrites an ID3v1 tag it finds from the ID3v2 frames: the ID3v1 tag comes after.
        if (!spec.V2.isEmpty() && !testsupport::WriteId3v2(path, spec.V2, spec.V2Version))
            qFatal("mutagen cannot tag %s", qPrintable(path));
        if (!spec.V1.isEmpty() && !testsupport::Append(path, spec.V1))
            qFatal("cannot append to %s", qPrintable(path));
        AddRecord(path);
        return path;
    }

    // A record and its row for a path (which need not exist).
    void AddRecord(const QString& path)
    {
        PlaylistEntry record;
        record.Path = path;
        record.Seconds = 1;
        record.Title = "old title";
        record.Artist = "old artist";
        record.Album = "old album";
        record.Genre = "old genre";
        state.PlaylistEntries.push_back(record);
        Pl().AppendRows(
            std::vector<PlaylistModel::PlaylistRow>{PlaylistModel::RowOf(record, PlaylistUpperBound(), false)});
    }

    void Select(const QList<int>& rows)
    {
        for (int row = 1; row <= List().Count(); ++row)
            List().SetRowSelected(row, rows.contains(row));
    }

    // A click on row `row` (1-based), as the user clicks it.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect place = List().visualRect(List().model()->index(row - 1, 0));
        QTest::mouseClick(List().viewport(), Qt::LeftButton, modifiers, place.center());
    }

    // The row menu's "Edit ID3...": the playlist window held disabled for the editor, and the
    // editor shown owned by it. The editor, or nullptr when it closed at once.
    frmId3* OpenEditor()
    {
        Pl().Menus().menID3_Click();
        return Pl().Id3DialogIfLoaded();
    }

    // The row menu's "File Info...": the window shown owned by the playlist window.
    frmInfo& OpenInfo()
    {
        Pl().Menus().menFileInfo_Click();
        return Pl().InfoDialog();
    }

    // As a user does it: a right press on the first selected row pops up the row menu, the
    // button goes up, and the item is chosen by its access key. False when the menu did not take
    // the key.
    bool ChooseFromRowMenu(Qt::Key accessKey)
    {
        int row = 1;
        while (row < List().Count() && !List().Row(row).Selected)
            ++row;
        const QPoint at = List().visualRect(List().model()->index(row - 1, 0)).center();
        testsupport::PopupDriver hand({testsupport::PopupDriver::Release(List().viewport(), Qt::RightButton, at),
                                       testsupport::PopupDriver::Key(accessKey)});
        QTest::mousePress(List().viewport(), Qt::RightButton, {}, at);
        return hand.Finish() && !hand.Seen.isEmpty() && hand.Seen.first() == Pl().Menus().menRClick;
    }

    QStringList RowTexts(int row)
    {
        const ui::ListRow& r = List().Row(row);
        return {r.Text, r.SubItems[1], r.SubItems[2]};
    }

    std::vector<ui::FakeDialogService::Call> Messages() const { return home.Messages(); }

private:
    int caseNumber_ = 0;
};

} // namespace mediawin

Q_DECLARE_METATYPE(mediawin::FileSpec)

