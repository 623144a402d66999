#pragma once
#include <QString>
#include <QStringList>

namespace quillon {

// A Windows-style INI file ("Setup.ini", "User.ini"): sections and keys compared without regard
// to letter case, values stored raw. Every call opens the file, reads or writes what it needs
// and releases it; nothing is cached. A write replaces the file atomically (a temporary file in
// the same folder, then a rename), so a crash never leaves a truncated file. Failed writes are
// silent; missing files, sections and keys read as the default.
class IniFile {
public:
    explicit IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal (or "$"/"0x" hexadecimal) whole number; anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // An integer other than 0 is true; a value that is no integer gives the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    bool ValueExists(const QString& section, const QString& key) const;

    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);

    // Several keys of one section in one atomic write; keys in the order given.
    bool WriteSection(const QString& section, const QList<QPair<QString, QString>>& values);
    bool EraseSection(const QString& section);

private:
    QString m_fileName;
};

// Whole-number parse with the INI rules above; false when the text is no integer.
bool ParseIniInteger(const QString& text, int* value);

} // namespace quillon
