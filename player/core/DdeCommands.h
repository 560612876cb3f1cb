#pragma once
// What a DDE request can run: the main window's transport and mode commands. The main window
// implements this with its button handlers; the DDE window is handed it and knows nothing else of
// the main window.

class DdeCommands {
public:
    virtual void imgPlayPause_Click() = 0;
    virtual void imgPrev_Click() = 0;
    virtual void imgNext_Click() = 0;
    virtual void imgShuffle_Click() = 0;
    virtual void imgRepeat_Click() = 0;

protected:
    ~DdeCommands() = default;
};
