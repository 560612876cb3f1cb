#include "PlayerTestHome.h"

#include "TestSongs.h"

#include "core/frmMain.h"
#include "skin/SkinFiles.h"

#include <QFile>

namespace testsupport {

namespace {
// Set once the process's registration store is the test's: by the first home, or by a registration.
bool registryChosen = false;
} // namespace

PlayerTestHome::PlayerTestHome(Skins skins)
{
    qputenv("TAVPLAYER_HOME", QFile::encodeName(dir_.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    // A registration store of the test's own, empty until the test registers the tag library
    // (before or after this): the user's store is never read or written.
    if (!registryChosen) {
        qputenv("TAV_COM_REGISTRY", QFile::encodeName(File("com-registry.txt")));
        registryChosen = true;
    }
    valid_ = dir_.isValid() && runtime_.isValid() &&
             (skins == Skins::None || QFile::link(QStringLiteral(TAV_SOURCE_DIR "/skins"), File("skins")));
}

PlayerTestHome::~PlayerTestHome() = default;

bool PlayerTestHome::Write(const QString& name, const QByteArray& bytes) const
{
    QFile file(File(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray PlayerTestHome::Read(const QString& name) const
{
    QFile file(File(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<ui::FakeDialogService::Call> PlayerTestHome::Messages() const
{
    return Dialogs.CallsOf(ui::FakeDialogService::Kind::MessageBox);
}

void ResetProgramState()
{
    state = {};
}

QImage SkinImage(const QString& key)
{
    QImage image;
    if (!skin::LoadSkinImage(key, image))
        qWarning("skin picture %s missing", qPrintable(key));
    return image;
}

uint32_t SkinColorOf(const QString& key)
{
    uint32_t color = 0;
    if (!skin::SkinColor(key, color))
        qWarning("skin colour %s missing", qPrintable(key));
    return color;
}

std::unique_ptr<frmMain> SkinnedMainWindow(ui::DialogService& dialogs, const EngineStatus* engine)
{
    auto main = std::make_unique<frmMain>(dialogs, engine);
    main->LoadSkin(state.CurrentSkin);
    return main;
}

bool RegisterTagloom(const QString& registryFile)
{
    qputenv("TAV_COM_REGISTRY", QFile::encodeName(registryFile));
    registryChosen = true;
    return RunProgram(QStringLiteral(TAV_COMREG), {QStringLiteral(TAV_TAGLOOM_LIBRARY)}, 20000);
}

} // namespace testsupport
