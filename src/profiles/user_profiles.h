#pragma once
#include "core/ini_file.h"
#include "core/task_record.h"
#include "profile.h"
#include "profile_catalogue.h"

#include <array>
#include <vector>

namespace quillon {

class Settings;

// The user-defined profiles in "User.ini": sections "Save_1" (newest) to "Save_20". A section is
// in use when its "Index" (the base catalogue profile) is present and not -1. The store also
// remembers which ProfileList entry each section's profile was given, so the menu can apply the
// right entry after sections have shifted.
class UserProfileStore {
public:
    static constexpr int kSections = 20;

    explicit UserProfileStore(QString userIniPath);

    const QString& fileName() const { return m_ini.fileName(); }

    // Appends the profiles of every section in use, "Save_1" first. A base index that names no
    // catalogue entry gives a profile without base (empty extension, lists and description).
    void load(ProfileList& list, int catalogueLast);

    // Shifts "Save_1".."Save_19" one place down (what stood in "Save_20" is lost), writes the
    // task's values as "Save_1" under `name` and appends the new profile (a copy of the task's
    // profile entry with the task's values and category 2) to `list`. Returns its index.
    int save(ProfileList& list, const TaskRecord& task, const QString& name);

    struct MenuEntry {
        QString name;     // the section's "Name"
        int profileIndex; // the ProfileList entry holding that profile
    };
    // Sections in use, "Save_1" first, for the "User Defined" group.
    std::vector<MenuEntry> menuEntries() const;

private:
    IniFile m_ini;
    // ProfileList index of the profile read from or saved into each section; -1 when none.
    std::array<int, kSections> m_sectionProfile;
};

// The current and recent profiles in "Setup.ini", section "ProFiles".
// Makes `index` the current profile ("Default") and the newest recent one: every other entry
// moves one place down, `index` is removed where it stood (its place stays, as -1) and what stood
// in "Recent_10" is dropped.
void pushRecentProfile(Settings& settings, int index);

// The recent profiles, newest first, for the "Recent" group. Empty places (-1) and indexes that
// name no entry of `list` are left out.
std::vector<int> recentProfiles(const Settings& settings, const ProfileList& list);

// The profiles as the window loads them: the catalogue `catalogueFile`, then the user's
// profiles of `userIniPath`. When the catalogue cannot be read the result says why and holds
// no user profile.
CatalogueResult loadCatalogueAndUserProfiles(const QString& catalogueFile,
                                             const QString& userIniPath);

} // namespace quillon
