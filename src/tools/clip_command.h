#pragma once
#include <QObject>

class ClipDialog;
class PreviewPanel;
class TaskListPanel;

// The clip command of the main window (the Clip button, Tools › Clip and the list's "Add Clip"):
// runs the clip dialog for the task of the first selected entry, lending it the preview's
// player (the dialog's transport takes the player's events while it shows), and on OK turns the
// task's clip on and shows it as a "Clip" entry under the task, selected and expanded. Merge tasks
// are never trimmed. UI thread.
class ClipCommand : public QObject {
    Q_OBJECT
public:
    // None is owned; all live as long as the main window.
    ClipCommand(TaskListPanel* tasks, PreviewPanel* preview, ClipDialog* dialog,
                QObject* parent = nullptr);

public slots:
    void run();

private:
    TaskListPanel* m_tasks;
    PreviewPanel* m_preview;
    ClipDialog* m_dialog;
};
