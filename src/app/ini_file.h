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

    const QString& fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Decimal (or "$"/"0x" hexadecimal) whole number; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int def) const;
    // An integer other than 0 is true; a value that is no integer gives the default.
    bool readBool(const QString& section, const QString& key, bool def) const;
    bool valueExists(const QString& section, const QString& key) const;

    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);

    // Several keys of one section in one atomic write; keys in the order given.
    bool writeSection(const QString& section, const QList<QPair<QString, QString>>& values);
    bool eraseSection(const QString& section);

private:
    QString m_fileName;
};

// Whole-number parse with the INI rules above; false when the text is no integer.
bool parseIniInteger(const QString& text, int* value);

} // namespace quillon
