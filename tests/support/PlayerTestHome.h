#pragma once
// A program folder for a test of the player's windows: TAVPLAYER_HOME points at a temporary folder
// ("skins" in it links to the source tree's skins unless the test writes its own), the DDE link
// lives in a private runtime folder, and the recording fake is there to hand the windows for their
// dialogs. Beside it: the
// program-wide state of a fresh start, skin look-ups, the main window with a skin applied, and the
// tag library's registration.

#include "core/EngineStatus.h"
#include "shared/AppState.h"
#include "platform/ui/Dialogs.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

class frmMain;

namespace testsupport {

class PlayerTestHome {
public:
    enum class Skins { Linked, None };

    explicit PlayerTestHome(Skins skins = Skins::Linked);
    ~PlayerTestHome();
    PlayerTestHome(const PlayerTestHome&) = delete;
    PlayerTestHome& operator=(const PlayerTestHome&) = delete;

    // The folder was made and, when asked for, the skins linked into it.
    bool IsValid() const { return valid_; }
    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.path() + "/" + name; }
    // Writes a file of the folder (settings.ini, current.playlist, ...).
    bool Write(const QString& name, const QByteArray& bytes) const;
    QByteArray Read(const QString& name) const;

    // The message boxes shown so far.
    std::vector<ui::FakeDialogService::Call> Messages() const;

    // What the test hands its windows for their dialogs.
    ui::FakeDialogService Dialogs;

private:
    QTemporaryDir dir_;
    QTemporaryDir runtime_;
    bool valid_ = false;
};

// The program state of a fresh start (state = {}): every settings value false, 0 or empty, the
// scope colours and counters 0, the playlist model and the tag buffers empty.
void ResetProgramState();

// The picture that a key of the current skin's section "Images" names, and the colour value of a
// key of its section "Colors"; a warning when the skin lacks it.
QImage SkinImage(const QString& key);
uint32_t SkinColorOf(const QString& key);

// A stand-in for what the main window asks of its engine: the answers a test sets.
struct EngineStandIn : EngineStatus {
    bool Playing = false;
    bool Paused = false;
    bool Mono = false;
    bool IsPlaying() const override { return Playing; }
    bool IsPaused() const override { return Paused; }
    bool IsMono() const override { return Mono; }
};

// A main window built on `dialogs` and given the skin CurrentSkin, without the rest of Form_Load;
// `engine`, when given, answers in place of its engine.
std::unique_ptr<frmMain> SkinnedMainWindow(ui::DialogService& dialogs, const EngineStatus* engine = nullptr);

// Registers the tag library built beside the tests in a registration store of its own:
// TAV_COM_REGISTRY names `registryFile`. False when the library or the tool is missing or fails.
bool RegisterTagloom(const QString& registryFile);

} // namespace testsupport
