/*
 * Lets a test drive a real X server: input goes in through xdotool, the screen comes back through
 * ImageMagick's import, and the player runs as a child process in a temporary folder. Screenshot
 * first syncs this process's X connection, so that drawing already requested has reached the
 * server before the other client reads it. A PlayerProgram is prepared by its constructor, can
 * take further files through Write, is launched by Start, and is then looked up by process id in
 * Windows and judged by EndedCleanly.
 */
#include "XServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <xcb/xcb.h>

#include <cstdlib>

namespace testsupport {

bool Xdotool(const QStringList& arguments, QString* out, int timeoutMs)
{
    QProcess p;
    p.start(QStringLiteral(XDOTOOL_PROGRAM), arguments);
    // The wait also fails when xdotool could not be started. On a timeout the process still runs,
    // so it is killed and waited for before the QProcess goes out of scope.
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return true;
}

void SyncWithServer()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        qFatal("not on X11");
    xcb_connection_t* c = x11->connection();
    // The server handles one connection's requests in order, so a reply to this one shows that the
    // earlier ones are done. The focus itself is ignored; xcb leaves the reply to the caller to
    // free.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

QImage Screenshot(const QString& path)
{
    SyncWithServer();
    const QString command = QStringLiteral("%1 -silent -window root '%2'").arg(QStringLiteral(IMPORT_PROGRAM), path);
    if (std::system(command.toLocal8Bit().constData()) != 0)
        return QImage();
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

int DarkPixels(const QImage& image, const QRect& r)
{
    int dark = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence <=. The
    // rectangle must lie within the image; ShowsText clips it first.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

bool ShowsText(const QImage& screen, const QRect& r)
{
    const QRect inside = r.intersected(screen.rect());
    if (inside.isEmpty())
        return false;
    int light = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            light += qGray(screen.pixel(x, y)) > 180;
    const int area = inside.width() * inside.height();
    // For example, a 100 by 20 rectangle has an area of 2000 and needs 30 dark and 500 light
    // pixels.
    return DarkPixels(screen, inside) >= 30 && light >= area / 4;
}

PlayerProgram::PlayerProgram(const QStringList& songs)
{
    const QString folder = dir_.path();
    // The chain stops at the first failure. The skins are linked, not copied, and the runtime
    // folder is open to its owner alone.
    prepared_ = dir_.isValid() && QFile::link(QStringLiteral(TAV_BIN_DIR "/skins"), folder + "/skins") &&
                QDir().mkpath(folder + "/runtime") &&
                QFile::setPermissions(folder + "/runtime",
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QString& song : songs)
        prepared_ = prepared_ && QFile::copy(song, folder + "/" + QFileInfo(song).fileName());
}

bool PlayerProgram::Write(const QString& name, const QByteArray& bytes)
{
    QFile file(dir_.path() + "/" + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool PlayerProgram::Start()
{
    const QString folder = dir_.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVPLAYER_HOME", folder);
    env.insert("TAV_COM_REGISTRY", folder + "/registry.txt");
    env.insert("TAV_AUDIO_OUTPUT", "null");
    env.insert("XDG_RUNTIME_DIR", folder + "/runtime");
    env.insert("QT_QPA_PLATFORM", "xcb");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(QStringLiteral(TAV_BIN_DIR "/TavPlayer"), {});
    return process_.waitForStarted();
}

QStringList PlayerProgram::Windows()
{
    QString windows;
    if (!Xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(process_.processId())}, &windows))
        return {};
    return windows.split('\n', Qt::SkipEmptyParts);
}

bool PlayerProgram::EndedCleanly(QString& why)
{
    if (!process_.waitForFinished(15000)) {
        why = "the program did not end";
        return false;
    }
    if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0) {
        why = QString("the program ended %1 with code %2")
                  .arg(process_.exitStatus() == QProcess::NormalExit ? "by itself" : "by a crash")
                  .arg(process_.exitCode());
        return false;
    }
    return true;
}

} // namespace testsupport
