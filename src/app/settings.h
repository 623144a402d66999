#pragma once
#include "ini_file.h"

#include <QString>

namespace quillon {

// "Setup.ini" beside the executable: every key the program keeps, with its default. Each
// accessor reads or writes the file at once (IniFile caches nothing).
class Settings {
public:
    // exeFolder ends with a separator; "Setup.ini" lives there and the folder defaults below it.
    explicit Settings(QString exeFolder);

    static constexpr int kDefaultThreadMode = 3; // Normal
    static constexpr int kDefaultAutoupdate = 1; // every week
    static constexpr const char* kDefaultDate = "2010-02-02";
    static constexpr int kRecentCount = 10;

    const QString& ExeFolder() const { return m_exeFolder; }
    IniFile& Ini() { return m_ini; }

    // Section "Setup"
    QString OutputDir() const;
    void SetOutputDir(const QString& folder);
    QString SnapshotDir() const;
    void SetSnapshotDir(const QString& folder);
    QString SoundFile() const;
    void SetSoundFile(const QString& file);
    int SnapshotCount() const;
    void SetSnapshotCount(int count);
    int SnapshotFormat() const;
    void SetSnapshotFormat(int index);
    int ThreadMode() const;
    void SetThreadMode(int mode);
    bool Sound() const;
    void SetSound(bool on);
    bool ClipModeAccuracy() const;
    void SetClipModeAccuracy(bool accuracy);
    bool Update() const;
    void SetUpdate(bool on);
    int Autoupdate() const;
    void SetAutoupdate(int interval);
    QString Date() const;
    void SetDate(const QString& date);
    int DateCount() const;
    void SetDateCount(int count);

    // Section "ProFiles"
    int DefaultProfile() const;
    void SetDefaultProfile(int index);
    int Recent(int slot) const; // slot 1..10, -1 = empty
    void SetRecent(int slot, int index);

    // Section "LastClick"
    QString LastClickRoot() const;
    void SetLastClickRoot(const QString& root);
    int LastClickSubitem() const;
    void SetLastClickSubitem(int item);

private:
    QString m_exeFolder;
    mutable IniFile m_ini;
};

} // namespace quillon
