#pragma once
// What the tests on a real X server (Xvfb) share: real input sent through the server by xdotool,
// and the screen as another X client reads it.

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// Runs xdotool with the arguments; true when it succeeded. Its output goes to `out`.
bool Xdotool(const QStringList& arguments, QString* out = nullptr, int timeoutMs = 10000);

// Waits until the X server has handled every request this program sent, so that another client
// sees what was drawn.
void SyncWithServer();

// The whole screen as another X client (ImageMagick's import) reads it, kept at `path`; a null
// image when the tool failed.
QImage Screenshot(const QString& path);

// The number of pixels in a rectangle darker than mid grey (text on a light background).
int DarkPixels(const QImage& image, const QRect& r);

// Whether a rectangle of the screen shows dark text on a light ground: some dark pixels, and
// light ones over a good part of it (a window that was never drawn shows one colour).
bool ShowsText(const QImage& screen, const QRect& r);

// The player program run as a user runs it, on this X server, from a program folder of its own:
// a scratch folder with the skins, the songs given and a private runtime folder; the null audio
// output.
class PlayerProgram {
public:
    // `songs`: files copied into the folder under their own names. False from Prepared() when
    // anything of it could not be made.
    explicit PlayerProgram(const QStringList& songs);
    bool Prepared() const { return prepared_; }
    QString Folder() const { return dir_.path(); }
    // A file of the program folder, such as "settings.ini"; true when it was written whole.
    bool Write(const QString& name, const QByteArray& bytes);
    // Starts the program; true when it runs.
    bool Start();
    QProcess& Process() { return process_; }
    // The program's visible windows (their X ids), as xdotool finds them by its process.
    QStringList Windows();
    // After it was told to end: waits up to 15 s for the program to end; true when it ended by
    // itself with exit code 0, else `why` says how it ended.
    bool EndedCleanly(QString& why);

private:
    QTemporaryDir dir_;
    QProcess process_;
    bool prepared_ = false;
};

} // namespace testsupport
