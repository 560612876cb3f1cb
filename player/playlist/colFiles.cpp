#include "playlist/colFiles.h"

#include "playlist/frmFind.h"
#include "shared/ts.h"

#include <QLabel>
#include <QProgressBar>

#include <stdexcept>

namespace {

// Lowers the search depth on every way out of LoadFiles.
struct DepthGuard {
    int32_t& depth;
    explicit DepthGuard(int32_t& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

// The running count of a search, as the progress window shows it.
QString FoundText(int32_t count)
{
    return QStringLiteral("Found ") + QString::number(count) + QStringLiteral(" files...");
}

} // namespace

int32_t colFiles::LoadFiles(const QString& pattern, bool subdirs, QProgressBar* progress, frmFind* report)
{
    if (report)
        report->Redraw();

    DepthGuard guard(depth_);
    if (depth_ == 1)
        Clear();

    const QString folder = ts::SplitPath(pattern, 4);
    const QString filePattern = ts::SplitPath(pattern, 3);
    // The folder is listed once: its subfolders, the entries that match and their count all come
    // from that one listing. Without a name part nothing can match, in this folder or below it.
    QString listedFolder, namePart;
    winfs::SplitPattern(pattern, listedFolder, namePart);
    const std::vector<winfs::FolderEntry> listing =
        namePart.isEmpty() ? std::vector<winfs::FolderEntry>() : winfs::ListFolder(listedFolder);
    const winfs::NamePattern matcher(namePart);
    std::vector<const winfs::FolderEntry*> matches;
    for (const winfs::FolderEntry& e : listing)
        if (matcher.Matches(e.Name))
            matches.push_back(&e);

    if (progress) {
        progress->setMinimum(0);
        progress->setValue(0);
        progress->setMaximum(int32_t(matches.size()) + 2);
    }

    if (subdirs && !filePattern.isEmpty()) {
        // A pattern without a folder searches below the current one.
        const QString base = folder.isEmpty() ? folder : ts::EnsureSuffix(folder, QStringLiteral("/"));
        for (const winfs::FolderEntry& e : listing) {
            const QString name = ts::StripNull(e.Name);
            // Symbolic links to folders are not followed, so a looping tree ends.
            if ((e.Kind & winfs::AttrDirectory) && !(e.Kind & winfs::AttrReparsePoint) && name != u"." &&
                name != u"..")
                LoadFiles(base + name + u'/' + filePattern, subdirs, progress, report);
        }
    }

    for (const winfs::FolderEntry* e : matches) {
        // Folders are no files; neither are devices, FIFOs, sockets and dangling links, which
        // could block or fail whoever opens them.
        if (!(e->Kind & (winfs::AttrDirectory | winfs::AttrSystem))) {
            items_.push_back(std::make_shared<clsFile>(folder + ts::StripNull(e->Name)));
            keys_.emplace_back();
        }
        if (progress)
            progress->setValue(progress->value() + 1); // beyond the maximum the bar refuses it
        if (report) {
            report->lblSearch->setText(FoundText(Count()));
            report->Redraw();
        }
    }
    return Count();
}

void colFiles::Clear()
{
    items_.clear();
    keys_.clear();
}

int32_t colFiles::IndexOfKey(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (!keys_[i].isEmpty() && keys_[i].compare(key, Qt::CaseInsensitive) == 0)
            return int32_t(i);
    return -1;
}

std::shared_ptr<clsFile> colFiles::Add(const QString& path, const QString& key)
{
    auto file = std::make_shared<clsFile>(path);
    const QString storedKey = key.isEmpty() ? path : key;
    if (IndexOfKey(storedKey) >= 0) {
        if (key.isEmpty())
            return file; // the path is stored already: not stored again, no error
        throw std::invalid_argument("colFiles::Add: key already in use");
    }
    items_.push_back(file);
    keys_.push_back(storedKey);
    return file;
}

clsFile& colFiles::Item(int32_t position) const
{
    if (position < 1 || position > Count())
        throw std::out_of_range("colFiles::Item: no such position");
    return *items_[size_t(position - 1)];
}

clsFile& colFiles::Item(const QString& key) const
{
    const int32_t i = IndexOfKey(key);
    if (i < 0)
        throw std::out_of_range("colFiles::Item: no such key");
    return *items_[size_t(i)];
}

void colFiles::Remove(int32_t position)
{
    if (position < 1 || position > Count())
        throw std::out_of_range("colFiles::Remove: no such position");
    items_.erase(items_.begin() + (position - 1));
    keys_.erase(keys_.begin() + (position - 1));
}

void colFiles::Remove(const QString& key)
{
    const int32_t i = IndexOfKey(key);
    if (i < 0)
        throw std::out_of_range("colFiles::Remove: no such key");
    items_.erase(items_.begin() + i);
    keys_.erase(keys_.begin() + i);
}

