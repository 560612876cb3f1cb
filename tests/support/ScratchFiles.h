#pragma once
// A temporary folder for tests that write their input files byte by byte: each write makes a new
// numbered file unless it is given a name. Header-only, on Qt Core alone.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ScratchFiles {
public:
    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

    // Writes the bytes to "f1.mp3", "f2.mp3", ... or to `name`, replacing what was there; the test
    // program stops when that fails.
    QString Write(const QByteArray& content, const QString& name = QString())
    {
        const QString path = dir_.filePath(name.isEmpty() ? QString("f%1.mp3").arg(++counter_) : name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The bytes of a file; empty when it cannot be read.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    int counter_ = 0;
};

} // namespace testsupport
