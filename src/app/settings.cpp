/*
 * Reads and writes the program's kept settings in "Setup.ini", spread over the sections "Setup",
 * "ProFiles" and "LastClick". Each getter passes its section, key and default to the ini file, and
 * each setter writes the value straight back, so a setter's value is seen by the next getter. The
 * two constructors differ only in where the ini file and the output and snapshot folder defaults
 * come from.
 */
#include "settings.h"

namespace quillon {

namespace {
const QString kSetup = QStringLiteral("Setup");
const QString kProFiles = QStringLiteral("ProFiles");
const QString kLastClick = QStringLiteral("LastClick");
} // namespace

// Every path is plain concatenation, so exeFolder needs its trailing separator: "C:/Q/" gives
// "C:/Q/Output" and "C:/Q/Setup.ini", while "C:/Q" would give "C:/QOutput".
Settings::Settings(QString exeFolder)
    : m_exeFolder(std::move(exeFolder)), m_outputDefault(m_exeFolder + "Output"),
      m_snapshotDefault(m_exeFolder + "Snapshot"), m_ini(m_exeFolder + QStringLiteral("Setup.ini"))
{
}

// The folders from places are used as given; the settings folder also needs a trailing separator
// before "Setup.ini" is added.
Settings::Settings(const Places& places)
    : m_exeFolder(places.exeFolder), m_outputDefault(places.outputFolder),
      m_snapshotDefault(places.snapshotFolder),
      m_ini(places.settingsFolder + QStringLiteral("Setup.ini"))
{
}

QString Settings::outputDir() const
{
    return m_ini.readString(kSetup, QStringLiteral("OutputDir"), m_outputDefault);
}
void Settings::setOutputDir(const QString& folder)
{
    m_ini.writeString(kSetup, QStringLiteral("OutputDir"), folder);
}

QString Settings::snapshotDir() const
{
    // The key "Snapshot" holds the snapshot folder, while the count and format sit under
    // "Snapshot_count" and "Snapshot_format".
    return m_ini.readString(kSetup, QStringLiteral("Snapshot"), m_snapshotDefault);
}
void Settings::setSnapshotDir(const QString& folder)
{
    m_ini.writeString(kSetup, QStringLiteral("Snapshot"), folder);
}

QString Settings::soundFile() const
{
    // The default sound always lies in the executable's folder, with either constructor.
    return m_ini.readString(kSetup, QStringLiteral("SoundFile"), m_exeFolder + "Complete.wav");
}
void Settings::setSoundFile(const QString& file)
{
    m_ini.writeString(kSetup, QStringLiteral("SoundFile"), file);
}

int Settings::snapshotCount() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Snapshot_count"), 0);
}
void Settings::setSnapshotCount(int count)
{
    m_ini.writeInteger(kSetup, QStringLiteral("Snapshot_count"), count);
}

int Settings::snapshotFormat() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Snapshot_format"), 0);
}
void Settings::setSnapshotFormat(int index)
{
    m_ini.writeInteger(kSetup, QStringLiteral("Snapshot_format"), index);
}

int Settings::threadMode() const
{
    // The fallback is kDefaultThreadMode, 3, when the key is absent.
    return m_ini.readInteger(kSetup, QStringLiteral("ThreadMode"), kDefaultThreadMode);
}
void Settings::setThreadMode(int mode)
{
    m_ini.writeInteger(kSetup, QStringLiteral("ThreadMode"), mode);
}

bool Settings::sound() const
{
    return m_ini.readBool(kSetup, QStringLiteral("Sound"), true);
}
void Settings::setSound(bool on)
{
    m_ini.writeBool(kSetup, QStringLiteral("Sound"), on);
}

bool Settings::clipModeAccuracy() const
{
    // The ini key is "ClipMode", which defaults to true.
    return m_ini.readBool(kSetup, QStringLiteral("ClipMode"), true);
}
void Settings::setClipModeAccuracy(bool accuracy)
{
    m_ini.writeBool(kSetup, QStringLiteral("ClipMode"), accuracy);
}

int Settings::loudness() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Loudness"), 0);
}
void Settings::setLoudness(int index)
{
    m_ini.writeInteger(kSetup, QStringLiteral("Loudness"), index);
}

bool Settings::update() const
{
    return m_ini.readBool(kSetup, QStringLiteral("Update"), true);
}
void Settings::setUpdate(bool on)
{
    m_ini.writeBool(kSetup, QStringLiteral("Update"), on);
}

int Settings::autoupdate() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Autoupdate"), kDefaultAutoupdate);
}
void Settings::setAutoupdate(int interval)
{
    m_ini.writeInteger(kSetup, QStringLiteral("Autoupdate"), interval);
}

QString Settings::date() const
{
    // The default is built from a Latin-1 constant and used only when the key is absent.
    return m_ini.readString(kSetup, QStringLiteral("Date"), QString::fromLatin1(kDefaultDate));
}
void Settings::setDate(const QString& date)
{
    m_ini.writeString(kSetup, QStringLiteral("Date"), date);
}

int Settings::dateCount() const
{
    return m_ini.readInteger(kSetup, QStringLiteral("Date_count"), 0);
}
void Settings::setDateCount(int count)
{
    m_ini.writeInteger(kSetup, QStringLiteral("Date_count"), count);
}

int Settings::defaultProfile() const
{
    return m_ini.readInteger(kProFiles, QStringLiteral("Default"), 0);
}
void Settings::setDefaultProfile(int index)
{
    m_ini.writeInteger(kProFiles, QStringLiteral("Default"), index);
}

int Settings::recent(int slot) const
{
    // The slot number is built into the key, so slot 3 reads "Recent_3"; a slot never written
    // reads -1.
    return m_ini.readInteger(kProFiles, QStringLiteral("Recent_%1").arg(slot), -1);
}
void Settings::setRecent(int slot, int index)
{
    m_ini.writeInteger(kProFiles, QStringLiteral("Recent_%1").arg(slot), index);
}

QString Settings::lastClickRoot() const
{
    return m_ini.readString(kLastClick, QStringLiteral("Root"), QString());
}
void Settings::setLastClickRoot(const QString& root)
{
    m_ini.writeString(kLastClick, QStringLiteral("Root"), root);
}

int Settings::lastClickSubitem() const
{
    // With no click kept, the subitem reads -1 and the root reads an empty string.
    return m_ini.readInteger(kLastClick, QStringLiteral("Subitem"), -1);
}
void Settings::setLastClickSubitem(int item)
{
    m_ini.writeInteger(kLastClick, QStringLiteral("Subitem"), item);
}

} // namespace quillon
