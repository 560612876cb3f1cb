#pragma once
// Context switches (voluntary and not) of each thread of a process, read from /proc and summed by
// thread name: how often each thread woke.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <map>
#include <string>

inline std::map<std::string, double> ThreadSwitches(const QString& process) // "self" or a pid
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
            else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
        }
        result[name] += switches;
    }
    return result;
}
