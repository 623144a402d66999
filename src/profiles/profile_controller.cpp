#include "profile_controller.h"

#include "widgets/hover_image.h"
#include "comma_list.h"
#include "conversion/options_builder.h"
#include "profile_menu.h"
#include "profile_menu_logic.h"
#include "profile_pictures.h"
#include "profile_settings_dialog.h"
#include "profile_text.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

namespace quillon {

namespace {

// The note on an audio-only task that a video profile was not applied to (also how the note is
// recognised again).
QString AudioOnlyNote()
{
    return ProfileController::tr("audio only: choose an audio profile");
}

// What the task's video encoder refuses in its frame size or rate, named; empty when it takes
// them or the task makes no video.
QString VideoProblem(const TaskRecord& task)
{
    if (task.Width == 0 && task.Height == 0)
        return {};
    return videoSettingsProblem(task.VideoEncoder, task.FileExt, task.Width, task.Height,
                                task.Frame_Rate);
}

const QColor kMenuBack(248, 248, 248);
const QColor kMenuHighlight(199, 211, 216);
const QColor kMenuText(40, 61, 81);
const QColor kMenuMarked(40, 118, 212);
const QColor kBarText(248, 248, 248);

// Refills a box without its change signal, then selects the item equal to `select` (none when no
// item is equal). The selection itself signals like a user's choice would.
void Fill(QComboBox* box, const QStringList& items, const QString& select)
{
    if (!box)
        return;
    {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(-1);
    }
    box->setCurrentIndex(box->findText(select, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void Empty(QComboBox* box)
{
    if (!box)
        return;
    const QSignalBlocker blocker(box);
    box->clear();
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(QString());
}

// Copies the items and the selected position of one box into another.
void Mirror(QComboBox* from, QComboBox* to)
{
    if (!from || !to)
        return;
    QStringList items;
    for (int i = 0; i < from->count(); ++i)
        items << from->itemText(i);
    {
        const QSignalBlocker blocker(to);
        to->clear();
        to->addItems(items);
        to->setCurrentIndex(-1);
    }
    to->setCurrentIndex(from->currentIndex());
}

QFont MenuFont(int pixelSize, bool bold = false, bool underline = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace

ProfileController::ProfileController(const ProfileHost& host, QObject* parent)
    : QObject(parent), m_host(host)
{
    m_menu = new ProfileMenu(this, host.window);
    m_menu->setObjectName(QStringLiteral("profileMenu"));
    if (m_host.profileBar) {
        m_host.profileBar->installEventFilter(this);
    }
    for (QComboBox* box : {m_host.frameSizeBox, m_host.videoBitRateBox, m_host.audioBitRateBox}) {
        if (!box)
            continue;
        // The user may type a value that is not among the choices ("160 kbps").
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        connect(box, &QComboBox::currentTextChanged, this,
                [this, box] { onQualityBoxChanged(box); });
    }
}

ProfileController::~ProfileController() = default;

ProfileSettingsDialog* ProfileController::dialog()
{
    ProfileSettingsDialog* dialog = m_host.settingsDialog ? m_host.settingsDialog() : nullptr;
    if (dialog && dialog != m_boundDialog) {
        m_boundDialog = dialog;
        dialog->setController(this);
        connect(dialog, &ProfileSettingsDialog::valueChanged, this,
                [this](QComboBox* box) { onQualityBoxChanged(box); });
    }
    return dialog;
}

// ---------------------------------------------------------------- start-up

CatalogueResult::Status ProfileController::loadCatalogue(const QString& path, QString* error)
{
    CatalogueResult result = quillon::loadCatalogue(path);
    if (error)
        *error = result.error;
    if (result.ok()) {
        *m_host.profiles = std::move(result.profiles);
        *m_host.catalogueLast = result.catalogueLast;
    }
    return result.status;
}

void ProfileController::loadUserProfiles(const QString& userIniPath)
{
    m_userStore = std::make_unique<UserProfileStore>(userIniPath);
    m_userStore->load(*m_host.profiles, *m_host.catalogueLast);
}

QMenu* ProfileController::groupMenu(int position) const
{
    const QList<QAction*> items = m_menu->actions();
    if (position < 0 || position >= items.size())
        return nullptr;
    return items[position]->menu();
}

QAction* ProfileController::addProfileItem(QMenu* group, QChar kind, int profileIndex,
                                           const QString& caption)
{
    auto* menu = static_cast<ProfileMenu*>(group);
    QAction* item = menu->addItem(caption, profileItemName(kind, profileIndex));
    connect(item, &QAction::triggered, this, [this, item] { onProfileMenuItem(item); });
    return item;
}

void ProfileController::buildProfileMenu()
{
    m_menu->removeItems();
    for (int position = 0; position < 3; ++position)
        m_menu->addGroup(categoryCaption(position), categoryItemName(position));
    const ProfileList& list = *m_host.profiles;
    for (int index : recentProfiles(*m_host.settings, list))
        addProfileItem(groupMenu(0), QLatin1Char('H'), index, list[index].Name);
    for (int position = 1; position <= 2; ++position) {
        for (int i : pickerOrder(list, position))
            addProfileItem(groupMenu(position), QLatin1Char('C'), i, list[i].Name);
    }
}

void ProfileController::initCurrentProfile()
{
    const ProfileList& list = *m_host.profiles;
    int current = m_host.settings->defaultProfile();
    // A stored index that names no profile (a file edited by hand, a user profile that fell out
    // of "User.ini") falls back to the first profile.
    if (!isProfileIndex(list, current))
        current = 0;
    *m_host.currentProfile = current;
    if (isProfileIndex(list, current)) {
        *m_host.currentProfileName = list[current].Name;
        *m_host.currentProfileCategory = list[current].Category;
    } else {
        m_host.currentProfileName->clear();
        *m_host.currentProfileCategory = 0;
    }
    paintProfileBar(BarLook::Normal);
}

// ---------------------------------------------------------------- bar and menu

void ProfileController::paintProfileBar(BarLook look)
{
    HoverImage* bar = m_host.profileBar;
    if (!bar)
        return;
    const QSize size = bar->size();
    QPixmap picture(size);
    picture.fill(QColor(45, 62, 81));
    QPainter painter(&picture);
    const QPixmap band = profileBarBand(static_cast<int>(look), size);
    if (!band.isNull())
        painter.drawPixmap(0, 0, band);
    const int top = qMax(0, (size.height() - 21) / 2); // the band's layout is 21 high
    painter.setFont(MenuFont(12));
    painter.setPen(kBarText);
    painter.drawText(QRect(25, top + 3, size.width() - 45, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     withoutAmpersands(*m_host.currentProfileName));
    const QPixmap icon = categoryIcon(*m_host.currentProfileCategory);
    if (!icon.isNull())
        painter.drawPixmap(5, top + 2, icon);
    painter.end();
    bar->setPixmap(picture);
}

bool ProfileController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host.profileBar) {
        switch (event->type()) {
        case QEvent::Enter:
            paintProfileBar(BarLook::Hover);
            break;
        case QEvent::Leave:
            paintProfileBar(BarLook::Normal);
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
                paintProfileBar(BarLook::Pressed);
                openMenu(true);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
                paintProfileBar(BarLook::Normal);
            break;
        case QEvent::KeyPress: {
            // Space or Enter on the focused bar opens the menu as a click does.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & ~Qt::KeypadModifier)
                break;
            if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                key->key() == Qt::Key_Enter) {
                if (!key->isAutoRepeat())
                    openMenu(true);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ProfileController::openMenu(bool fromBar)
{
    *m_host.autoOpenLastCategory = fromBar;
    QPoint at(200, fromBar ? -55 : -330);
    if (m_host.profileBar)
        at = m_host.profileBar->mapToGlobal(at);
    m_menu->popup(at);
}

void ProfileController::rebuildRecentMenu()
{
    auto* group = static_cast<ProfileMenu*>(groupMenu(0));
    if (!group)
        return;
    group->removeItems();
    const ProfileList& list = *m_host.profiles;
    for (int index : recentProfiles(*m_host.settings, list))
        addProfileItem(group, QLatin1Char('H'), index, list[index].Name);
}

void ProfileController::rebuildUserMenu()
{
    auto* group = static_cast<ProfileMenu*>(groupMenu(2));
    if (!group || !m_userStore)
        return;
    group->removeItems();
    for (const auto& entry : m_userStore->menuEntries())
        addProfileItem(group, QLatin1Char('U'), entry.profileIndex, entry.name);
}

QSize ProfileController::measureMenuItem(const QMenu* menu, const QAction* item) const
{
    if (menu == m_menu)
        return menuItemSize(true, QString());
    const int index = profileIndexOfItem(item->objectName());
    const ProfileList& list = *m_host.profiles;
    return menuItemSize(false, isProfileIndex(list, index) ? list[index].Description : QString());
}

void ProfileController::drawMenuItem(QPainter& painter, QMenu* menu, QAction* item,
                                     const QRect& rect, bool highlighted)
{
    QColor back = highlighted ? kMenuHighlight : kMenuBack;
    QColor text = kMenuText;
    const QString caption = withoutAmpersands(item->text());
    const QString lastRoot = m_host.settings->lastClickRoot();

    if (menu == m_menu) {
        const int position = static_cast<int>(m_menu->actions().indexOf(item));
        if (highlighted) {
            back = kMenuMarked;
            text = Qt::white;
        }
        painter.fillRect(rect, back);
        painter.setFont(MenuFont(12));
        painter.setPen(text);
        painter.drawText(rect.adjusted(25, 6, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption);
        painter.fillRect(QRect(rect.left(), rect.top(), 22, rect.height()), kMenuBack);
        const QPixmap icon = rootIcon(position);
        if (!icon.isNull())
            painter.drawPixmap(rect.left() + 4, rect.top() + 4, icon);
        // Opened from the bar: show the group of the last choice open, once.
        if (*m_host.autoOpenLastCategory && item->objectName() == lastRoot) {
            *m_host.autoOpenLastCategory = false;
            QPointer<QMenu> guard(menu);
            QPointer<QAction> action(item);
            QTimer::singleShot(0, menu, [guard, action] {
                if (guard && action && guard->isVisible())
                    guard->setActiveAction(action);
            });
        }
        return;
    }

    const int position = static_cast<int>(menu->actions().indexOf(item));
    if (!highlighted &&
        isLastChosen(menu->objectName(), position, lastRoot, m_host.settings->lastClickSubitem())) {
        back = kMenuMarked;
        text = Qt::white;
    }
    painter.fillRect(rect, back);
    painter.setPen(text);
    painter.setFont(MenuFont(12, true, true));
    painter.drawText(rect.adjusted(43, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption);
    painter.fillRect(QRect(rect.left(), rect.top(), 40, rect.height()), kMenuBack);
    const int index = profileIndexOfItem(item->objectName());
    const ProfileList& list = *m_host.profiles;
    if (isProfileIndex(list, index)) {
        const QPixmap icon = profileIcon(list[index].IconName);
        if (!icon.isNull())
            painter.drawPixmap(rect.left() + 4, rect.top(), icon);
        painter.setFont(MenuFont(11));
        painter.drawText(rect.adjusted(43, 15, -5, -15),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
                         withoutAmpersands(list[index].Description));
    }
}

void ProfileController::onProfileMenuItem(QAction* item)
{
    if (selectedRows().isEmpty())
        return;
    const int index = profileIndexOfItem(item->objectName());
    const int taken = applyProfile(index);
    if (taken > 0) {
        const ProfileList& list = *m_host.profiles;
        *m_host.currentProfileName = withoutAmpersands(item->text());
        *m_host.currentProfileCategory = list[index].Category;
        paintProfileBar(BarLook::Normal);
        if (const QMenu* group = qobject_cast<QMenu*>(item->parent())) {
            m_host.settings->setLastClickRoot(group->objectName());
            m_host.settings->setLastClickSubitem(static_cast<int>(group->actions().indexOf(item)));
        }
        if (index != *m_host.currentProfile)
            pushRecentProfile(index);
    }
    repaintList();
    enableSettings(true);
    *m_host.programUpdating = false;
}

void ProfileController::pushRecentProfile(int profileIndex)
{
    *m_host.currentProfile = profileIndex;
    quillon::pushRecentProfile(*m_host.settings, profileIndex);
    rebuildRecentMenu();
}

void ProfileController::saveUserProfile(const TaskRecord& task, const QString& name)
{
    if (!m_userStore)
        return;
    m_userStore->save(*m_host.profiles, task, name);
    rebuildUserMenu();
}

// ---------------------------------------------------------------- quality boxes

QModelIndexList ProfileController::selectedRows() const
{
    if (!m_host.taskView || !m_host.taskView->selectionModel() || !m_host.taskModel)
        return {};
    return sortedInListOrder(*m_host.taskModel, m_host.taskView->selectionModel()->selectedRows(0));
}

QModelIndex ProfileController::firstSelectedTop() const
{
    const QModelIndexList rows = selectedRows();
    if (rows.isEmpty())
        return {};
    return m_host.taskModel->topLevel(rows.first()).siblingAtColumn(0);
}

TaskRecord* ProfileController::firstSelectedTask() const
{
    const QModelIndex top = firstSelectedTop();
    return top.isValid() ? m_host.taskModel->record(top) : nullptr;
}

void ProfileController::repaintList()
{
    if (m_host.taskView)
        m_host.taskView->viewport()->update();
}

void ProfileController::enableSettings(bool on)
{
    if (m_host.advancedButton)
        m_host.advancedButton->setEnabled(on);
    if (m_host.profileSettingsAction)
        m_host.profileSettingsAction->setEnabled(on);
}

int ProfileController::applyProfile(int profileIndex)
{
    *m_host.programUpdating = true;
    const QModelIndexList selected = selectedRows();
    if (selected.isEmpty())
        return 0;
    int taken = 0;
    ProfileList& list = *m_host.profiles;
    if (isProfileIndex(list, profileIndex)) {
        const Profile& profile = list[profileIndex];
        for (const QModelIndex& row : applyVisitOrder(*m_host.taskModel, selected)) {
            if (m_host.taskModel->level(row) != 0)
                continue;
            TaskRecord* task = m_host.taskModel->record(row);
            if (!task)
                continue;
            if (!profileFitsTask(profile, *task)) {
                // The rule stands, but the list says why the task keeps no profile.
                if (task->StatusNote.isEmpty()) {
                    task->StatusNote = AudioOnlyNote();
                    m_host.taskModel->recordChanged(row);
                }
                continue;
            }
            if (task->StatusNote == AudioOnlyNote())
                task->StatusNote.clear();
            copyProfileIntoTask(profile, profileIndex, *task);
            showTaskSettings(*task);
            m_host.taskModel->recordChanged(row);
            ++taken;
        }
    }
    repaintList();
    enableSettings(true);
    return taken;
}

void ProfileController::showTaskSettings(TaskRecord& task)
{
    ProfileList& list = *m_host.profiles;
    if (!isProfileIndex(list, task.ProfileIndex)) {
        clearTaskSettings();
        return;
    }
    showValues(list[task.ProfileIndex], task, false);
}

void ProfileController::showValues(Profile& p, TaskRecord& task, bool allVideo)
{
    ProfileSettingsDialog* d = dialog();
    if (p.Width != 0 || allVideo) {
        Fill(m_host.frameSizeBox, splitCommaList(p.SizeList), sizeText(task.Width, task.Height));
        Fill(m_host.videoBitRateBox, splitCommaList(p.VideoBitrateList),
             videoBitrateText(task.Video_Bitrate));
        if (p.VideoEnclist.isEmpty())
            p.VideoEnclist = QStringLiteral("Default");
        if (task.VideoEncoder.isEmpty())
            task.VideoEncoder = QStringLiteral("Default");
        if (d) {
            Mirror(m_host.frameSizeBox, d->frameSizeBox);
            Mirror(m_host.videoBitRateBox, d->videoBitRateBox);
            Fill(d->frameRateBox, splitCommaList(p.FrameRateList), frameRateText(task.Frame_Rate));
            Fill(d->videoEncoderBox, splitCommaList(p.VideoEnclist), task.VideoEncoder);
        }
    } else {
        Empty(m_host.frameSizeBox);
        Empty(m_host.videoBitRateBox);
        if (d) {
            Empty(d->frameSizeBox);
            Empty(d->videoBitRateBox);
            Empty(d->frameRateBox);
            Empty(d->videoEncoderBox);
        }
    }
    Fill(m_host.audioBitRateBox, splitCommaList(p.AudioBitrateList),
         audioBitrateText(task.Audio_Bitrate));
    if (p.AudioEnclist.isEmpty())
        p.AudioEnclist = QStringLiteral("Default");
    if (task.AudioEncoder.isEmpty())
        task.AudioEncoder = QStringLiteral("Default");
    if (d) {
        Mirror(m_host.audioBitRateBox, d->audioBitRateBox);
        Fill(d->sampleRateBox, splitCommaList(p.SampleRateList), sampleRateText(task.Sample_Rate));
        Fill(d->channelsBox, splitCommaList(p.ChannelsList), channelsText(task.Channels));
        Fill(d->audioEncoderBox, splitCommaList(p.AudioEnclist), task.AudioEncoder);
    }
}

void ProfileController::clearTaskSettings()
{
    for (QComboBox* box : {m_host.frameSizeBox, m_host.videoBitRateBox, m_host.audioBitRateBox})
        Empty(box);
    if (ProfileSettingsDialog* d = dialog()) {
        for (QComboBox* box :
             {d->frameSizeBox, d->videoBitRateBox, d->audioBitRateBox, d->frameRateBox,
              d->videoEncoderBox, d->sampleRateBox, d->channelsBox, d->audioEncoderBox})
            Empty(box);
    }
    enableSettings(false);
}

void ProfileController::onQualityBoxChanged(QComboBox* changed)
{
    if (!changed || *m_host.programUpdating)
        return;
    const QModelIndex top = firstSelectedTop();
    TaskRecord* task = top.isValid() ? m_host.taskModel->record(top) : nullptr;
    if (!task)
        return;
    const QString problemBefore = VideoProblem(*task);
    ProfileSettingsDialog* d = dialog();
    auto follow = [](QComboBox* from, QComboBox* to) {
        if (from && to)
            to->setCurrentIndex(from->currentIndex());
    };

    if (d && changed == d->frameSizeBox) {
        follow(changed, m_host.frameSizeBox);
    } else if (changed == m_host.frameSizeBox) {
        readSizeText(changed->currentText(), &task->Width, &task->Height);
        if (d)
            follow(changed, d->frameSizeBox);
    } else if (d && changed == d->videoBitRateBox) {
        follow(changed, m_host.videoBitRateBox);
    } else if (changed == m_host.videoBitRateBox) {
        if (!changed->currentText().isEmpty()) {
            task->Video_Bitrate = readVideoBitrate(changed->currentText(), task->Video_Bitrate);
            if (d)
                follow(changed, d->videoBitRateBox);
        }
    } else if (d && changed == d->audioBitRateBox) {
        follow(changed, m_host.audioBitRateBox);
    } else if (changed == m_host.audioBitRateBox) {
        if (!changed->currentText().isEmpty()) {
            task->Audio_Bitrate = readAudioBitrate(changed->currentText(), task->Audio_Bitrate);
            if (d)
                follow(changed, d->audioBitRateBox);
        }
    }

    if (d) {
        DialogTexts texts;
        texts.VideoEncoder = d->videoEncoderBox->currentText();
        texts.FrameRate = d->frameRateBox->currentText();
        texts.AspectRatio = d->aspectRatioBox->currentText();
        texts.Norm = d->normBox->currentText();
        texts.AudioEncoder = d->audioEncoderBox->currentText();
        texts.SampleRate = d->sampleRateBox->currentText();
        texts.Channels = d->channelsBox->currentText();
        texts.Volume = d->volumeBox->currentText();
        applyDialogTexts(texts, *task);
    }
    markEdited(*task);
    showVideoProblem(*task, problemBefore);
    m_host.taskModel->recordChanged(top);
    repaintList();
}

void ProfileController::showVideoProblem(TaskRecord& task, const QString& before)
{
    const QString problem = VideoProblem(task);
    if (!problem.isEmpty())
        task.StatusNote = problem;
    else if (!before.isEmpty() && task.StatusNote == before)
        task.StatusNote.clear();
    ProfileSettingsDialog* d = dialog();
    for (QComboBox* box :
         {m_host.frameSizeBox, d ? d->frameSizeBox : nullptr, d ? d->frameRateBox : nullptr}) {
        if (!box || box->property("problem").toBool() == !problem.isEmpty())
            continue;
        box->setProperty("problem", !problem.isEmpty());
        box->setToolTip(problem);
        box->style()->unpolish(box); // the skin draws the frame from the property
        box->style()->polish(box);
    }
}

// ---------------------------------------------------------------- settings dialog

void ProfileController::resetBoxes(TaskRecord& task, const OutputParams& values, bool fromProfile)
{
    ProfileList& list = *m_host.profiles;
    if (!isProfileIndex(list, task.ProfileIndex))
        return;
    Profile& profile = list[task.ProfileIndex];
    // The boxes are refilled with the change handler held off, so that no box writes a value
    // into the task before every box shows the new values; one pass of the handler afterwards
    // writes what they all show.
    *m_host.programUpdating = true;
    static_cast<OutputParams&>(task) = values;
    if (fromProfile)
        task.EstimatedSize = estimateSizeText(static_cast<double>(task.Duration) / 1000000.0,
                                              profile.Audio_Bitrate, profile.Video_Bitrate);
    showValues(profile, task, true);
    ProfileSettingsDialog* d = dialog();
    if (d) {
        d->aspectRatioBox->setCurrentIndex(d->aspectRatioBox->findText(QStringLiteral("Auto")));
        d->volumeBox->setCurrentIndex(
            d->volumeBox->findText(QStringLiteral("Keep original volume")));
    }
    *m_host.programUpdating = false;
    if (d)
        onQualityBoxChanged(d->aspectRatioBox);
}

void ProfileController::settingsDefault()
{
    TaskRecord* task = firstSelectedTask();
    if (!task || !isProfileIndex(*m_host.profiles, task->ProfileIndex))
        return;
    resetBoxes(*task, (*m_host.profiles)[task->ProfileIndex], true);
}

void ProfileController::settingsCancel(const OutputParams& snapshot)
{
    TaskRecord* task = firstSelectedTask();
    if (!task)
        return;
    resetBoxes(*task, snapshot, false);
}

} // namespace quillon
