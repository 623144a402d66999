#pragma once
#include <QObject>

namespace quillon::media {
struct MediaSet;
}

class MergeDialog;
class ProfilePanel;
class TaskListPanel;

// The merge command of the main window (the Merge button and Tools › Merge): fills the merge
// dialog from the file list, shows it, and after OK rebuilds the list from its groups. Files
// that come back out of a group and new groups take the current profile; merge tasks that
// existed before keep their own. Cancel, or a merge task without a name, leaves the list as it
// was. UI thread.
class MergeCommand : public QObject {
    Q_OBJECT
public:
    // None is owned; all live as long as the main window.
    MergeCommand(quillon::media::MediaSet& media, TaskListPanel* tasks, ProfilePanel* profiles,
                 MergeDialog* dialog, QObject* parent = nullptr);

public slots:
    void run();

private:
    quillon::media::MediaSet& m_media; // its probe reads the members
    TaskListPanel* m_tasks;
    ProfilePanel* m_profiles;
    MergeDialog* m_dialog;
};
