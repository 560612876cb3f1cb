#pragma once
// The properties of one path. Only the path is stored; every other property is read from the file
// system at the moment it is asked for.

#include <QDateTime>
#include <QString>
#include <cstdint>

class clsFile {
public:
    clsFile() = default;
    explicit clsFile(const QString& path) : sFilename_(path) {}

    // True when the file opens for reading and lies on a fixed disk.
    bool bFixedDisk() const;
    // Creation, last-access and last-write times (local time); 1601-01-01 00:00:00 when the file
    // cannot be opened.
    QDateTime dCreated() const;
    QDateTime dLastAccessed() const;
    QDateTime dLastModified() const;
    QString sExpandedName() const;
    QString sShortName() const;

    QString sFilename() const { return sFilename_; }
    void sFilename(const QString& path) { sFilename_ = path; }

    // Windows attribute bits (1 read-only, 2 hidden, 16 folder, 32 archive, ...); -1 when the path
    // names nothing. Setting changes what Linux can hold: the read-only bit.
    int32_t eAttributes() const;
    void eAttributes(int32_t attributes);

    // Length in bytes; 0 when it cannot be read.
    int64_t lSize() const;

    QString sName() const;              // file name without folder and extension
    QString sNameAndExtension() const;  // file name with extension
    QString sExtension() const;         // extension without its dot
    QString sPath() const;              // folder, ending in "/"
    QString sDriveLetter() const;       // Linux paths name no drive: ""
    QString sPathRoot() const;          // "/" for an absolute path, "//server/share/" for a network one
    bool bNetworkPath() const;
    bool bUNCServerShare() const;
    bool bUNCServer() const;
    bool bUNC() const;
    // Drive-type code (3 fixed, 4 remote, ...) of the volume holding the file: on Linux one root
    // spans many volumes, so the file's own mount stands for its root; 1 when the path names nothing.
    int32_t eVolumeType() const;
    int32_t lVolumeSerialNo() const;    // 0 when the file cannot be opened
    QString sVolumeName() const;        // the label of the file's volume (Linux keeps none here: "")

private:
    QString sFilename_;
};
