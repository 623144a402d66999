/*
 * Keeps user profiles in numbered Save_ sections of an INI file and appends them to the in-memory
 * profile list. load() reads each section whose Index is not -1, builds it on the catalogue
 * profile that Index names, and records in m_sectionProfile which list entry each section became.
 * save() shifts every section one place down, dropping the last, then writes the task into Save_1
 * and appends a matching profile. menuEntries() pairs the file's names with those recorded
 * indices. The free functions keep a recent-profile list in Settings and load the catalogue
 * together with the user profiles.
 */
#include "user_profiles.h"

#include "core/settings.h"
#include "profile_text.h"

namespace quillon {

namespace {

QString SectionName(int n)
{
    return QStringLiteral("Save_%1").arg(n);
}

// The keys of a section, in the order the program writes them.
const QStringList& SectionKeys()
{
    static const QStringList keys = {
        QStringLiteral("Index"),         QStringLiteral("Name"),
        QStringLiteral("categoryid"),    QStringLiteral("Width"),
        QStringLiteral("Height"),        QStringLiteral("Video_Bitrate"),
        QStringLiteral("Frame_Rate"),    QStringLiteral("Sample_Rate"),
        QStringLiteral("Audio_Bitrate"), QStringLiteral("Channels"),
        QStringLiteral("Interpolation"), QStringLiteral("ResizeStyle"),
        QStringLiteral("Zoom"),          QStringLiteral("AudioEncoder"),
        QStringLiteral("VideoEncoder"),  QStringLiteral("Norm"),
        QStringLiteral("Formate"),       QStringLiteral("Bit_Depth")};
    return keys;
}

// 64-bit rates are stored as their low 32 bits.
QString Low32(int64_t value)
{
    // Through uint32_t the low 32 bits are kept, and int32_t reads them as signed, so 3000000000
    // is written as -1294967296.
    return QString::number(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

QString RealText(double value)
{
    return shortestDecimal(value);
}

} // namespace

UserProfileStore::UserProfileStore(QString userIniPath) : m_ini(std::move(userIniPath))
{
    // -1 marks a section that has no profile in the list.
    m_sectionProfile.fill(-1);
}

void UserProfileStore::load(ProfileList& list, int catalogueLast)
{
    // Reset first, so that a second load keeps no index from an earlier list.
    m_sectionProfile.fill(-1);
    for (int n = 1; n <= kSections; ++n) {
        const QString s = SectionName(n);
        const int base = m_ini.readInteger(s, QStringLiteral("Index"), -1);
        // -1 marks an empty section, and a missing Index reads as -1 too.
        if (base == -1)
            continue;
        Profile f;
        // Only a catalogue profile serves as the base. Any other Index starts from a default
        // Profile, and fields the section does not hold stay as in the base.
        if (base >= 0 && base <= catalogueLast && base < static_cast<int>(list.size()))
            f = list[base];
        auto whole = [&](const char* key) {
            // A missing integer key reads as -1.
            return m_ini.readInteger(s, QString::fromLatin1(key), -1);
        };
        auto text = [&](const char* key) {
            return m_ini.readString(s, QString::fromLatin1(key), QString());
        };
        f.Name = text("Name");
        f.Category = whole("categoryid");
        f.Width = whole("Width");
        f.Height = whole("Height");
        f.Video_Bitrate = whole("Video_Bitrate");
        double rate = -1.0;
        // The frame rate is stored as text so that fractions survive. A missing or unreadable rate
        // gives -1.
        if (!parseReal(text("Frame_Rate"), &rate))
            rate = -1.0;
        f.Frame_Rate = rate;
        f.Sample_Rate = whole("Sample_Rate");
        f.Audio_Bitrate = whole("Audio_Bitrate");
        f.Channels = whole("Channels");
        f.Interpolation = whole("Interpolation");
        f.ResizeStyle = whole("ResizeStyle");
        f.Zoom = whole("Zoom");
        f.AudioEncoder = text("AudioEncoder");
        f.VideoEncoder = text("VideoEncoder");
        f.Norm = whole("Norm");
        f.Formate = whole("Formate");
        f.BitDepth = whole("Bit_Depth"); // -1 when absent: the encoder's own depth
        list.push_back(f);
        // Sections are read from 1 upward, so list order follows section order.
        m_sectionProfile[n - 1] = static_cast<int>(list.size()) - 1;
    }
}

int UserProfileStore::save(ProfileList& list, const TaskRecord& task, const QString& name)
{
    const QStringList& keys = SectionKeys();
    // Make room: every section from 2 to 20 exists afterwards, empty ones with "Index" -1.
    for (int n = kSections - 1; n >= 1; --n) {
        const QString from = SectionName(n);
        QList<QPair<QString, QString>> values;
        for (const QString& key : keys) {
            QString v;
            if (key == QLatin1String("Name") || key == QLatin1String("AudioEncoder") ||
                key == QLatin1String("VideoEncoder")) {
                // The name and encoders are copied as read. Every other key goes through its
                // integer reading, so a missing key becomes -1 in the target section.
                v = m_ini.readString(from, key, QString());
            } else if (key == QLatin1String("Frame_Rate")) {
                double rate = -1.0;
                if (!parseReal(m_ini.readString(from, key, QString()), &rate))
                    rate = -1.0;
                // The rate is re-read as a real and rewritten in shortest form, -1 when absent.
                v = RealText(rate);
            } else {
                v = QString::number(m_ini.readInteger(from, key, -1));
            }
            values.append({key, v});
        }
        // Working backward, each section is read before it is overwritten: the next-to-last goes
        // into the last first, and Save_1 goes into Save_2 last.
        m_ini.writeSection(SectionName(n + 1), values);
        // The recorded indices move with their sections. Slot 0 is replaced after Save_1 is
        // written.
        m_sectionProfile[n] = m_sectionProfile[n - 1];
    }

    // Every saved profile gets categoryid 2, matching f.Category below.
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("Index"), QString::number(task.ProfileIndex)},
        {QStringLiteral("Name"), name},
        {QStringLiteral("categoryid"), QStringLiteral("2")},
        {QStringLiteral("Width"), QString::number(task.Width)},
        {QStringLiteral("Height"), QString::number(task.Height)},
        {QStringLiteral("Video_Bitrate"), Low32(task.Video_Bitrate)},
        {QStringLiteral("Frame_Rate"), RealText(task.Frame_Rate)},
        {QStringLiteral("Sample_Rate"), Low32(task.Sample_Rate)},
        {QStringLiteral("Audio_Bitrate"), Low32(task.Audio_Bitrate)},
        {QStringLiteral("Channels"), QString::number(task.Channels)},
        {QStringLiteral("Interpolation"), QString::number(task.Interpolation)},
        {QStringLiteral("ResizeStyle"), QString::number(task.ResizeStyle)},
        {QStringLiteral("Zoom"), QString::number(task.Zoom)},
        {QStringLiteral("AudioEncoder"), task.AudioEncoder},
        {QStringLiteral("VideoEncoder"), task.VideoEncoder},
        {QStringLiteral("Norm"), QString::number(task.Norm)},
        {QStringLiteral("Formate"), QString::number(task.Formate)},
        {QStringLiteral("Bit_Depth"), QString::number(task.BitDepth)}};
    m_ini.writeSection(SectionName(1), values);

    Profile f;
    // The task's profile is the base for fields not copied below. An invalid ProfileIndex starts
    // from a default Profile.
    if (isProfileIndex(list, task.ProfileIndex))
        f = list[task.ProfileIndex];
    f.Name = name;
    f.Category = 2;
    f.Width = task.Width;
    f.Height = task.Height;
    f.Video_Bitrate = task.Video_Bitrate;
    f.Frame_Rate = task.Frame_Rate;
    f.Sample_Rate = task.Sample_Rate;
    f.Audio_Bitrate = task.Audio_Bitrate;
    f.Channels = task.Channels;
    f.Interpolation = task.Interpolation;
    f.ResizeStyle = task.ResizeStyle;
    f.Zoom = task.Zoom;
    f.AudioEncoder = task.AudioEncoder;
    f.VideoEncoder = task.VideoEncoder;
    f.Norm = task.Norm;
    f.Formate = task.Formate;
    f.BitDepth = task.BitDepth;
    list.push_back(f);
    const int index = static_cast<int>(list.size()) - 1;
    m_sectionProfile[0] = index;
    // The new profile's list index, also recorded for Save_1.
    return index;
}

std::vector<UserProfileStore::MenuEntry> UserProfileStore::menuEntries() const
{
    std::vector<MenuEntry> entries;
    for (int n = 1; n <= kSections; ++n) {
        const QString s = SectionName(n);
        if (m_ini.readInteger(s, QStringLiteral("Index"), -1) == -1)
            continue;
        // A section written by another copy of the program since start has no entry here.
        if (m_sectionProfile[n - 1] < 0)
            continue;
        entries.push_back(
            {m_ini.readString(s, QStringLiteral("Name"), QString()), m_sectionProfile[n - 1]});
    }
    return entries;
}

void pushRecentProfile(Settings& settings, int index)
{
    settings.setDefaultProfile(index);
    // Shifts the slots one place down, dropping the last, and blanks any older copy of index with
    // -1 so that it appears once. With slots 5, 7, 9 and index 7, and at least four slots, the
    // list becomes 7, 5, -1, 9.
    for (int n = Settings::kRecentCount - 1; n >= 1; --n) {
        const int v = settings.recent(n);
        settings.setRecent(n + 1, v == index ? -1 : v);
    }
    settings.setRecent(1, index);
}

std::vector<int> recentProfiles(const Settings& settings, const ProfileList& list)
{
    std::vector<int> recent;
    for (int n = 1; n <= Settings::kRecentCount; ++n) {
        const int v = settings.recent(n);
        // Blank slots and indices no longer in the list are skipped, so the result can be shorter
        // than kRecentCount.
        if (v != -1 && isProfileIndex(list, v))
            recent.push_back(v);
    }
    return recent;
}

CatalogueResult loadCatalogueAndUserProfiles(const QString& catalogueFile,
                                             const QString& userIniPath)
{
    CatalogueResult catalogue = loadCatalogue(catalogueFile);
    // User profiles are appended only after a successful catalogue load, so their indices follow
    // the catalogue's. On failure the result comes back without them.
    if (catalogue.ok())
        UserProfileStore(userIniPath).load(catalogue.profiles, catalogue.catalogueLast);
    return catalogue;
}

} // namespace quillon
