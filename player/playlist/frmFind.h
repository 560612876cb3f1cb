#pragma once
// The progress window of folder adding: a small fixed window with the search state, the running
// count, an info line and a progress bar.

#include <QElapsedTimer>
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

    // Draws the window on screen at once (a shown window only), inside the running command and
    // without running other events, even before the window system has reported it shown; at most
    // once per RedrawIntervalMs, so that thousands of steps cost no more than their texts. A state
    // not drawn is drawn by the next Redraw after the interval, or before the window hides.
    void Redraw();

    static constexpr int RedrawIntervalMs = 15;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrawNow();

    bool centred_ = false;
    QElapsedTimer lastDraw_; // invalid until the first draw of a showing
    bool drawPending_ = false;
};
