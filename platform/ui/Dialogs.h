#pragma once
// Message boxes and file/folder dialogs behind one small service. The program makes the real Qt
// service and hands it to its windows by constructor; tests hand them a scripted fake instead.

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class QWidget;

namespace ui {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class DialogService {
public:
    virtual ~DialogService() = default;

    // Modal message box; the text is shown as plain text. Closing the box without a button
    // gives Cancel where the buttons have one, else the first button's result.
    virtual MsgResult MessageBox(QWidget* owner, const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons);

    // Open dialog for existing files. nameFilters are Qt-style entries such as
    // "MPEG Audio (*.mp3 *.mp2)"; their patterns match without regard to case, and "*.*" matches
    // every name. Returns the chosen paths, empty when cancelled; one path at most unless multi.
    virtual QStringList OpenFiles(QWidget* owner, const QString& title, const QStringList& nameFilters,
                                  const QString& initialDir, bool multi);

    // Save dialog; defaultSuffix (without dot, may be empty) is appended to a name typed without
    // one; confirmOverwrite asks before an existing file is chosen. Returns "" when cancelled.
    virtual QString SaveFile(QWidget* owner, const QString& title, const QStringList& nameFilters,
                             const QString& initialDir, const QString& defaultSuffix,
                             bool confirmOverwrite = true);

    // Folder chooser starting at rootDir ("" for the whole tree). Returns "" when cancelled.
    virtual QString BrowseFolder(QWidget* owner, const QString& title, const QString& rootDir);
};

// Name filters with every pattern made case-insensitive ("*.mp3" becomes "*.[mM][pP]3") and "*.*"
// made "*", for Qt's case-sensitive file dialogs.
QStringList CaseInsensitiveFilters(const QStringList& nameFilters);

// For tests: records every call and answers from queues (Ok / empty when a queue is empty).
class FakeDialogService : public DialogService {
public:
    enum class Kind { MessageBox, OpenFiles, SaveFile, BrowseFolder };
    struct Call {
        Kind kind = Kind::MessageBox;
        QWidget* owner = nullptr;
        QString title;
        QString text;             // message boxes
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        QStringList nameFilters;  // file dialogs
        QString initialDir;       // file dialogs; the root folder for BrowseFolder
        bool multi = false;
        QString defaultSuffix;
    };

    MsgResult MessageBox(QWidget* owner, const QString& text, const QString& title, MsgIcon icon,
                         MsgButtons buttons) override;
    QStringList OpenFiles(QWidget* owner, const QString& title, const QStringList& nameFilters,
                          const QString& initialDir, bool multi) override;
    QString SaveFile(QWidget* owner, const QString& title, const QStringList& nameFilters,
                     const QString& initialDir, const QString& defaultSuffix,
                     bool confirmOverwrite = true) override;
    QString BrowseFolder(QWidget* owner, const QString& title, const QString& rootDir) override;

    std::vector<Call> calls;
    std::deque<MsgResult> messageAnswers;
    std::deque<QStringList> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> folderAnswers;

    // Calls of one kind, in order.
    std::vector<Call> CallsOf(Kind kind) const;
    void Clear();
};

} // namespace ui
