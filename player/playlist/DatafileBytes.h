#pragma once
// Fields of a playlist file read from its bytes in memory, by the rules clsDatafile reads them
// from the file: texts with a length byte (UTF-8, or Windows-1252 when they are no UTF-8; paths
// keep bytes that are no UTF-8), 7-bit-coded numbers, and bytes past the end that read as 0 (a
// text cut by the end holds the bytes that are there). The static functions are those rules, and
// clsDatafile reads through them too.
//
// A reader only looks at the bytes, so several readers may work on one block at the same time.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>

class DatafileBytes {
public:
    // Equal texts read through one SharedTexts share one copy of their characters. Not for use by
    // two threads at once.
    class SharedTexts {
        friend class DatafileBytes;
        QHash<QByteArray, QString> m_texts; // by the bytes in the file
    };

    // Reads `bytes` (which must outlive the reader) from their first on.
    explicit DatafileBytes(QByteArrayView bytes) : m_bytes(bytes) {}

    uint8_t ReadByte();
    int32_t ReadLong();
    QString ReadStr();
    QString ReadSharedStr(SharedTexts& shared);
    QString ReadPathStrAfter(const QString& prefix);

    // The rules, on bytes already taken from a file.
    static QString Text(QByteArrayView bytes);
    static QString PathText(QByteArrayView bytes);
    // `prefix` followed by PathText(bytes), made at its size in one step.
    static QString PathTextAfter(const QString& prefix, QByteArrayView bytes);
    static QString SharedText(QByteArrayView bytes, SharedTexts& shared);
    static int32_t Long(const uint8_t buffer[4]);

private:
    // The bytes of the text whose length byte is at the offset, as far as the block holds them;
    // the offset moves past the whole text.
    QByteArrayView strBytes();

    QByteArrayView m_bytes;
    int64_t m_at = 0;
};
