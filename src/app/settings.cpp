#include "settings.h"

namespace quillon {

namespace {
const QString kSetup = QStringLiteral("Setup");
const QString kProFiles = QStringLiteral("ProFiles");
const QString kLastClick = QStringLiteral("LastClick");
} // namespace

Settings::Settings(QString exeFolder)
    : m_exeFolder(std::move(exeFolder)), m_ini(m_exeFolder + QStringLiteral("Setup.ini"))
{
}

QString Settings::OutputDir() const
{
    return m_ini.ReadString(kSetup, QStringLiteral("OutputDir"), m_exeFolder + "Output");
}
void Settings::SetOutputDir(const QString& folder)
{
    m_ini.WriteString(kSetup, QStringLiteral("OutputDir"), folder);
}

QString Settings::SnapshotDir() const
{
    return m_ini.ReadString(kSetup, QStringLiteral("Snapshot"), m_exeFolder + "Snapshot");
}
void Settings::SetSnapshotDir(const QString& folder)
{
    m_ini.WriteString(kSetup, QStringLiteral("Snapshot"), folder);
}

QString Settings::SoundFile() const
{
    return m_ini.ReadString(kSetup, QStringLiteral("SoundFile"), m_exeFolder + "Complete.wav");
}
void Settings::SetSoundFile(const QString& file)
{
    m_ini.WriteString(kSetup, QStringLiteral("SoundFile"), file);
}

int Settings::SnapshotCount() const
{
    return m_ini.ReadInteger(kSetup, QStringLiteral("Snapshot_count"), 0);
}
void Settings::SetSnapshotCount(int count)
{
    m_ini.WriteInteger(kSetup, QStringLiteral("Snapshot_count"), count);
}

int Settings::SnapshotFormat() const
{
    return m_ini.ReadInteger(kSetup, QStringLiteral("Snapshot_format"), 0);
}
void Settings::SetSnapshotFormat(int index)
{
    m_ini.WriteInteger(kSetup, QStringLiteral("Snapshot_format"), index);
}

int Settings::ThreadMode() const
{
    return m_ini.ReadInteger(kSetup, QStringLiteral("ThreadMode"), kDefaultThreadMode);
}
void Settings::SetThreadMode(int mode)
{
    m_ini.WriteInteger(kSetup, QStringLiteral("ThreadMode"), mode);
}

bool Settings::Sound() const
{
    return m_ini.ReadBool(kSetup, QStringLiteral("Sound"), true);
}
void Settings::SetSound(bool on)
{
    m_ini.WriteBool(kSetup, QStringLiteral("Sound"), on);
}

bool Settings::ClipModeAccuracy() const
{
    return m_ini.ReadBool(kSetup, QStringLiteral("ClipMode"), true);
}
void Settings::SetClipModeAccuracy(bool accuracy)
{
    m_ini.WriteBool(kSetup, QStringLiteral("ClipMode"), accuracy);
}

bool Settings::Update() const
{
    return m_ini.ReadBool(kSetup, QStringLiteral("Update"), true);
}
void Settings::SetUpdate(bool on)
{
    m_ini.WriteBool(kSetup, QStringLiteral("Update"), on);
}

int Settings::Autoupdate() const
{
    return m_ini.ReadInteger(kSetup, QStringLiteral("Autoupdate"), kDefaultAutoupdate);
}
void Settings::SetAutoupdate(int interval)
{
    m_ini.WriteInteger(kSetup, QStringLiteral("Autoupdate"), interval);
}

QString Settings::Date() const
{
    return m_ini.ReadString(kSetup, QStringLiteral("Date"), QString::fromLatin1(kDefaultDate));
}
void Settings::SetDate(const QString& date)
{
    m_ini.WriteString(kSetup, QStringLiteral("Date"), date);
}

int Settings::DateCount() const
{
    return m_ini.ReadInteger(kSetup, QStringLiteral("Date_count"), 0);
}
void Settings::SetDateCount(int count)
{
    m_ini.WriteInteger(kSetup, QStringLiteral("Date_count"), count);
}

int Settings::DefaultProfile() const
{
    return m_ini.ReadInteger(kProFiles, QStringLiteral("Default"), 0);
}
void Settings::SetDefaultProfile(int index)
{
    m_ini.WriteInteger(kProFiles, QStringLiteral("Default"), index);
}

int Settings::Recent(int slot) const
{
    return m_ini.ReadInteger(kProFiles, QStringLiteral("Recent_%1").arg(slot), -1);
}
void Settings::SetRecent(int slot, int index)
{
    m_ini.WriteInteger(kProFiles, QStringLiteral("Recent_%1").arg(slot), index);
}

QString Settings::LastClickRoot() const
{
    return m_ini.ReadString(kLastClick, QStringLiteral("Root"), QString());
}
void Settings::SetLastClickRoot(const QString& root)
{
    m_ini.WriteString(kLastClick, QStringLiteral("Root"), root);
}

int Settings::LastClickSubitem() const
{
    return m_ini.ReadInteger(kLastClick, QStringLiteral("Subitem"), -1);
}
void Settings::SetLastClickSubitem(int item)
{
    m_ini.WriteInteger(kLastClick, QStringLiteral("Subitem"), item);
}

} // namespace quillon
