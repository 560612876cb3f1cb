/*
 * Turns an execute text from another program into a click handler of the main window. The server's
 * Execute signal leads to Form_LinkExecute, which takes its command number from DdeCommandNumber.
 */
#include "player/core/frmDDE.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
constexpr int TwipsPerPixel = 15;
}

int DdeCommandNumber(const QString& CmdStr)
{
    if (CmdStr.isEmpty())
        return 0;
    const QChar first = CmdStr.front();
    // "2" and "2abc" both give 2 (next); "x2" gives 0, which is play/pause.
    return first >= u'0' && first <= u'9' ? first.unicode() - u'0' : 0;
}

QString frmDDE::ServiceName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

frmDDE::frmDDE(DdeCommands& commands, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      commands_(commands), server_(ServiceName(), QString::fromLatin1(LinkTopic))
{
    setWindowTitle(QString::fromLatin1(Caption));
    // 2280 / 15 by 705 / 15 gives 152 x 47 pixels.
    setFixedSize(DesignWidthTwips / TwipsPerPixel, DesignHeightTwips / TwipsPerPixel);
    connect(&server_, &dde::Server::Execute, this, &frmDDE::Form_LinkExecute);
    // Listening starts after the connect, so the first request already finds its handler.
    server_.Listen(&linkError_);
}

frmDDE::~frmDDE() = default;

void frmDDE::Form_LinkExecute(const QString& CmdStr)
{
    switch (DdeCommandNumber(CmdStr)) {
    case 0: commands_.imgPlayPause_Click(); break;
    case 1: commands_.imgPrev_Click(); break;
    case 2: commands_.imgNext_Click(); break;
    case 3: commands_.imgShuffle_Click(); break;
    case 4: commands_.imgRepeat_Click(); break;
    default: break; // 5 to 9: nothing
    }
}
