/*
 * Holds the profile list loaded from the catalogue, the catalogue's last index, an optional user
 * profile store and the current profile index. The recent list and the stored default profile live
 * in Settings. loadCatalogue should run before loadUserProfiles, because the store loads against
 * the list and the catalogue's last index. Before a store exists, userProfiles is empty and
 * saveUserProfile returns -1.
 */
#include "profile_library.h"

#include "core/settings.h"
#include "profile_menu_logic.h"

namespace quillon {

ProfileLibrary::ProfileLibrary(Settings& settings) : m_settings(settings) {}

ProfileLibrary::~ProfileLibrary() = default;

CatalogueResult::Status ProfileLibrary::loadCatalogue(const QString& path, QString* error)
{
    // The error text is passed out even on success, when it is empty. On failure the list already
    // held is kept.
    CatalogueResult result = quillon::loadCatalogue(path);
    if (error)
        *error = result.error;
    if (result.ok())
        setCatalogue(std::move(result.profiles), result.catalogueLast);
    return result.status;
}

void ProfileLibrary::setCatalogue(ProfileList profiles, int catalogueLast)
{
    m_profiles = std::move(profiles);
    m_catalogueLast = catalogueLast;
}

void ProfileLibrary::loadUserProfiles(const QString& userIniPath)
{
    // Replaces any earlier store; the store loads against the current list and the catalogue's
    // last index.
    m_userStore = std::make_unique<UserProfileStore>(userIniPath);
    m_userStore->load(m_profiles, m_catalogueLast);
}

void ProfileLibrary::loadCurrentProfile()
{
    const int stored = m_settings.defaultProfile();
    // A stored index that names no profile (a file edited by hand, a user profile that fell out
    // of "User.ini") falls back to the first profile.
    m_currentProfile = contains(stored) ? stored : 0;
}

std::vector<int> ProfileLibrary::groupProfiles(int category) const
{
    return pickerOrder(m_profiles, category);
}

std::vector<int> ProfileLibrary::recentProfiles() const
{
    return quillon::recentProfiles(m_settings, m_profiles);
}

std::vector<UserProfileStore::MenuEntry> ProfileLibrary::userProfiles() const
{
    return m_userStore ? m_userStore->menuEntries() : std::vector<UserProfileStore::MenuEntry>{};
}

void ProfileLibrary::pushRecentProfile(int index)
{
    // The index becomes current without a contains() check.
    m_currentProfile = index;
    quillon::pushRecentProfile(m_settings, index);
}

int ProfileLibrary::saveUserProfile(const TaskRecord& task, const QString& name)
{
    if (!m_userStore)
        return -1;
    return m_userStore->save(m_profiles, task, name);
}

} // namespace quillon
