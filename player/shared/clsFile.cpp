/*
 * Answers questions about one stored path by handing it to the ts and winfs functions. Nothing is
 * cached, so each getter costs a new lookup and two calls can disagree when the file changes in
 * between.
 */
#include "shared/clsFile.h"

#include "shared/ts.h"

bool clsFile::bFixedDisk() const
{
    return ts::GetOpenFileInfo(sFilename_).fFixedDisk != 0;
}

QDateTime clsFile::dCreated() const
{
    return ts::FileTimeToDate(ts::GetFileInformation(sFilename_).CreationTime);
}

QDateTime clsFile::dLastAccessed() const
{
    return ts::FileTimeToDate(ts::GetFileInformation(sFilename_).LastAccessTime);
}

QDateTime clsFile::dLastModified() const
{
    // GetShortName cuts the path at its first NUL and gives "" when it names nothing, in which
    // case the time read is zero and the date is the 1601 one.
    return ts::FileTimeToDate(ts::GetFileInformation(ts::GetShortName(sFilename_)).LastWriteTime);
}

QString clsFile::sExpandedName() const
{
    return ts::GetExpandedName(sFilename_);
}

QString clsFile::sShortName() const
{
    return ts::GetShortName(sFilename_);
}

int32_t clsFile::eAttributes() const
{
    return ts::GetAttributes(sFilename_);
}

void clsFile::eAttributes(int32_t attributes)
{
    winfs::SetFileAttributes(sFilename_, uint32_t(attributes));
}

int64_t clsFile::lSize() const
{
    winfs::FindEntry entry;
    // The directory entry gives the size without opening the file, so a file that may not be read
    // still has a length. Folders and system entries fall through to GetFileLength, which answers
    // 0 for them.
    if (winfs::GetEntry(sFilename_, entry) && !(entry.Attributes & (winfs::AttrDirectory | winfs::AttrSystem)))
        return entry.Size;
    return ts::GetFileLength(sFilename_);
}

QString clsFile::sName() const
{
    return ts::SplitPath(sFilename_, 1);
}

QString clsFile::sNameAndExtension() const
{
    return ts::SplitPath(sFilename_, 3);
}

QString clsFile::sExtension() const
{
    return ts::SplitPath(sFilename_, 2);
}

QString clsFile::sPath() const
{
    return ts::SplitPath(sFilename_, 4);
}

QString clsFile::sDriveLetter() const
{
    return QString(); // Linux paths name no drive
}

QString clsFile::sPathRoot() const
{
    QString root = ts::GetPathRoot(sFilename_);
    // "//server/share" gains its closing "/" here; "/" already has one, and the empty root of a
    // relative path must stay empty.
    if (!root.trimmed().isEmpty() && !root.endsWith(u'/'))
        root += u'/';
    return root;
}

bool clsFile::bNetworkPath() const
{
    return ts::PathIsNetworkPath(sFilename_);
}

bool clsFile::bUNCServerShare() const
{
    return ts::PathIsUNCServerShare(sFilename_);
}

bool clsFile::bUNCServer() const
{
    return ts::PathIsUNCServer(sFilename_);
}

bool clsFile::bUNC() const
{
    return ts::PathIsUNC(sFilename_);
}

int32_t clsFile::eVolumeType() const
{
    return int32_t(winfs::GetDriveType(sFilename_));
}

int32_t clsFile::lVolumeSerialNo() const
{
    // A serial number with its top bit set comes out negative.
    return int32_t(ts::GetFileInformation(sFilename_).VolumeSerialNumber);
}

QString clsFile::sVolumeName() const
{
    return ts::GetVolumeInfo(sFilename_).VolumeName;
}
