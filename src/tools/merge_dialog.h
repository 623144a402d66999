#pragma once
#include "tools/merge_groups.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class FadingImageButton;

// The merge dialog: the files that stand alone on the left, the merged items (groups) on the
// right with the members of the chosen group below them, in joining order. The dialog edits a
// MergeGroups; the Merge command fills it and reads the result after OK. Created once, it lives
// as long as the program; the generated names go on counting across uses.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 688;
    static constexpr int kHeight = 436;

    explicit MergeDialog(QWidget* parent = nullptr);

    // Shows `contents` in the lists; new groups draw their task numbers from `ids`, which must
    // outlive the dialog's use (a number stays taken even when the dialog is cancelled).
    void fill(const quillon::MergeGroups& contents, quillon::TaskIdCounter* ids);
    // The groups as the user left them (read after OK).
    const quillon::MergeGroups& groups() const { return m_groups; }
    // Number of the next generated name ("Merged Item " n); 1 at creation.
    int nameCounter() const { return m_nameCounter; }

    // The in-place rename of a group: open over the selected group line, or closed.
    bool renaming() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void applyActivationRules();

    // Lists drawn from m_groups; selections are set by the callers.
    void showAvailable();
    void showGroupNames();
    void showMembers();
    QList<int> selectedAvailableRows() const;
    int selectedGroupRow() const;
    int selectedMemberRow() const;
    void clearAvailableSelection();

    // Handlers of the controls.
    void onMergeClicked();
    void onSplitClicked();
    void onAddClicked();
    void onTakeOutClicked();
    void onMoveUpClicked();
    void onMoveDownClicked();
    void onAvailableFocused();
    void onAvailableClicked();
    void onGroupFocused();
    void onGroupClicked();
    void onMembersFocusedOrClicked();
    void openRenameEditor();
    void closeRenameEditor();
    // Move Up / Move Down after member `row` was selected by the program.
    void updateMoveButtons(int row);

    QListWidget* m_availableList = nullptr;
    QListWidget* m_groupList = nullptr;
    QListWidget* m_memberList = nullptr;
    FadingImageButton* m_addButton = nullptr;
    FadingImageButton* m_takeOutButton = nullptr;
    QPushButton* m_mergeButton = nullptr;
    QPushButton* m_splitButton = nullptr;
    QPushButton* m_moveUpButton = nullptr;
    QPushButton* m_moveDownButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLineEdit* m_renameEdit = nullptr;

    quillon::MergeGroups m_groups;
    quillon::TaskIdCounter* m_ids = nullptr;
    int m_nameCounter = 1;
    bool m_updating = false; // lists being redrawn: their selection signals are not the user's
};
