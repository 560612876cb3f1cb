// skingen: draws the player's own skins.
//
//   skingen FOLDER                    writes Platinum.ini, Midnight.ini and their pictures into FOLDER
//   skingen --preview SKINS OUTPUT    composes OUTPUT/<skin>.png from each skin file in SKINS
//   skingen --logo FILE               draws the about dialog's logo, in the default skin's look
//
// The committed skins/ folder is this program's output; after changing a parameter, run it on
// skins/ (the build target regenerate_skins does so) and commit the result.

#include "SkinPreview.h"
#include "SkinLook.h"
#include "SkinPainter.h"
#include "SkinWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: skingen FOLDER\n       skingen --preview SKINS OUTPUT\n"
                         "       skingen --logo FILE\n");
    return 2;
}

int generate(const QString& folder)
{
    for (const skingen::SkinLook& look : {skingen::platinumSkin(), skingen::midnightSkin()}) {
        QString error;
        if (!skingen::SkinWriter(look).write(folder, &error)) {
            std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

int preview(const QString& skins, const QString& output)
{
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "skingen: cannot create %s\n", qPrintable(output));
        return 1;
    }
    int status = 0;
    const QStringList files = QDir(skins).entryList({"*.ini"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString name = file.chopped(4);
        skingen::SkinPreview preview(skins, name);
        if (!preview.load()) {
            std::fprintf(stderr, "skingen: cannot read %s\n", qPrintable(QDir(skins).filePath(file)));
            status = 1;
            continue;
        }
        const QImage image = preview.render();
        for (const QString& problem : preview.problems()) {
            std::fprintf(stderr, "skingen: %s: %s\n", qPrintable(name), qPrintable(problem));
            status = 1;
        }
        const QString path = QDir(output).filePath(name + ".png");
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
            status = 1;
        }
    }
    return status;
}

// The about dialog shows the logo at this size, in pixels.
constexpr int LogoWidth = 61;
constexpr int LogoHeight = 165;

int logo(const QString& path)
{
    const skingen::SkinLook look = skingen::platinumSkin();
    const QImage image = skingen::SkinPainter(look).aboutLogo(QSize(LogoWidth, LogoHeight));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Drawing text needs a GUI application, but never a screen: the pictures must not depend on
    // the display the tool happens to run on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && !args[0].startsWith("--"))
        return generate(args[0]);
    if (args.size() == 3 && args[0] == "--preview")
        return preview(args[1], args[2]);
    if (args.size() == 2 && args[0] == "--logo")
        return logo(args[1]);
    return usage();
}
