/*
 * Ties a slider to the playback frequency of the running song. Update copies the engine's
 * frequency into the slider and into m_lOriginalFreq; after that each slider move goes straight to
 * the engine, while Reset and closing send m_lOriginalFreq back. Code that moves the slider blocks
 * its signals first, so its own writes do not return to the engine as if the user had made them.
 */
#include "core/frmPitch.h"

#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/audio/DMC.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/Screen.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The lowest frequency the dialog takes over and restores (the slider's own lowest value).
constexpr int32_t LowestFrequency = 100;

} // namespace

frmPitch::frmPitch(::DMC& engine)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      engine_(engine)
{
    setObjectName(QStringLiteral("frmPitch"));
    // Closing unloads it: it goes once the close is done.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Pitch Control"));

    sdrFreq = new QSlider(Qt::Horizontal, this);
    sdrFreq->setObjectName(QStringLiteral("sdrFreq"));
    // Lifts the slider from Qt's initial 0 to 100, which emits valueChanged; the handler is
    // connected further down, so the engine does not hear of it.
    sdrFreq->setRange(LowestFrequency, 100000);
    sdrFreq->setSingleStep(100);
    sdrFreq->setPageStep(5000);
    sdrFreq->setTickInterval(5000);
    sdrFreq->setTickPosition(QSlider::TicksBelow);

    Label1 = new QLabel(QStringLiteral("Current Frequency:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label2 = new QLabel(QStringLiteral("0"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    // Wide enough for the highest frequency, so that the row does not move while the slider does.
    Label2->setMinimumWidth(Label2->fontMetrics().horizontalAdvance(QStringLiteral("100000 Hz")) + 4);

    cmdReset = new QPushButton(QStringLiteral("&Reset"), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdReset->setDefault(true);

    auto* row = new QHBoxLayout();
    row->addWidget(Label1);
    row->addWidget(Label2);
    row->addStretch(1);
    row->addWidget(cmdReset);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    layout->addWidget(sdrFreq);
    layout->addLayout(row);

    const QSize design(ui::PixelsFromTwipsX(DesignWidthTwips), ui::PixelsFromTwipsY(DesignHeightTwips));
    // At 96 dpi the design size is 312 by 75 pixels, 15 twips to a pixel.
    setFixedSize(design.expandedTo(layout->minimumSize()));
    ui::CentreOnScreen(this);

    ui::ConnectHandler(sdrFreq, &QSlider::valueChanged, this, &frmPitch::sdrFreq_Scroll);
    ui::ConnectHandler(cmdReset, &QPushButton::clicked, this, &frmPitch::cmdReset_Click);
    ui::ConnectHandler(new ui::ActivationWatch(this), &ui::ActivationWatch::Activated, this, &frmPitch::Form_Activate);
}

frmPitch::~frmPitch() = default;

void frmPitch::Form_Load() { Update(); }

void frmPitch::ShowFrequency() { Label2->setText(QString::number(sdrFreq->value()) + QStringLiteral(" Hz")); }

void frmPitch::SetControlsEnabled(bool enabled)
{
    sdrFreq->setEnabled(enabled);
    Label1->setEnabled(enabled);
    Label2->setEnabled(enabled);
    cmdReset->setEnabled(enabled);
}

void frmPitch::Update()
{
    // Without the block setValue would run sdrFreq_Scroll, and an idle dialog would send 100 Hz to
    // the engine.
    const QSignalBlocker quiet(sdrFreq);
    if (engine_.IsPlaying()) {
        SetControlsEnabled(true);
        sdrFreq->setValue(engine_.Frequency());
        // Read from the engine and not from the slider, which clamps to 100 to 100000 and may
        // differ from the song's own frequency.
        m_lOriginalFreq = engine_.Frequency();
    } else {
        SetControlsEnabled(false);
        sdrFreq->setValue(sdrFreq->minimum());
    }
    ShowFrequency();
}

void frmPitch::sdrFreq_Scroll()
{
    engine_.setFrequency(sdrFreq->value());
    ShowFrequency();
}

void frmPitch::cmdReset_Click()
{
    // The engine gets the stored value directly and the slider follows silently, since a value
    // sent by way of the slider could arrive clamped.
    engine_.setFrequency(m_lOriginalFreq);
    {
        const QSignalBlocker quiet(sdrFreq);
        sdrFreq->setValue(m_lOriginalFreq);
    }
    ShowFrequency();
}

void frmPitch::Form_Activate()
{
    if (state.OnTop)
        modMisc::SetTopMost(this, true);
}

void frmPitch::Form_Unload()
{
    // Only a frequency that was taken over is put back: before that there is none to return to.
    if (engine_.IsPlaying() && m_lOriginalFreq >= LowestFrequency)
        engine_.setFrequency(m_lOriginalFreq);
}

// QDialog's own handler calls reject and ignores the close if the dialog is still visible
// afterwards; as reject is empty here, the dialog would stay open. Unloaded comes last, after the
// frequency is back and the window hidden.
void frmPitch::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
    QDialog::hide();
    emit Unloaded();
}
