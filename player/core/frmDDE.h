#pragma once
// The hidden window that serves the player's DDE link: other programs send an execute text on
// the topic "frmDDE" of the service named like the program, and its first character selects a
// transport or mode command of the main window.

#include "core/DdeCommands.h"
#include "platform/dde/DdeServer.h"

#include <QString>
#include <QWidget>

class frmDDE : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Tav Player DDE 010";
    static constexpr const char* LinkTopic = "frmDDE";
    // Design size in twips.
    static constexpr int DesignWidthTwips = 2280;
    static constexpr int DesignHeightTwips = 705;

    // Loading the window opens the link; it stays open until the window is destroyed. The window
    // is never shown. The requests run `commands`, which outlive the window.
    explicit frmDDE(DdeCommands& commands, QWidget* parent = nullptr);
    ~frmDDE() override;

    // Handler of one execute request: runs the command that the text's first character selects.
    void Form_LinkExecute(const QString& CmdStr);

    // Whether the link is open (false when another running player holds the name, or the
    // runtime folder is not usable; LinkError() says why).
    bool LinkOpen() const { return server_.IsListening(); }
    QString LinkError() const { return linkError_; }

    // The DDE service name: the program file's name without its extension.
    static QString ServiceName();

private:
    DdeCommands& commands_;
    dde::Server server_;
    QString linkError_;
};

// The number an execute text selects: the value of its first character when that is a digit
// 0 to 9, else 0 (also for an empty text).
int DdeCommandNumber(const QString& CmdStr);
