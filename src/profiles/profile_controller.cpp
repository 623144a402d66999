/*
 * Drives the profile picker menu, the quality boxes in the panel and in the settings dialog, and
 * the dialog's buttons, all for the tasks selected in the task list. Each menu item's object name
 * is built from a kind letter and a profile index. Choosing an item runs applyProfile, which
 * copies the profile into each fitting top-level task and shows it through showValues. Box edits
 * come back through onQualityEdited to writeBoxesIntoTask, which syncs the edited shared box
 * between panel and dialog, reads it into the task, then writes the dialog-only boxes into the
 * task. When the dialog is shown, the task's OutputParams are snapshotted into m_snapshot so that
 * "Cancel" can restore them through resetBoxes.
 */
#include "profile_controller.h"

#include "comma_list.h"
#include "conversion/options_builder.h"
#include "profile_apply.h"
#include "profile_menu.h"
#include "profile_menu_logic.h"
#include "profile_panel.h"
#include "profile_pictures.h"
#include "profile_settings_dialog.h"
#include "profile_text.h"
#include "save_profile_dialog.h"
#include "tasks/task_list_panel.h"

#include <QAction>
#include <QPainter>
#include <QTimer>

namespace quillon {

namespace {

using F = QualityValues;

// The note on an audio-only task that a video profile was not applied to (also how the note is
// recognised again).
QString AudioOnlyNote()
{
    // applyProfileTo clears a task's note only when it equals this text exactly, so the note it
    // sets and the note it clears come from this same call.
    return ProfileController::tr("audio only: choose an audio profile");
}

// What the task's video encoder refuses in its frame size or rate, named; empty when it takes
// them or the task makes no video.
QString VideoProblem(const TaskRecord& task)
{
    // Both dimensions zero means no video and so no problem; a task with only one zero dimension
    // is still checked.
    if (task.Width == 0 && task.Height == 0)
        return {};
    // The output extension is passed along with the encoder, size and rate. The returned text
    // names the problem and is empty when there is none.
    return videoSettingsProblem(task.VideoEncoder, task.FileExt, task.Width, task.Height,
                                task.Frame_Rate);
}

// The boxes that the panel and the settings dialog both have; an edit of one shows in the other.
bool IsShared(F::Field field)
{
    // onQualityEdited passes these fields on as sharedField and passes -1 for all others. An edit
    // of any other box therefore only re-reads the dialog's own boxes.
    return field == F::FrameSize || field == F::VideoBitRate || field == F::AudioBitRate;
}

// Builds a box value: the profile's comma-separated list split into the offered choices, plus
// `text` as the value shown.
QualityChoice Choice(const QString& list, const QString& text)
{
    return {splitCommaList(list), text};
}

// Colours used by drawMenuItem: the background, the highlight of a hovered profile item, the
// caption text, and the mark for a hovered group or the last chosen item.
const QColor kMenuBack(248, 248, 248);
const QColor kMenuHighlight(199, 211, 216);
const QColor kMenuText(40, 61, 81);
const QColor kMenuMarked(40, 118, 212);

} // namespace

// The menu is a child of the panel and is not deleted by this controller. Panel edits arrive with
// fromDialog false. A click on the profile bar opens the menu in from-bar mode, so the last used
// group opens by itself.
ProfileController::ProfileController(ProfileLibrary& library, Settings& settings,
                                     ProfilePanel& panel, TaskListPanel& tasks, QObject* parent)
    : QObject(parent), m_library(library), m_settings(settings), m_panel(panel), m_tasks(tasks)
{
    m_menu = new ProfileMenu(this, &panel);
    m_menu->setObjectName(QStringLiteral("profileMenu"));
    connect(&panel, &ProfilePanel::qualityEdited, this,
            [this](QualityValues::Field field) { onQualityEdited(field, false); });
    connect(&panel, &ProfilePanel::profileBarActivated, this, [this] { openMenu(true); });
}

ProfileController::~ProfileController() = default;

// All connections from the previous dialog are dropped first, so its signals stop reaching this
// controller. The QPointer members become null if a dialog is destroyed. A null settings dialog is
// stored and gets no connections.
void ProfileController::setDialogs(ProfileSettingsDialog* settingsDialog,
                                   SaveProfileDialog* saveDialog)
{
    if (m_dialog)
        disconnect(m_dialog, nullptr, this, nullptr);
    m_dialog = settingsDialog;
    m_saveDialog = saveDialog;
    if (!settingsDialog)
        return;
    connect(settingsDialog, &ProfileSettingsDialog::valuesEdited, this,
            [this](QualityValues::Field field) { onQualityEdited(field, true); });
    connect(settingsDialog, &ProfileSettingsDialog::shown, this, &ProfileController::onDialogShown);
    connect(settingsDialog, &ProfileSettingsDialog::defaultRequested, this,
            &ProfileController::settingsDefault);
    connect(settingsDialog, &ProfileSettingsDialog::cancelled, this,
            &ProfileController::settingsCancel);
    connect(settingsDialog, &ProfileSettingsDialog::saveAsRequested, this,
            &ProfileController::onSaveAsRequested);
}

// ---------------------------------------------------------------- start-up

QMenu* ProfileController::groupMenu(int position) const
{
    // Top-level actions are the groups added by buildProfileMenu, in order. A position out of
    // range, or a top action without a submenu, gives null.
    const QList<QAction*> items = m_menu->actions();
    if (position < 0 || position >= items.size())
        return nullptr;
    return items[position]->menu();
}

QAction* ProfileController::addProfileItem(QMenu* group, QChar kind, int profileIndex,
                                           const QString& caption)
{
    // Group submenus are taken to be ProfileMenu objects, as addGroup creates them.
    // profileIndexOfItem later reads the profile index back from the item's name. The lambda
    // captures the item, so the handler knows which entry was clicked.
    auto* menu = static_cast<ProfileMenu*>(group);
    QAction* item = menu->addItem(caption, profileItemName(kind, profileIndex));
    connect(item, &QAction::triggered, this, [this, item] { onProfileMenuItem(item); });
    return item;
}

void ProfileController::buildProfileMenu()
{
    // Rebuilds the menu from scratch with three groups. Group 0 gets the recent profiles as 'H'
    // items. Groups 1 and 2 get their category's profiles in picker order as 'C' items.
    m_menu->removeItems();
    for (int position = 0; position < 3; ++position)
        m_menu->addGroup(categoryCaption(position), categoryItemName(position));
    for (int index : m_library.recentProfiles())
        addProfileItem(groupMenu(0), QLatin1Char('H'), index, m_library.profile(index).Name);
    for (int position = 1; position <= 2; ++position) {
        for (int i : m_library.groupProfiles(position))
            addProfileItem(groupMenu(position), QLatin1Char('C'), i, m_library.profile(i).Name);
    }
}

void ProfileController::initCurrentProfile()
{
    // The library falls back to index 0 for a stored index it does not contain. If even that index
    // is missing, the bar shows an empty name with category 0.
    m_library.loadCurrentProfile();
    const int current = m_library.currentProfile();
    if (m_library.contains(current))
        showCurrentProfileName(m_library.profile(current).Name,
                               m_library.profile(current).Category);
    else
        showCurrentProfileName(QString(), 0);
}

void ProfileController::showCurrentProfileName(const QString& name, int category)
{
    m_panel.showProfileName(name, category);
}

// ---------------------------------------------------------------- bar and menu

void ProfileController::openMenu(bool fromBar)
{
    // drawMenuItem reads this flag while painting group items and clears it after one use.
    m_autoOpenLastGroup = fromBar;
    m_menu->popup(m_panel.menuPosition(fromBar));
}

void ProfileController::rebuildRecentMenu()
{
    // Only the recent group is refilled; the other groups keep their items. Before
    // buildProfileMenu there is no group, so nothing happens.
    auto* group = static_cast<ProfileMenu*>(groupMenu(0));
    if (!group)
        return;
    group->removeItems();
    for (int index : m_library.recentProfiles())
        addProfileItem(group, QLatin1Char('H'), index, m_library.profile(index).Name);
}

void ProfileController::rebuildUserMenu()
{
    // Group 2 is refilled with 'U' items, each captioned with the store entry's own name rather
    // than the profile's Name.
    auto* group = static_cast<ProfileMenu*>(groupMenu(2));
    if (!group)
        return;
    group->removeItems();
    for (const auto& entry : m_library.userProfiles())
        addProfileItem(group, QLatin1Char('U'), entry.profileIndex, entry.name);
}

QSize ProfileController::measureMenuItem(const QMenu* menu, const QAction* item) const
{
    // Group items get a size that does not depend on their text. Profile items are sized by their
    // profile's description, which is empty when the item's index names no profile.
    if (menu == m_menu)
        return menuItemSize(true, QString());
    const int index = profileIndexOfItem(item->objectName());
    return menuItemSize(false, m_library.contains(index) ? m_library.profile(index).Description
                                                         : QString());
}

void ProfileController::drawMenuItem(QPainter& painter, QMenu* menu, QAction* item,
                                     const QRect& rect, bool highlighted)
{
    QColor back = highlighted ? kMenuHighlight : kMenuBack;
    QColor text = kMenuText;
    const QString caption = withoutAmpersands(item->text());
    const QString lastRoot = m_settings.lastClickRoot();

    // Group item: when highlighted it takes the marked colour with white text. The caption starts
    // 25 pixels in.
    if (menu == m_menu) {
        const int position = static_cast<int>(m_menu->actions().indexOf(item));
        if (highlighted) {
            back = kMenuMarked;
            text = Qt::white;
        }
        painter.fillRect(rect, back);
        painter.setFont(pickerFont(12));
        painter.setPen(text);
        painter.drawText(rect.adjusted(25, 6, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption);
        // The 22-pixel icon strip is painted over with the plain background after the fill, so the
        // icon column stays light even on a highlighted row.
        painter.fillRect(QRect(rect.left(), rect.top(), 22, rect.height()), kMenuBack);
        const QPixmap icon = rootIcon(position);
        if (!icon.isNull())
            painter.drawPixmap(rect.left() + 4, rect.top() + 4, icon);
        // Opened from the bar: show the group of the last choice open, once.
        if (m_autoOpenLastGroup && item->objectName() == lastRoot) {
            // Cleared before scheduling, so later repaints of the same item do not schedule the
            // opening again.
            m_autoOpenLastGroup = false;
            // The zero-delay timer runs after painting, and the menu may close or be destroyed
            // before it fires. The guards and the visibility check make the group active only
            // while the menu is still open.
            QPointer<QMenu> guard(menu);
            QPointer<QAction> action(item);
            QTimer::singleShot(0, menu, [guard, action] {
                if (guard && action && guard->isVisible())
                    guard->setActiveAction(action);
            });
        }
        return;
    }

    // Profile item: it is drawn marked only when it is not hovered and isLastChosen matches its
    // group's object name and position against the stored root and subitem. A hovered item uses
    // kMenuHighlight with normal text instead.
    const int position = static_cast<int>(menu->actions().indexOf(item));
    if (!highlighted &&
        isLastChosen(menu->objectName(), position, lastRoot, m_settings.lastClickSubitem())) {
        back = kMenuMarked;
        text = Qt::white;
    }
    painter.fillRect(rect, back);
    painter.setPen(text);
    painter.setFont(pickerFont(12, true, true));
    painter.drawText(rect.adjusted(43, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption);
    // 40-pixel icon strip. The caption starts at 43 pixels, and the description is drawn 15 pixels
    // lower, word-wrapped and unclipped.
    painter.fillRect(QRect(rect.left(), rect.top(), 40, rect.height()), kMenuBack);
    const int index = profileIndexOfItem(item->objectName());
    if (m_library.contains(index)) {
        const Profile& profile = m_library.profile(index);
        const QPixmap icon = profileIcon(profile.IconName);
        if (!icon.isNull())
            painter.drawPixmap(rect.left() + 4, rect.top(), icon);
        painter.setFont(pickerFont(11));
        painter.drawText(rect.adjusted(43, 15, -5, -15),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
                         withoutAmpersands(profile.Description));
    }
}

void ProfileController::onProfileMenuItem(QAction* item)
{
    // With no selection nothing happens, not even a refresh.
    if (selectedRows().isEmpty())
        return;
    const int index = profileIndexOfItem(item->objectName());
    const int taken = applyProfile(index);
    // Only when at least one task took the profile do the bar name, the stored last choice and the
    // recent list change. Choosing the current profile again leaves the recent list as it is.
    if (taken > 0) {
        showCurrentProfileName(withoutAmpersands(item->text()), m_library.profile(index).Category);
        // The group's object name and the item's position in it are what drawMenuItem later
        // matches to mark the last choice. An item whose parent is not a menu stores nothing.
        if (const QMenu* group = qobject_cast<QMenu*>(item->parent())) {
            m_settings.setLastClickRoot(group->objectName());
            m_settings.setLastClickSubitem(static_cast<int>(group->actions().indexOf(item)));
        }
        if (index != m_library.currentProfile())
            pushRecentProfile(index);
    }
    m_tasks.refresh();
    m_panel.setSettingsEnabled(true);
}

void ProfileController::pushRecentProfile(int profileIndex)
{
    // The library also makes the index the current profile; the recent group is then rebuilt to
    // show the new order.
    m_library.pushRecentProfile(profileIndex);
    rebuildRecentMenu();
}

void ProfileController::saveUserProfile(const TaskRecord& task, const QString& name)
{
    // A negative result, such as no user store having been loaded, leaves the menu untouched.
    if (m_library.saveUserProfile(task, name) < 0)
        return;
    rebuildUserMenu();
}

// ---------------------------------------------------------------- quality boxes

QModelIndexList ProfileController::selectedRows() const
{
    // Sorted into list order, so "first selected" means first in the list, not first clicked.
    return sortedInListOrder(m_tasks.model(), m_tasks.selectedNodes());
}

QModelIndex ProfileController::firstSelectedTop() const
{
    const QModelIndexList rows = selectedRows();
    if (rows.isEmpty())
        return {};
    // A child row is mapped to its top-level row, column 0, whose record is the task.
    return m_tasks.model().topLevel(rows.first()).siblingAtColumn(0);
}

TaskRecord* ProfileController::firstSelectedTask() const
{
    const QModelIndex top = firstSelectedTop();
    return top.isValid() ? m_tasks.model().record(top) : nullptr;
}

int ProfileController::applyProfile(int profileIndex)
{
    const QModelIndexList selected = selectedRows();
    if (selected.isEmpty())
        return 0;
    // With several rows, each task that takes the profile is shown in turn, so the boxes end up
    // with the last task taken in visit order.
    const int taken = applyProfileTo(profileIndex, selected, true);
    m_tasks.refresh();
    m_panel.setSettingsEnabled(true);
    return taken;
}

int ProfileController::applyProfileQuietly(int profileIndex, const QModelIndexList& rows)
{
    // Unlike applyProfile, this neither refreshes the list nor enables the settings.
    return rows.isEmpty() ? 0 : applyProfileTo(profileIndex, rows, false);
}

int ProfileController::applyProfileTo(int profileIndex, const QModelIndexList& rows, bool show)
{
    TaskModel& model = m_tasks.model();
    int taken = 0;
    if (m_library.contains(profileIndex)) {
        Profile& profile = m_library.profile(profileIndex);
        for (const QModelIndex& row : applyVisitOrder(model, rows)) {
            // Rows below the top level are skipped, so only top-level tasks are counted in
            // `taken`.
            if (model.level(row) != 0)
                continue;
            TaskRecord* task = model.record(row);
            if (!task)
                continue;
            // A task the profile does not fit is not counted. It gets the audio-only note only
            // when it has no note yet, so an existing note is kept.
            if (!profileFitsTask(profile, *task)) {
                // The rule stands, but the list says why the task keeps no profile.
                if (task->StatusNote.isEmpty()) {
                    task->StatusNote = AudioOnlyNote();
                    model.recordChanged(row);
                }
                continue;
            }
            // A task that takes the profile loses the audio-only note but keeps any other note.
            if (task->StatusNote == AudioOnlyNote())
                task->StatusNote.clear();
            copyProfileIntoTask(profile, profileIndex, *task);
            // Both paths fill the "Default" encoders; only the shown path also puts the values
            // into the boxes.
            if (show)
                showValues(profile, *task, false);
            else
                fillDefaultEncoders(profile, *task, false);
            model.recordChanged(row);
            ++taken;
        }
    }
    return taken;
}

void ProfileController::showTaskSettings(TaskRecord& task)
{
    // A task whose profile index names nothing empties the boxes and disables the settings.
    if (!m_library.contains(task.ProfileIndex)) {
        clearTaskSettings();
        return;
    }
    showValues(m_library.profile(task.ProfileIndex), task, false);
}

void ProfileController::fillDefaultEncoders(Profile& p, TaskRecord& task, bool allVideo)
{
    // Changes the library's profile itself as well as the task. Example: for a profile with Width
    // 0, allVideo false, and empty lists, only AudioEnclist and AudioEncoder become "Default"; the
    // video fields stay empty.
    if (p.Width != 0 || allVideo) {
        if (p.VideoEnclist.isEmpty())
            p.VideoEnclist = QStringLiteral("Default");
        if (task.VideoEncoder.isEmpty())
            task.VideoEncoder = QStringLiteral("Default");
    }
    if (p.AudioEnclist.isEmpty())
        p.AudioEnclist = QStringLiteral("Default");
    if (task.AudioEncoder.isEmpty())
        task.AudioEncoder = QStringLiteral("Default");
}

void ProfileController::showValues(Profile& p, TaskRecord& task, bool allVideo)
{
    fillDefaultEncoders(p, task, allVideo);
    // The dialog's aspect ratio and volume stay as they are.
    QualityValues v = m_dialog ? m_dialog->values() : QualityValues{};
    if (p.Width != 0 || allVideo) {
        v[F::FrameSize] = Choice(p.SizeList, sizeText(task.Width, task.Height));
        v[F::VideoBitRate] = Choice(p.VideoBitrateList, videoBitrateText(task.Video_Bitrate));
        v[F::FrameRate] = Choice(p.FrameRateList, frameRateText(task.Frame_Rate));
        v[F::VideoEncoder] = Choice(p.VideoEnclist, task.VideoEncoder);
    } else {
        // An audio-only profile empties the four video boxes, so no earlier task's video values
        // linger there.
        for (F::Field field : {F::FrameSize, F::VideoBitRate, F::FrameRate, F::VideoEncoder})
            v[field] = {};
    }
    v[F::AudioBitRate] = Choice(p.AudioBitrateList, audioBitrateText(task.Audio_Bitrate));
    v[F::SampleRate] = Choice(p.SampleRateList, sampleRateText(task.Sample_Rate));
    v[F::Channels] = Choice(p.ChannelsList, channelsText(task.Channels));
    v[F::AudioEncoder] = Choice(p.AudioEnclist, task.AudioEncoder);
    // The bit depth choices depend on the encoder list and the task's chosen encoder.
    v[F::BitDepth] =
        Choice(bitDepthChoices(p.AudioEnclist, task.AudioEncoder), bitDepthText(task.BitDepth));
    m_panel.setQualityValues(v);
    if (m_dialog)
        m_dialog->setValues(v);
}

void ProfileController::clearTaskSettings()
{
    QualityValues empty;
    // The panel empties entirely, including aspect ratio and volume.
    m_panel.setQualityValues(empty);
    if (m_dialog) {
        // Every box the task fills empties; aspect ratio and volume keep their choice.
        const QualityValues shown = m_dialog->values();
        empty[F::AspectRatio] = shown[F::AspectRatio];
        empty[F::Volume] = shown[F::Volume];
        m_dialog->setValues(empty);
    }
    m_panel.setSettingsEnabled(false);
}

void ProfileController::onQualityEdited(QualityValues::Field field, bool fromDialog)
{
    // An edit is written only into the top-level task of the first selected row, even when several
    // rows are selected.
    const QModelIndex top = firstSelectedTop();
    TaskRecord* task = top.isValid() ? m_tasks.model().record(top) : nullptr;
    if (!task)
        return;
    writeBoxesIntoTask(top, *task, IsShared(field) ? int(field) : -1, fromDialog);
}

void ProfileController::writeBoxesIntoTask(const QModelIndex& top, TaskRecord& task,
                                           int sharedField, bool fromDialog)
{
    // Taken before the edit, so showVideoProblem clears a note only if it still holds this old
    // problem.
    const QString problemBefore = VideoProblem(task);
    if (sharedField >= 0) {
        const auto field = static_cast<F::Field>(sharedField);
        // The other side shows the same choice; the task takes what the panel's box shows.
        QualityValues panel = m_panel.qualityValues();
        // A dialog edit is first copied into the panel's box, so the task always reads the panel's
        // text.
        if (fromDialog) {
            panel[field].text = m_dialog->values()[field].text;
            m_panel.setQualityValues(panel);
        }
        const QString text = panel[field].text;
        const bool empty = text.isEmpty();
        // An empty text still goes to readSizeText, but empty bitrates leave the task's bitrate as
        // it was. The old bitrate is passed along to the readers.
        if (field == F::FrameSize)
            readSizeText(text, &task.Width, &task.Height);
        else if (field == F::VideoBitRate && !empty)
            task.Video_Bitrate = readVideoBitrate(text, task.Video_Bitrate);
        else if (field == F::AudioBitRate && !empty)
            task.Audio_Bitrate = readAudioBitrate(text, task.Audio_Bitrate);
        // A panel edit is mirrored into the dialog afterwards. An empty bitrate text is not
        // mirrored, but an empty frame size is.
        if (!fromDialog && m_dialog && (field == F::FrameSize || !empty)) {
            QualityValues dialog = m_dialog->values();
            dialog[field].text = text;
            m_dialog->setValues(dialog);
        }
    }

    // With a dialog, every dialog-only box is written into the task on each edit, including panel
    // edits. Without one, only the shared box changes the task.
    if (m_dialog) {
        const QualityValues v = m_dialog->values();
        DialogTexts texts;
        texts.VideoEncoder = v[F::VideoEncoder].text;
        texts.FrameRate = v[F::FrameRate].text;
        texts.AspectRatio = v[F::AspectRatio].text;
        texts.Norm = v[F::Norm].text;
        texts.AudioEncoder = v[F::AudioEncoder].text;
        texts.SampleRate = v[F::SampleRate].text;
        texts.Channels = v[F::Channels].text;
        texts.Volume = v[F::Volume].text;
        texts.BitDepth = v[F::BitDepth].text;
        applyDialogTexts(texts, task);
    }
    markEdited(task);
    showVideoProblem(task, problemBefore);
    m_tasks.model().recordChanged(top);
    m_tasks.refresh();
}

void ProfileController::showVideoProblem(TaskRecord& task, const QString& before)
{
    // A current problem always replaces the note. When the problem is gone, the note is cleared
    // only if it is still the old problem. Example: a note "size refused" becomes empty once the
    // size is accepted, while a different note is kept.
    const QString problem = VideoProblem(task);
    if (!problem.isEmpty())
        task.StatusNote = problem;
    else if (!before.isEmpty() && task.StatusNote == before)
        task.StatusNote.clear();
    m_panel.setVideoProblem(problem);
    if (m_dialog)
        m_dialog->setVideoProblem(problem);
}

// ---------------------------------------------------------------- settings dialog

void ProfileController::openSettings()
{
    if (m_dialog)
        m_dialog->exec();
}

void ProfileController::onDialogShown()
{
    // Without a selected task, Save As is disabled and the previous snapshot stays.
    const TaskRecord* task = firstSelectedTask();
    if (!task) {
        m_dialog->setSaveAsEnabled(false);
        return;
    }
    // Only the OutputParams part of the task is copied; that is what "Cancel" restores.
    m_snapshot = static_cast<const OutputParams&>(*task);
    // Only a task on a catalogue profile can be saved as a new user profile.
    m_dialog->setSaveAsEnabled(m_library.isCatalogueProfile(task->ProfileIndex));
}

void ProfileController::onSaveAsRequested()
{
    const TaskRecord* task = firstSelectedTask();
    if (!task || !m_saveDialog)
        return;
    // The save dialog starts with the task's profile name.
    m_saveDialog->setName(task->ProfileName);
    if (m_saveDialog->exec() != QDialog::Accepted)
        return;
    // The name is taken as typed, even empty or already in use.
    saveUserProfile(*task, m_saveDialog->name());
}

void ProfileController::resetBoxes(TaskRecord& task, const OutputParams& values, bool fromProfile)
{
    // Nothing is reset for a task whose profile index names no profile.
    if (!m_library.contains(task.ProfileIndex))
        return;
    Profile& profile = m_library.profile(task.ProfileIndex);
    // Every box shows the new values before one pass writes what they all show into the task.
    static_cast<OutputParams&>(task) = values;
    // Only "Default" recomputes the estimate, from the profile's bitrates. "Cancel" keeps the
    // estimate it put back.
    if (fromProfile)
        task.EstimatedSize = estimateSizeText(static_cast<double>(task.Duration) / 1000000.0,
                                              profile.Audio_Bitrate, profile.Video_Bitrate);
    // allVideo is true here, so the video boxes are filled even for an audio-only profile.
    showValues(profile, task, true);
    // Without a dialog, the task keeps the new values but the dialog-only pass below is skipped.
    if (!m_dialog)
        return;
    QualityValues v = m_dialog->values();
    v[F::AspectRatio].text = QStringLiteral("Auto");
    v[F::Volume].text = QStringLiteral("Keep original volume");
    m_dialog->setValues(v);
    // The pass writes the reset dialog boxes, including "Auto" and the kept volume, into the task.
    // It uses the first selected top, which is the task both callers pass.
    const QModelIndex top = firstSelectedTop();
    if (top.isValid())
        writeBoxesIntoTask(top, task, -1, true);
}

void ProfileController::settingsDefault()
{
    TaskRecord* task = firstSelectedTask();
    if (!task || !m_library.contains(task->ProfileIndex))
        return;
    // The profile's own output values are what the task is reset to.
    resetBoxes(*task, m_library.profile(task->ProfileIndex), true);
}

void ProfileController::settingsCancel()
{
    TaskRecord* task = firstSelectedTask();
    if (!task)
        return;
    // The estimate stays as the snapshot had it; aspect ratio and volume are still reset as for
    // "Default".
    resetBoxes(*task, m_snapshot, false);
}

} // namespace quillon
