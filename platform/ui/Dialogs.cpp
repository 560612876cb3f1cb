/*
 * Asks the user through modal Qt message boxes and file dialogs, or, in the fake, records each
 * request and answers from queues filled beforehand. The real methods build their dialog on the
 * stack, run it with exec() and return once the user has finished; a cancelled file or folder
 * dialog gives an empty result. Name filters go through a rewrite that makes their patterns match
 * either case. The fake's methods share one list of calls, in the order made, and keep a separate
 * answer queue per kind of dialog, so the order of answers matters only within a kind.
 */
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace ui {
namespace {

// A new call of the fake, recorded with what every kind has; the caller fills in the rest.
FakeDialogService::Call& Record(std::vector<FakeDialogService::Call>& calls, FakeDialogService::Kind kind,
                                QWidget* owner, const QString& title)
{
    // The reference points into the vector and holds only until the next call is recorded, so
    // callers fill in their fields at once and don't keep it.
    FakeDialogService::Call& call = calls.emplace_back();
    call.kind = kind;
    call.owner = owner;
    call.title = title;
    return call;
}

// The fake's next queued answer, or `none` when the queue is empty.
template <typename Answer>
Answer NextAnswer(std::deque<Answer>& answers, Answer none)
{
    // An unprepared message box thus answers Ok, and the file and folder requests answer as if
    // cancelled.
    if (answers.empty())
        return none;
    // Moved out before the pop, which destroys the element that front() refers to.
    Answer next = std::move(answers.front());
    answers.pop_front();
    return next;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgResult result;
};

// The order matters: MessageBox makes the first entry the default button and, where the set has no
// Cancel, the escape button too.
std::vector<ButtonSpec> ButtonsOf(MsgButtons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case MsgButtons::Ok: return {{B::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel: return {{B::Ok, MsgResult::Ok}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}};
    case MsgButtons::YesNoCancel:
        return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::RetryCancel: return {{B::Retry, MsgResult::Retry}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{B::Abort, MsgResult::Abort}, {B::Retry, MsgResult::Retry}, {B::Ignore, MsgResult::Ignore}};
    }
    return {{B::Ok, MsgResult::Ok}};
}

QMessageBox::Icon IconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// "*.mp3" -> "*.[mM][pP]3"; "*.*" -> "*".
QString CaseInsensitivePattern(const QString& pattern)
{
    // As a wildcard "*.*" demands a dot in the name; "*" also lets through files such as "README".
    if (pattern == u"*.*")
        return QStringLiteral("*");
    QString out;
    for (QChar c : pattern) {
        const QChar lower = c.toLower(), upper = c.toUpper();
        // Digits, dots and wildcards have no case and pass through unchanged; a letter gives the
        // same pair whichever case it came in.
        if (lower != upper)
            out += u'[' + QString(lower) + QString(upper) + u']';
        else
            out += c;
    }
    return out;
}

// Without an owner the modality is left alone, and exec() then blocks the whole application.
void ConfigureFileDialog(QFileDialog& dialog, const QStringList& nameFilters)
{
    // Modal to its owner window only: the player's other windows keep working while it is open.
    if (dialog.parentWidget())
        dialog.setWindowModality(Qt::WindowModal);
    // Keeps the rewritten patterns, such as "*.[mM][pP]3", out of the filter list the user sees;
    // only the label remains.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(CaseInsensitiveFilters(nameFilters));
}

} // namespace

QStringList CaseInsensitiveFilters(const QStringList& nameFilters)
{
    // The first group is greedy, so only the last parentheses count as patterns: "Audio (all)
    // (*.mp3)" keeps "Audio (all) " as its label. A filter without closing parentheses is taken as
    // bare patterns.
    static const QRegularExpression inParens(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    QStringList out;
    for (const QString& filter : nameFilters) {
        const QRegularExpressionMatch m = inParens.match(filter);
        const QString label = m.hasMatch() ? m.captured(1) : QString();
        const QString patterns = m.hasMatch() ? m.captured(2) : filter;
        QStringList converted;
        for (const QString& p : patterns.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts))
            converted << CaseInsensitivePattern(p);
        // Patterns may come separated by semicolons or blanks but leave separated by spaces, the
        // form Qt reads: "Music (*.mp3;*.m3u)" becomes "Music (*.[mM][pP]3 *.[mM]3[uU])".
        out << (m.hasMatch() ? label + u'(' + converted.join(u' ') + u')' : converted.join(u' '));
    }
    return out;
}

// Sets no window modality, so unlike an owned file dialog it blocks all the application's windows
// while open.
MsgResult DialogService::MessageBox(QWidget* owner, const QString& text, const QString& title, MsgIcon icon,
                                    MsgButtons buttons)
{
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    // Otherwise Qt guesses the format, and a text containing something like "<b>" could be shown
    // as markup.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(IconOf(icon));
    const std::vector<ButtonSpec> specs = ButtonsOf(buttons);
    QMessageBox::StandardButtons standard;
    for (const ButtonSpec& s : specs)
        standard |= s.button;
    box.setStandardButtons(standard);
    box.setDefaultButton(specs.front().button);
    // Escape or closing the box counts as Cancel where the set has it, else as the first button:
    // Cancel for YesNoCancel, Yes for YesNo, Abort for AbortRetryIgnore.
    QMessageBox::StandardButton escape = specs.front().button;
    for (const ButtonSpec& s : specs)
        if (s.result == MsgResult::Cancel)
            escape = s.button;
    box.setEscapeButton(escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonSpec& s : specs)
        if (clicked == box.button(s.button))
            return s.result;
    // Reached when the box ended with none of its buttons recorded as clicked; that is treated
    // like Escape.
    for (const ButtonSpec& s : specs)
        if (s.button == escape)
            return s.result;
    return specs.front().result;
}

QStringList DialogService::OpenFiles(QWidget* owner, const QString& title, const QStringList& nameFilters,
                                     const QString& initialDir, bool multi)
{
    QFileDialog dialog(owner, title, initialDir);
    ConfigureFileDialog(dialog, nameFilters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList files = dialog.selectedFiles();
    if (!multi && files.size() > 1)
        files = files.mid(0, 1);
    return files;
}

// Returns an empty string on cancel. Qt appends defaultSuffix to a name typed without one.
QString DialogService::SaveFile(QWidget* owner, const QString& title, const QStringList& nameFilters,
                                const QString& initialDir, const QString& defaultSuffix,
                                bool confirmOverwrite)
{
    QFileDialog dialog(owner, title, initialDir);
    ConfigureFileDialog(dialog, nameFilters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Qt's option is the negative one, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString DialogService::BrowseFolder(QWidget* owner, const QString& title, const QString& rootDir)
{
    // rootDir is only where browsing starts; the user can still move above it.
    QFileDialog dialog(owner, title, rootDir.isEmpty() ? QDir::homePath() : rootDir);
    if (owner)
        dialog.setWindowModality(Qt::WindowModal);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

MsgResult FakeDialogService::MessageBox(QWidget* owner, const QString& text, const QString& title, MsgIcon icon,
                                        MsgButtons buttons)
{
    Call& c = Record(calls, Kind::MessageBox, owner, title);
    c.text = text;
    c.icon = icon;
    c.buttons = buttons;
    return NextAnswer(messageAnswers, MsgResult::Ok);
}

QStringList FakeDialogService::OpenFiles(QWidget* owner, const QString& title, const QStringList& nameFilters,
                                         const QString& initialDir, bool multi)
{
    Call& c = Record(calls, Kind::OpenFiles, owner, title);
    c.nameFilters = nameFilters;
    c.initialDir = initialDir;
    c.multi = multi;
    return NextAnswer(openAnswers, QStringList());
}

// The overwrite flag is not recorded, so a test can't check it from the call list.
QString FakeDialogService::SaveFile(QWidget* owner, const QString& title, const QStringList& nameFilters,
                                    const QString& initialDir, const QString& defaultSuffix, bool)
{
    Call& c = Record(calls, Kind::SaveFile, owner, title);
    c.nameFilters = nameFilters;
    c.initialDir = initialDir;
    c.defaultSuffix = defaultSuffix;
    return NextAnswer(saveAnswers, QString());
}

QString FakeDialogService::BrowseFolder(QWidget* owner, const QString& title, const QString& rootDir)
{
    // The starting folder is stored in initialDir, the field the file dialogs use as well.
    Record(calls, Kind::BrowseFolder, owner, title).initialDir = rootDir;
    return NextAnswer(folderAnswers, QString());
}

// Returns copies in call order, which stay valid after Clear() or further calls.
std::vector<FakeDialogService::Call> FakeDialogService::CallsOf(Kind kind) const
{
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

// Drops unused answers along with the calls, so that leftovers can't answer a later request.
void FakeDialogService::Clear()
{
    calls.clear();
    messageAnswers.clear();
    openAnswers.clear();
    saveAnswers.clear();
    folderAnswers.clear();
}

} // namespace ui
