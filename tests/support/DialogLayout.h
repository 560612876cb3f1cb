#pragma once
// Whether a dialog shows every caption whole in the font it is drawn with: each label, button,
// check box (one whose caption wraps, at its height), list, tab and frame title that is not hidden
// fits its control, and each control lies inside its parent.

#include <QStringList>

class QWidget;

namespace testsupport {

// The problems found, one line each ("lblCounter: text needs 402 x 15, has 289 x 30"); empty when
// everything fits.
QStringList CaptionsThatDoNotFit(QWidget* dialog);

} // namespace testsupport
