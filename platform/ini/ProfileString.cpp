#include "platform/ini/ProfileString.h"

#include "platform/fs/QtFileReplacement.h"
#include "platform/text/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString Trimmed(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

// A text as the C interface sees it: up to its first NUL.
QString CutAtNul(const QString& s)
{
    const qsizetype nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

// One line of the file: its bytes without the line end, and the line end ("\n", "\r\n" or "").
struct Line {
    QByteArray bytes;
    QByteArray end;
};

struct IniFile {
    bool exists = false;
    bool utf8 = true;     // else Windows-1252
    QByteArray bom;
    std::vector<Line> lines;

    QString Text(size_t i) const
    {
        return utf8 ? codepage::FromUtf8KeepingBom(lines[i].bytes) : codepage::FromWindows1252(lines[i].bytes);
    }
};

// Splits the bytes of an existing file into its lines.
void Parse(QByteArray data, IniFile& ini)
{
    ini.exists = true;
    if (data.startsWith(kBom)) {
        ini.bom = kBom;
        data.remove(0, kBom.size());
    }
    ini.utf8 = codepage::IsValidUtf8(data);
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        Line line;
        if (nl < 0) {
            line.bytes = data.mid(start);
            start = data.size();
        } else {
            qsizetype stop = nl;
            if (stop > start && data[stop - 1] == '\r')
                --stop;
            line.bytes = data.mid(start, stop - start);
            line.end = data.mid(stop, nl + 1 - stop);
            start = nl + 1;
        }
        ini.lines.push_back(std::move(line));
    }
}

// The file's bytes; false when it exists but is no regular file or cannot be read. A missing
// file gives true and *exists false.
bool ReadFile(const QString& path, QByteArray& data, bool& exists)
{
    const QFileInfo info(path);
    exists = info.exists();
    if (!exists)
        return true;
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}

// Reads and splits the file; false when it exists but is no regular file or cannot be read.
bool Load(const QString& path, IniFile& ini)
{
    QByteArray data;
    bool exists = false;
    if (!ReadFile(path, data, exists))
        return false;
    if (exists)
        Parse(std::move(data), ini);
    return true;
}

// A section header "[name]" (the last "]" closes it); sets the trimmed name.
bool IsSection(const QString& text, QString& name)
{
    const QString t = Trimmed(text);
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.lastIndexOf(u']');
    if (close < 1)
        return false;
    name = Trimmed(t.mid(1, close - 1));
    return true;
}

// A key line "name=value"; sets the trimmed name and the trimmed value.
bool IsKey(const QString& text, QString& name, QString& value)
{
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return false;
    name = Trimmed(text.left(eq));
    value = Trimmed(text.mid(eq + 1));
    return true;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section and a key lie in the file.
struct Place {
    int section = -1;      // header line of the first matching section
    int lastEntry = -1;    // last non-blank, non-comment line of that section (the header at least)
    int key = -1;          // first matching key line within that section
    QString keyName;       // its name as the file spells it
    QString value;         // its trimmed value
};

Place Find(const IniFile& ini, const QString& section, const QString& key)
{
    Place p;
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        const QString text = ini.Text(i);
        QString name;
        if (IsSection(text, name)) {
            if (p.section >= 0)
                break; // the first matching section ends here
            if (SameName(name, section)) {
                p.section = int(i);
                p.lastEntry = int(i);
            }
            continue;
        }
        if (p.section < 0)
            continue;
        const QString t = Trimmed(text);
        if (!t.isEmpty() && !t.startsWith(u';') && !t.startsWith(u'#'))
            p.lastEntry = int(i);
        QString value;
        if (p.key < 0 && IsKey(text, name, value) && SameName(name, key)) {
            p.key = int(i);
            p.keyName = name;
            p.value = value;
        }
    }
    return p;
}

QString StripQuotes(const QString& value)
{
    if (value.size() > 1 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0])
        return value.mid(1, value.size() - 2);
    return value;
}

QString Limit(const QString& value, int bufferSize)
{
    if (bufferSize <= 0)
        return QString();
    QString v = CutAtNul(value);
    if (v.size() > bufferSize - 1) {
        v.truncate(bufferSize - 1);
        if (!v.isEmpty() && v.back().isHighSurrogate())
            v.chop(1); // do not leave half a character
    }
    return v;
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& file, int bufferSize)
{
    QString def = CutAtNul(defaultValue);
    while (!def.isEmpty() && def.back() == u' ')
        def.chop(1);
    const QString sec = Trimmed(CutAtNul(section));
    const QString k = Trimmed(CutAtNul(key));
    const QString path = CutAtNul(file);
    if (sec.isEmpty() || k.isEmpty() || path.isEmpty())
        return Limit(def, bufferSize);
    IniFile ini;
    if (!Load(path, ini) || !ini.exists)
        return Limit(def, bufferSize);
    const Place p = Find(ini, sec, k);
    if (p.key < 0)
        return Limit(def, bufferSize);
    return Limit(StripQuotes(p.value), bufferSize);
}

QStringList GetPrivateProfileKeys(const QString& section, const QString& file)
{
    const QString sec = Trimmed(CutAtNul(section));
    const QString path = CutAtNul(file);
    QStringList keys;
    if (sec.isEmpty() || path.isEmpty())
        return keys;
    IniFile ini;
    if (!Load(path, ini) || !ini.exists)
        return keys;
    bool inSection = false;
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        const QString text = ini.Text(i);
        QString name, value;
        if (IsSection(text, name)) {
            if (inSection)
                break; // the first matching section ends here
            inSection = SameName(name, sec);
            continue;
        }
        if (!inSection)
            continue;
        const QString t = Trimmed(text);
        if (t.startsWith(u';') || t.startsWith(u'#'))
            continue;
        if (IsKey(text, name, value) && !name.isEmpty())
            keys << name;
    }
    return keys;
}

namespace {

// Whether the names can be written: their lines must read back as those names (a line break
// would make lines of its own, "=" ends a key, "]" a section, and a key line that begins with
// "[" may read as a section), or keys and sections no caller asked for would be written.
bool WritableNames(const QString& sec, const QString& k)
{
    static const QRegularExpression badSection(QStringLiteral("[\r\n\\]]"));
    static const QRegularExpression badKey(QStringLiteral("[\r\n=]"));
    return !sec.isEmpty() && !k.isEmpty() && !sec.contains(badSection) && !k.contains(badKey) && !k.startsWith(u'[');
}

// Sets key=value in the parsed file; false when the file already holds exactly that.
bool SetKey(IniFile& ini, const QString& sec, const QString& k, const QString& v)
{
    const Place p = Find(ini, sec, k);
    if (p.key >= 0 && p.value == v)
        return false; // nothing to change

    const QString keyLine = (p.key >= 0 ? p.keyName : k) + u'=' + v;
    const QString sectionLine = u'[' + sec + u']';

    // New lines keep the file's code page; a text Windows-1252 cannot hold turns the file into UTF-8.
    if (!ini.utf8) {
        const QString added = keyLine + sectionLine;
        if (codepage::FromWindows1252(codepage::ToWindows1252(added)) != added) {
            for (Line& line : ini.lines)
                line.bytes = codepage::FromWindows1252(line.bytes).toUtf8();
            ini.utf8 = true;
        }
    }
    auto encode = [&](const QString& text) {
        return ini.utf8 ? text.toUtf8() : codepage::ToWindows1252(text);
    };

    QByteArray eol("\n");
    for (const Line& line : ini.lines)
        if (!line.end.isEmpty()) {
            eol = line.end;
            break;
        }

    if (p.key >= 0) {
        ini.lines[size_t(p.key)].bytes = encode(keyLine);
    } else if (p.section >= 0) {
        Line& after = ini.lines[size_t(p.lastEntry)];
        if (after.end.isEmpty())
            after.end = eol;
        ini.lines.insert(ini.lines.begin() + p.lastEntry + 1, Line{encode(keyLine), eol});
    } else {
        if (!ini.lines.empty()) {
            Line& last = ini.lines.back();
            if (last.end.isEmpty())
                last.end = eol;
            if (!Trimmed(ini.Text(ini.lines.size() - 1)).isEmpty())
                ini.lines.push_back(Line{QByteArray(), eol}); // a blank line before the new section
        }
        ini.lines.push_back(Line{encode(sectionLine), eol});
        ini.lines.push_back(Line{encode(keyLine), eol});
    }
    return true;
}

QByteArray Bytes(const IniFile& ini)
{
    QByteArray data = ini.bom;
    for (const Line& line : ini.lines) {
        data += line.bytes;
        data += line.end;
    }
    return data;
}

} // namespace

ProfileWriteBatch::ProfileWriteBatch(const QString& file) : path_(CutAtNul(file))
{
    readable_ = !path_.isEmpty() && ReadFile(path_, bytes_, exists_);
    existed_ = exists_;
    original_ = bytes_;
}

bool ProfileWriteBatch::Write(const QString& section, const QString& key, const QString& value)
{
    const QString sec = Trimmed(CutAtNul(section));
    const QString k = Trimmed(CutAtNul(key));
    QString v = CutAtNul(value);
    const qsizetype lineBreak = v.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineBreak >= 0)
        v.truncate(lineBreak);
    if (!readable_ || !WritableNames(sec, k))
        return false;
    // Each write starts from the bytes the write before it gave, read as a file of them is read,
    // so that the gathered writes give exactly the file that writing them one by one would.
    IniFile ini;
    if (exists_)
        Parse(bytes_, ini);
    if (SetKey(ini, sec, k, v)) {
        bytes_ = Bytes(ini);
        exists_ = true;
    }
    return true;
}

bool ProfileWriteBatch::Commit()
{
    if (!readable_)
        return false;
    if (exists_ == existed_ && bytes_ == original_)
        return true; // the writes changed nothing
    existed_ = exists_;
    original_ = bytes_;
    // The old file stays whole until the new one is complete on disk.
    return fsio::ReplaceFileContents(path_, bytes_);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file)
{
    ProfileWriteBatch write(file);
    return write.Write(section, key, value) && write.Commit();
}
