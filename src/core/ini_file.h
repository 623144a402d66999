#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace quillon {

// A Windows-style INI file ("Setup.ini", "User.ini"): sections and keys compared without regard
// to letter case, values stored raw (UTF-8), whitespace around keys and values ignored, lines
// starting with ";" or "#" are comments. The first occurrence of a key in a section wins.
//
// Reads take a snapshot of the whole file, parsed once, that every IniFile of the process
// shares while the file stays as it was (same inode, size and modification time); a change by
// anyone is read again at the next call. A write edits the file in place: it replaces only the
// lines of the keys it sets (or adds them at the end of their section), keeps every other line byte
// for byte, keeps the file's line-end style (LF or CR LF), and does nothing when the file already
// holds the values. The new content replaces the file atomically (a temporary file in the same
// folder, then a rename).
//
// A file that cannot be taken apart completely (a NUL byte or another control character, text
// that is not UTF-8) is damaged: its readable lines are still read, but it is never written
// over. The first refused write keeps a copy of it beside it ("<name>.damaged") and tells the
// damaged-file notifier once per file and run. A write that fails otherwise (a file that cannot be
// read, a folder in its place, a folder that cannot be written) tells the unwritable-file
// notifier once per file and run, with the reason. Missing files, sections and keys read as the
// default.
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

    // Several keys of one section in one atomic write; new keys are added in the order given.
    bool writeSection(const QString& section, const QList<QPair<QString, QString>>& values);
    bool eraseSection(const QString& section);

    // Whether the file exists and cannot be taken apart completely (so it is never written).
    bool isDamaged() const;

    // Called (on the calling thread) the first time in a run that a write to a damaged file is
    // refused, with the damaged file and the copy kept beside it (empty when no copy could be
    // made). The default notifier writes a warning to the log; null restores it.
    using DamagedFileNotifier = std::function<void(const QString& file, const QString& backup)>;
    static void setDamagedFileNotifier(DamagedFileNotifier notifier);
    // Called (on the calling thread) the first time in a run that a change cannot be stored in
    // a file that is not damaged, with the file and the reason. The default writes to the log.
    using UnwritableFileNotifier = std::function<void(const QString& file, const QString& reason)>;
    static void setUnwritableFileNotifier(UnwritableFileNotifier notifier);

    // How many times a file was read whole since the program started (the snapshots made).
    static quint64 wholeFileReads();

    // The pure text operations behind the class, on the file's bytes.
    static bool isDamagedText(const QByteArray& text);
    static bool findValue(const QByteArray& text, const QString& section, const QString& key,
                          QString* value);
    // The text with the keys set; unchanged text when every key already holds its value.
    static QByteArray withValues(const QByteArray& text, const QString& section,
                                 const QList<QPair<QString, QString>>& values);
    static QByteArray withoutSection(const QByteArray& text, const QString& section);

private:
    bool store(const QByteArray& before, const QByteArray& after);
    bool refuseUnreadable();
    void tellUnwritable(const QString& reason);

    QString m_fileName;
};

// Whole-number parse with the INI rules above; false when the text is no integer.
bool parseIniInteger(const QString& text, int* value);

} // namespace quillon
