#pragma once
#include "profile.h"
#include "profile_catalogue.h"
#include "user_profiles.h"

#include <memory>
#include <vector>

namespace quillon {

class Settings;

// Every output profile of a run behind one object: the catalogue read from "format.dat", the
// user's profiles in "User.ini" appended after it, and the current and recent profiles kept in
// "Setup.ini" (section "ProFiles"). Plain logic without widgets; the profile panel and
// quillon-cli query it. A profile is named by its position in profiles(); entries are only ever
// appended. Not thread-safe: one thread (the UI thread in the window) uses it.
class ProfileLibrary {
public:
    // Reads and writes the current and recent profiles in `settings`, which outlives it.
    explicit ProfileLibrary(Settings& settings);
    ~ProfileLibrary();

    // ---- loading, in this order
    // Replaces the list with the catalogue file's profiles; on failure the list stays as it
    // was and *error (when given) says why.
    CatalogueResult::Status loadCatalogue(const QString& path, QString* error = nullptr);
    // Replaces the list with catalogue profiles read elsewhere; `catalogueLast` is the position
    // of the last one.
    void setCatalogue(ProfileList profiles, int catalogueLast);
    // Appends the user profiles of the file (it is created when the user saves a profile).
    void loadUserProfiles(const QString& userIniPath);
    // Reads the current profile ("Default"); one that names no profile falls back to profile 0.
    void loadCurrentProfile();

    // ---- queries
    const ProfileList& profiles() const { return m_profiles; }
    bool contains(int index) const { return isProfileIndex(m_profiles, index); }
    // The profile at `index`, which contains() must accept. Showing a profile may fill in its
    // empty encoder lists with "Default", hence the writable form.
    const Profile& profile(int index) const { return m_profiles[size_t(index)]; }
    Profile& profile(int index) { return m_profiles[size_t(index)]; }
    // Position of the last catalogue profile; user profiles follow it.
    int catalogueLast() const { return m_catalogueLast; }
    bool isCatalogueProfile(int index) const { return index >= 0 && index <= m_catalogueLast; }
    // Catalogue profiles of a picker group (1 "Common Audio", 2 "User Defined") in picker order.
    std::vector<int> groupProfiles(int category) const;
    // The recent profiles, newest first, each naming an entry.
    std::vector<int> recentProfiles() const;
    // The user profiles for the "User Defined" group, newest first; empty before
    // loadUserProfiles().
    std::vector<UserProfileStore::MenuEntry> userProfiles() const;

    // ---- the current profile: the one new tasks take
    int currentProfile() const { return m_currentProfile; }
    // Changes the current profile of this run only ("Setup.ini" is left alone).
    void setCurrentProfile(int index) { m_currentProfile = index; }
    // Makes `index` the current profile and the newest recent one, in "Setup.ini" too.
    void pushRecentProfile(int index);

    // ---- saving
    // Writes the task's values as the newest user profile named `name` (taken as typed) and
    // appends it; returns its index, or -1 before loadUserProfiles().
    int saveUserProfile(const TaskRecord& task, const QString& name);

private:
    Settings& m_settings;
    ProfileList m_profiles;
    int m_catalogueLast = -1;
    int m_currentProfile = 0;
    std::unique_ptr<UserProfileStore> m_userStore;
};

} // namespace quillon
