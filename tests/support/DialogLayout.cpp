/*
 * Measures a laid-out dialog against its own captions: it walks the child widgets, works out the
 * room a caption needs by a rule chosen from the widget's type, and adds a line of text for each
 * shortfall. Sizes are read as they stand and nothing is resized, so the dialog needs its final
 * size and font before the call. Local helpers name a widget, compare two sizes and word the
 * result.
 */
#include "DialogLayout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QWidget>

namespace testsupport {

namespace {

QString NameOf(const QWidget* widget)
{
    // A widget without an object name goes by its class, such as QLabel.
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString Needs(const QWidget* widget, const char* what, QSize need)
{
    return QStringLiteral("%1: %2 needs %3 x %4, has %5 x %6")
        .arg(NameOf(widget), QLatin1String(what))
        .arg(need.width())
        .arg(need.height())
        .arg(widget->width())
        .arg(widget->height());
}

// Both directions must hold: 402 x 15 does not fit 289 x 30, although the height would do.
bool Fits(QSize need, QSize has) { return need.width() <= has.width() && need.height() <= has.height(); }

} // namespace

QStringList CaptionsThatDoNotFit(QWidget* dialog)
{
    QStringList problems;
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* w : children) {
        // isVisibleTo does not ask whether the dialog itself is on screen, so one that was never
        // shown can be measured. The second test leaves out children that are windows of their
        // own; it also requires the argument to be a top-level widget, or every child is skipped.
        if (!w->isVisibleTo(dialog) || w->window() != dialog)
            continue;
        // Inside its parent.
        if (QWidget* parent = w->parentWidget(); parent && !parent->rect().contains(w->geometry()))
            problems << QStringLiteral("%1: lies outside %2").arg(NameOf(w), NameOf(parent));

        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            if (label->wordWrap()) {
                const int height = label->heightForWidth(label->width());
                if (height > label->height())
                    problems << Needs(label, "wrapped text", QSize(label->width(), height));
            } else if (!Fits(label->sizeHint(), label->size())) {
                problems << Needs(label, "text", label->sizeHint());
            }
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // The caption and the button's margins (the style's wish for wider buttons aside).
            const QStyle* style = button->style();
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
            // With a text 60 wide, a margin of 6 and a frame of 2, the width needed is 60 + 2 * (6
            // + 2) = 76.
            const QSize need(text.width() + 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) + frame),
                             text.height() + 2 * frame);
            if (!Fits(need, button->size()))
                problems << Needs(button, "caption", need);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Push buttons are QAbstractButtons too, so their branch has to come before this one.
            if (button->hasHeightForWidth()) { // a caption that wraps onto more lines
                const int height = button->heightForWidth(button->width());
                if (height > button->height())
                    problems << Needs(button, "wrapped caption", QSize(button->width(), height));
            } else if (!Fits(button->sizeHint(), button->size())) {
                problems << Needs(button, "caption", button->sizeHint());
            }
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                // The widest item as the list draws it: text, frame and arrow.
                QComboBox probe;
                // A new box holding a single item gives that item's own width, so the report can
                // name it.
                probe.setFont(list->font());
                probe.addItem(list->itemText(i));
                if (probe.sizeHint().width() > list->width())
                    problems << Needs(list, "item", probe.sizeHint()) + " (" + list->itemText(i) + ")";
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                const QSize text = tabs->fontMetrics().size(Qt::TextShowMnemonic, tabs->tabText(i));
                // QRect::right() is left + width - 1: a tab ending flush in a bar 200 wide has 199
                // and passes.
                if (tab.right() >= tabs->width() || text.width() > tab.width())
                    problems << Needs(tabs, "tab", text) + " (" + tabs->tabText(i) + ")";
            }
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            // The style may cut the title's rectangle short, hence the comparison with the full
            // text width below.
            const QRect title =
                frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
            const int need = frame->fontMetrics().horizontalAdvance(frame->title());
            if (title.width() < need || title.right() >= frame->width())
                problems << Needs(frame, "title", QSize(need, title.height()));
        }
    }
    return problems;
}

} // namespace testsupport
