#pragma once
// Context switches of each thread of a process, read from /proc and summed by thread name: how
// often each thread woke. Voluntary ones alone are the thread's own sleeps; the others are the
// scheduler putting it off, which a busy machine adds.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <map>
#include <string>

enum class SwitchKinds { All, VoluntaryOnly };

inline std::map<std::string, double> ThreadSwitches(const QString& process, // "self" or a pid
                                                    SwitchKinds kinds = SwitchKinds::All)
{
    std::map<std::string, double> result;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(process));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid) + "/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        std::string name;
        double switches = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = line.mid(5).trimmed().toStdString();
            else if (line.startsWith("voluntary_ctxt_switches:")
                     || (kinds == SwitchKinds::All && line.startsWith("nonvoluntary_ctxt_switches:")))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
        }
        result[name] += switches;
    }
    return result;
}
