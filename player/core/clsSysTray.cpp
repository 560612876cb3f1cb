/*
 * Keeps the picture and tip of one tray icon and hands them to the NotifyIcon hook, which does the
 * actual tray work. The hook's mouse messages come back through pichook_MouseMove and leave as
 * this class's signals, a left double-click by way of DoDefaultDblClk. Nothing arrives until
 * setSourceWindow has made the connection. The free functions at the end cut tips to length and
 * draw the numbered pictures.
 */
#include "player/core/clsSysTray.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <algorithm>

clsSysTray::clsSysTray(QObject* parent) : QObject(parent), hook_(this) {}

void clsSysTray::setSourceWindow(QWidget* window)
{
    source_ = window;
    HookSetup();
}

void clsSysTray::HookSetup()
{
    // The clicks reach this object once; a later source window keeps the same hook.
    if (hooked_)
        return;
    hooked_ = true;
    connect(&hook_, &tray::NotifyIcon::MouseMessage, this, &clsSysTray::pichook_MouseMove);
}

void clsSysTray::RemoveFromSysTray()
{
    hook_.Delete();
}

void clsSysTray::IconInSysTray()
{
    hook_.Add(icon_, shownTip_);
}

void clsSysTray::MinToSysTray()
{
    IconInSysTray();
    if (source_)
        source_->hide();
}

void clsSysTray::ChangeIcon(const QIcon& picture)
{
    icon_ = picture;
    hook_.Modify(icon_, shownTip_);
}

void clsSysTray::ChangeToolTip(const QString& text)
{
    toolTip_ = text;
    // The full text stays in toolTip_ for ToolTip(), while the hook gets the cut copy.
    shownTip_ = TrayTipText(text);
    hook_.Modify(icon_, shownTip_);
    // A minimized window's taskbar entry then names the song as well.
    if (source_ && source_->isMinimized())
        source_->setWindowTitle(text);
}

void clsSysTray::pichook_MouseMove(tray::Mouse message)
{
    if (busy_)
        return;
    busy_ = true;
    switch (message) {
    case tray::Mouse::LButtonDown: emit LButtonDown(); break;
    case tray::Mouse::LButtonUp: emit LButtonUp(); break;
    case tray::Mouse::LButtonDblClk: DoDefaultDblClk(); break;
    case tray::Mouse::RButtonDown: emit RButtonDown(); break;
    case tray::Mouse::RButtonUp: emit RButtonUp(); break;
    case tray::Mouse::RButtonDblClk: emit RButtonDblClk(); break;
    }
    busy_ = false;
}

void clsSysTray::DoDefaultDblClk()
{
    if (defaultDblClk_ && source_) {
        // Clears just the minimized bit, so a window that was maximized comes back maximized.
        source_->setWindowState(source_->windowState() & ~Qt::WindowMinimized);
        source_->show();
        // Comes before the signal, so handlers of LButtonDblClk find the icon already removed.
        RemoveFromSysTray();
    }
    emit LButtonDblClk();
}

QString TrayTipText(const QString& text)
{
    qsizetype units = 0;
    for (int chars = 0; chars < TrayTipMaxChars && units < text.size(); ++chars) {
        // A surrogate pair is two units but one character: 62 letters and an emoji count as 63
        // characters and keep all 64 units. A lone surrogate counts as one.
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size()
            && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

namespace {

// Draws picture `index` (1-based) at `size` pixels on a 32-unit grid.
QPixmap DrawTrayPicture(int index, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    // Eighteen hues around the colour wheel, 20 degrees apart.
    const int hue = (index - 1) * 360 / TrayIconCount;
    // The hue runs from 0 for picture 1 to 340 for picture 18, so it stays below 360, the end of
    // the range fromHsv accepts.
    const QColor light = QColor::fromHsv(hue, 110, 255);
    const QColor base = QColor::fromHsv(hue, 220, 215);
    const QColor dark = QColor::fromHsv(hue, 255, 110);

    QRadialGradient shade(QPointF(12, 10), 22);
    shade.setColorAt(0.0, light);
    shade.setColorAt(0.55, base);
    shade.setColorAt(1.0, dark);
    p.setPen(QPen(dark.darker(140), 1.5));
    p.setBrush(shade);
    // With half the 1.5 pen outside the ellipse, the disc spans 0.75 to 31.25 and is not clipped
    // by the 32-unit grid.
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));

    // An eighth note: a tilted head, a stem and a flag.
    const QColor ink(252, 252, 248);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The saved state confines the shift and tilt to the head; stem and flag are drawn in plain
    // grid units.
    p.save();
    p.translate(13.5, 22.0);
    p.rotate(-25);
    p.drawEllipse(QRectF(-4.6, -3.2, 9.2, 6.4));
    p.restore();
    p.drawRect(QRectF(16.4, 7.0, 1.9, 14.8));
    QPainterPath flag;
    flag.moveTo(18.3, 7.0);
    flag.cubicTo(19.5, 10.5, 24.5, 11.0, 23.0, 17.0);
    flag.cubicTo(22.6, 13.8, 20.5, 12.6, 18.3, 12.4);
    flag.closeSubpath();
    p.drawPath(flag);
    return pixmap;
}

} // namespace

QIcon TrayIcon(int index)
{
    index = std::clamp(index, 1, TrayIconCount);
    QIcon icon;
    icon.addPixmap(DrawTrayPicture(index, 16));
    icon.addPixmap(DrawTrayPicture(index, 32));
    return icon;
}
