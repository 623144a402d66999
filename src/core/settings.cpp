/*
 * Reads and writes the keys of "Setup.ini" in the sections "Setup", "ProFiles" and "LastClick",
 * going to m_ini on every call so no value is held between calls. Each getter supplies a default
 * for an absent key, and a few also replace an out-of-range value with that default. Most setters
 * read the key first and write only when the value differs, so setting the current value leaves
 * the file untouched. setLoudness and setSimultaneous write at once and leave that check to their
 * caller. The two constructors differ only in where the defaults and the file are placed.
 */
#include "settings.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace quillon {

namespace {
const QString kSetup = QStringLiteral("Setup");
const QString kProFiles = QStringLiteral("ProFiles");
const QString kLastClick = QStringLiteral("LastClick");
} // namespace

// exeFolder is joined to names with no separator, so it must end in one: "/opt/app/" gives
// "/opt/app/Output" and "/opt/app/Setup.ini". The defaults are built from m_exeFolder rather than
// the moved-from parameter, which relies on m_exeFolder being declared before them.
Settings::Settings(QString exeFolder, std::optional<bool> programFolderWritable)
    : m_exeFolder(std::move(exeFolder)), m_outputDefault(m_exeFolder + "Output"),
      m_snapshotDefault(m_exeFolder + "Snapshot"), m_programFolderWritable(programFolderWritable),
      m_ini(m_exeFolder + QStringLiteral("Setup.ini"))
{
}

// Here each default folder and the folder holding Setup.ini come separately from `places`, and
// settingsFolder must also end in a separator.
Settings::Settings(const Places& places)
    : m_exeFolder(places.exeFolder), m_outputDefault(places.outputFolder),
      m_snapshotDefault(places.snapshotFolder),
      m_programFolderWritable(places.programFolderWritable),
      m_ini(places.settingsFolder + QStringLiteral("Setup.ini"))
{
}

// A value given at construction wins. Without one, the answer is checked on each call: the folder
// must exist and be writable.
bool Settings::programFolderWritable() const
{
    if (m_programFolderWritable)
        return *m_programFolderWritable;
    const QFileInfo folder(m_exeFolder);
    return folder.isDir() && folder.isWritable();
}

QString Settings::outputDir() const
{
    return m_ini.readString(kSetup, QStringLiteral("OutputDir"), m_outputDefault);
}
void Settings::setOutputDir(const QString& folder)
{
    // The comparison uses the value as read, default included, so setting the default folder while
    // the key is absent writes nothing.
    if (outputDir() == folder)
        return;
    m_ini.writeString(kSetup, QStringLiteral("OutputDir"), folder);
}

QString Settings::snapshotDir() const
{
    return m_ini.readString(kSetup, QStringLiteral("Snapshot"), m_snapshotDefault);
}
void Settings::setSnapshotDir(const QString& folder)
{
    if (snapshotDir() == folder)
        return;
    m_ini.writeString(kSetup, QStringLiteral("Snapshot"), folder);
}

QString Settings::soundFile() const
{
    // This fallback matches the one Preferences::defaults() builds: "Complete.wav" beside the
    // executable.
    return m_ini.readString(kSetup, QStringLiteral("SoundFile"), m_exeFolder + "Complete.wav");
}
void Settings::setSoundFile(const QString& file)
{
    if (soundFile() == file)
        return;
    m_ini.writeString(kSetup, QStringLiteral("SoundFile"), file);
}

int Settings::snapshotCount() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Snapshot_count"), 0);
}
void Settings::setSnapshotCount(int count)
{
    if (snapshotCount() == count)
        return;
    m_ini.writeInteger(kSetup, QStringLiteral("Snapshot_count"), count);
}

int Settings::snapshotFormat() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Snapshot_format"), 0);
}
void Settings::setSnapshotFormat(int index)
{
    if (snapshotFormat() == index)
        return;
    m_ini.writeInteger(kSetup, QStringLiteral("Snapshot_format"), index);
}

int Settings::threadMode() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("ThreadMode"), kDefaultThreadMode);
}
void Settings::setThreadMode(int mode)
{
    if (threadMode() == mode)
        return;
    m_ini.writeInteger(kSetup, QStringLiteral("ThreadMode"), mode);
}

bool Settings::sound() const
{
    return m_ini.readBool(kSetup, QStringLiteral("Sound"), true);
}
void Settings::setSound(bool on)
{
    if (sound() == on)
        return;
    m_ini.writeBool(kSetup, QStringLiteral("Sound"), on);
}

bool Settings::clipModeAccuracy() const
{
    return m_ini.readBool(kSetup, QStringLiteral("ClipMode"), true);
}
void Settings::setClipModeAccuracy(bool accuracy)
{
    if (clipModeAccuracy() == accuracy)
        return;
    m_ini.writeBool(kSetup, QStringLiteral("ClipMode"), accuracy);
}

int Settings::loudness() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Loudness"), 0);
}
// Writes without comparing; Preferences::setLoudnessIndex makes that check first.
void Settings::setLoudness(int index)
{
    m_ini.writeInteger(kSetup, QStringLiteral("Loudness"), index);
}

bool Settings::subFolders() const
{
    return m_ini.readBool(kSetup, QStringLiteral("SubFolders"), true);
}
void Settings::setSubFolders(bool on)
{
    if (subFolders() == on)
        return;
    m_ini.writeBool(kSetup, QStringLiteral("SubFolders"), on);
}

// The result is at least 1 whatever QThread::idealThreadCount reports, so the range 1..limit is
// never empty.
int Settings::simultaneousLimit()
{
    return std::max(1, QThread::idealThreadCount());
}
// At most four at once: 4 on an eight-thread machine and 2 on a two-thread one.
int Settings::defaultSimultaneous()
{
    return std::min(4, simultaneousLimit());
}
int Settings::simultaneous() const
{
    const int n = m_ini.readInteger(kSetup, QStringLiteral("Simultaneous"), defaultSimultaneous());
    // A stored count outside 1..limit, as after moving to a machine with fewer threads, reads as
    // the default. For example, 12 on an eight-thread machine reads as 4.
    return n >= 1 && n <= simultaneousLimit() ? n : defaultSimultaneous();
}
void Settings::setSimultaneous(int count)
{
    // Writes with no comparison or range check; Preferences::setSimultaneous clamps and compares
    // first.
    m_ini.writeInteger(kSetup, QStringLiteral("Simultaneous"), count);
}

bool Settings::splitAudio() const
{
    return m_ini.readBool(kSetup, QStringLiteral("SplitAudio"), true);
}
void Settings::setSplitAudio(bool on)
{
    if (splitAudio() == on)
        return;
    m_ini.writeBool(kSetup, QStringLiteral("SplitAudio"), on);
}

int Settings::restoreList() const
{
    const int choice = m_ini.readInteger(kSetup, QStringLiteral("RestoreList"), 0);
    // Any choice outside 0..kRestoreListChoices-1, such as -1 or a hand-edited 9, reads as 0.
    return choice >= 0 && choice < kRestoreListChoices ? choice : 0;
}
void Settings::setRestoreList(int choice)
{
    if (restoreList() == choice)
        return;
    m_ini.writeInteger(kSetup, QStringLiteral("RestoreList"), choice);
}

int Settings::logsKept() const
{
    const int n = m_ini.readInteger(kSetup, QStringLiteral("LogsKept"), kDefaultLogsKept);
    // A count outside kMinLogsKept..kMaxLogsKept reads as kDefaultLogsKept.
    return n >= kMinLogsKept && n <= kMaxLogsKept ? n : kDefaultLogsKept;
}
void Settings::setLogsKept(int count)
{
    if (logsKept() == count)
        return;
    m_ini.writeInteger(kSetup, QStringLiteral("LogsKept"), count);
}

QString Settings::namePattern() const
{
    return m_ini.readString(kSetup, QStringLiteral("NamePattern"), QString());
}
void Settings::setNamePattern(const QString& pattern)
{
    if (namePattern() == pattern)
        return;
    m_ini.writeString(kSetup, QStringLiteral("NamePattern"), pattern);
}

bool Settings::besideSource() const
{
    return m_ini.readBool(kSetup, QStringLiteral("BesideSource"), false);
}
void Settings::setBesideSource(bool on)
{
    if (besideSource() == on)
        return;
    m_ini.writeBool(kSetup, QStringLiteral("BesideSource"), on);
}

int Settings::existingOutput() const
{
    // There is no range check here; Preferences passes the value through InRange and falls back to
    // 0.
    return m_ini.readInteger(kSetup, QStringLiteral("ExistingOutput"), 0);
}
void Settings::setExistingOutput(int index)
{
    if (existingOutput() == index)
        return;
    m_ini.writeInteger(kSetup, QStringLiteral("ExistingOutput"), index);
}

bool Settings::folderCovers() const
{
    return m_ini.readBool(kSetup, QStringLiteral("FolderCovers"), true);
}
void Settings::setFolderCovers(bool on)
{
    if (folderCovers() == on)
        return;
    m_ini.writeBool(kSetup, QStringLiteral("FolderCovers"), on);
}

int Settings::coverMaxSize() const
{
    // Neither the read nor the write is clamped here; Preferences holds the size within
    // 0..kMaxCoverSize.
    return m_ini.readInteger(kSetup, QStringLiteral("CoverMaxSize"), 0);
}
void Settings::setCoverMaxSize(int pixels)
{
    if (coverMaxSize() == pixels)
        return;
    m_ini.writeInteger(kSetup, QStringLiteral("CoverMaxSize"), pixels);
}

bool Settings::replayGain() const
{
    return m_ini.readBool(kSetup, QStringLiteral("ReplayGain"), false);
}
void Settings::setReplayGain(bool on)
{
    if (replayGain() != on)
        m_ini.writeBool(kSetup, QStringLiteral("ReplayGain"), on);
}

bool Settings::verifyOutputs() const
{
    return m_ini.readBool(kSetup, QStringLiteral("Verify"), false);
}
void Settings::setVerifyOutputs(bool on)
{
    if (verifyOutputs() != on)
        m_ini.writeBool(kSetup, QStringLiteral("Verify"), on);
}

bool Settings::trashSources() const
{
    return m_ini.readBool(kSetup, QStringLiteral("TrashSources"), false);
}
void Settings::setTrashSources(bool on)
{
    if (trashSources() != on)
        m_ini.writeBool(kSetup, QStringLiteral("TrashSources"), on);
}

bool Settings::update() const
{
    // With no key in the file, the default follows programFolderWritable(). An unset key can
    // therefore read differently on another install or after the folder's permissions change.
    return m_ini.readBool(kSetup, QStringLiteral("Update"), programFolderWritable());
}
void Settings::setUpdate(bool on)
{
    if (update() == on)
        return;
    m_ini.writeBool(kSetup, QStringLiteral("Update"), on);
}

int Settings::autoupdate() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Autoupdate"), kDefaultAutoupdate);
}
void Settings::setAutoupdate(int interval)
{
    if (autoupdate() == interval)
        return;
    m_ini.writeInteger(kSetup, QStringLiteral("Autoupdate"), interval);
}

QString Settings::date() const
{
    return m_ini.readString(kSetup, QStringLiteral("Date"), QString::fromLatin1(kDefaultDate));
}
void Settings::setDate(const QString& date)
{
    if (this->date() == date)
        return;
    m_ini.writeString(kSetup, QStringLiteral("Date"), date);
}

int Settings::dateCount() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Date_count"), 0);
}
void Settings::setDateCount(int count)
{
    if (dateCount() == count)
        return;
    m_ini.writeInteger(kSetup, QStringLiteral("Date_count"), count);
}

QString Settings::updateHost() const
{
    return m_ini.readString(kSetup, QStringLiteral("UpdateHost"), defaultUpdateHost());
}
QString Settings::defaultUpdateHost()
{
    // The default host is fixed at build time by QUILLON_UPDATE_HOST, and an "UpdateHost" key in
    // the file overrides it.
    return QStringLiteral(QUILLON_UPDATE_HOST);
}
void Settings::setUpdateHost(const QString& host)
{
    if (updateHost() == host)
        return;
    m_ini.writeString(kSetup, QStringLiteral("UpdateHost"), host);
}

int Settings::defaultProfile() const
{
    return m_ini.readInteger(kProFiles, QStringLiteral("Default"), 0);
}
void Settings::setDefaultProfile(int index)
{
    if (defaultProfile() == index)
        return;
    m_ini.writeInteger(kProFiles, QStringLiteral("Default"), index);
}

int Settings::recent(int slot) const
{
    // Each slot has its own key in ProFiles, so slot 2 is "Recent_2", and an absent slot reads as
    // -1.
    return m_ini.readInteger(kProFiles, QStringLiteral("Recent_%1").arg(slot), -1);
}
void Settings::setRecent(int slot, int index)
{
    if (recent(slot) == index)
        return;
    m_ini.writeInteger(kProFiles, QStringLiteral("Recent_%1").arg(slot), index);
}

QString Settings::lastClickRoot() const
{
    return m_ini.readString(kLastClick, QStringLiteral("Root"), QString());
}
void Settings::setLastClickRoot(const QString& root)
{
    if (lastClickRoot() == root)
        return;
    m_ini.writeString(kLastClick, QStringLiteral("Root"), root);
}

int Settings::lastClickSubitem() const
{
    // An absent Subitem reads as -1, just as an absent Root reads as an empty string.
    return m_ini.readInteger(kLastClick, QStringLiteral("Subitem"), -1);
}
void Settings::setLastClickSubitem(int item)
{
    if (lastClickSubitem() == item)
        return;
    m_ini.writeInteger(kLastClick, QStringLiteral("Subitem"), item);
}

} // namespace quillon
