/*
 * Reads and writes INI files through SimpleIni with no cache: each read loads the whole file into
 * a fresh Ini, and each write loads it, changes it and stores it through QSaveFile, which writes a
 * temporary file and replaces the original only on commit. parseIniInteger supplies the number
 * rules that readInteger and readBool share.
 */
#include "ini_file.h"

#include <QFile>
#include <QSaveFile>
// Values are kept as raw bytes (UTF-8 in practice): no conversion layer is wanted.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // this translation unit holds the template definitions
#include <SimpleIni.h>

namespace quillon {

namespace {

// Loads the file into `ini`; a missing or unreadable file leaves it empty.
void load(const QString& fileName, CSimpleIniA& ini)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    ini.LoadData(data.constData(), static_cast<size_t>(data.size()));
}

// Serialises the whole document, then writes it; a short write cancels the save file so the
// original stays untouched, and commit reports whether the replacement succeeded.
bool Store(const QString& fileName, const CSimpleIniA& ini)
{
    std::string text;
    if (ini.Save(text) < 0)
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// One key per name, single-line values, "key=value" as Windows writes it.
class Ini : public CSimpleIniA {
public:
    // multiKey false makes SetValue replace an existing key instead of adding a second one, and
    // SetSpaces(false) writes key=value with no spaces around '='.
    Ini() : CSimpleIniA(/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false)
    {
        SetSpaces(false);
    }
};

} // namespace

bool parseIniInteger(const QString& text, int* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    // "$1F" gives 31 and "0x10" gives 16; other text is read as decimal after trimming, so " 42 "
    // gives 42 and "abc" fails, leaving *value untouched.
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toInt(&ok, 16);
    else
        v = t.toInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    Ini ini;
    load(m_fileName, ini);
    const char* v = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return v ? QString::fromUtf8(v) : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    int v = def;
    // A missing key reads as an empty string, which fails to parse and so yields def.
    if (!parseIniInteger(readString(section, key, QString()), &v))
        return def;
    return v;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // "2" reads as true; a value like "yes" is no integer and gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    Ini ini;
    load(m_fileName, ini);
    return ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) != nullptr;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    return writeSection(section, {{key, value}});
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeSection(const QString& section, const QList<QPair<QString, QString>>& values)
{
    Ini ini;
    load(m_fileName, ini);
    const QByteArray s = section.toUtf8();
    for (const auto& [key, value] : values)
        ini.SetValue(s.constData(), key.toUtf8().constData(), value.toUtf8().constData());
    return Store(m_fileName, ini);
}

bool IniFile::eraseSection(const QString& section)
{
    Ini ini;
    load(m_fileName, ini);
    // A null key makes SimpleIni delete the whole section.
    ini.Delete(section.toUtf8().constData(), nullptr);
    return Store(m_fileName, ini);
}

} // namespace quillon
