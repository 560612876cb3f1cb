#pragma once
// The progress window of folder adding: a small fixed window with the search state, the running
// count, an info line and a progress bar.

#include <QWidget>

class QLabel;
class QProgressBar;

class frmFind : public QWidget {
    Q_OBJECT
public:
    explicit frmFind(QWidget* parent = nullptr);

    QLabel* lblStat = nullptr;
    QLabel* lblSearch = nullptr;
    QLabel* lblInfo = nullptr;
    QProgressBar* prbProgress = nullptr;

    // Resets the caption and the two texts; runs each time the window is shown.
    void Form_Activate();

    // Shows the window without making it modal, owned by the owner's window (kept above it,
    // not a Qt child of it), centred on the screen the first time.
    void ShowOwned(QWidget* owner);

    // Redraws the window at once (a shown window only), without running other events.
    void Redraw();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool centred_ = false;
};

// The one progress window, created (hidden) on first use.
frmFind& FindWindow();
// The window when it has been created, else nullptr.
frmFind* LoadedFindWindow();
// Closes and deletes the window if it exists (shut-down).
void UnloadFindWindow();
