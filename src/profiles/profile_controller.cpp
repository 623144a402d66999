#include "profile_controller.h"

#include "app/hover_image.h"
#include "comma_list.h"
#include "profile_menu.h"
#include "profile_menu_logic.h"
#include "profile_pictures.h"
#include "profile_settings_dialog.h"
#include "profile_text.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeView>

namespace quillon {

namespace {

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
    m_menu->setObjectName(QStringLiteral("PROMenu"));
    if (m_host.profile_bar) {
        m_host.profile_bar->installEventFilter(this);
    }
    for (QComboBox* box : {m_host.Video_size, m_host.video_quality, m_host.audio_quality}) {
        if (!box)
            continue;
        // The user may type a value that is not among the choices ("160 kbps").
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        connect(box, &QComboBox::currentTextChanged, this, [this, box] { video_sizeChange(box); });
    }
}

ProfileController::~ProfileController() = default;

ProfileSettingsDialog* ProfileController::dialog()
{
    ProfileSettingsDialog* dialog = m_host.seting ? m_host.seting() : nullptr;
    if (dialog && dialog != m_boundDialog) {
        m_boundDialog = dialog;
        dialog->setController(this);
        connect(dialog, &ProfileSettingsDialog::valueChanged, this,
                [this](QComboBox* box) { video_sizeChange(box); });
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
        *m_host.CatalogueLast = result.catalogueLast;
    }
    return result.status;
}

void ProfileController::loadUserProfiles(const QString& userIniPath)
{
    m_userStore = std::make_unique<UserProfileStore>(userIniPath);
    m_userStore->load(*m_host.profiles, *m_host.CatalogueLast);
}

QMenu* ProfileController::Group(int position) const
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
    connect(item, &QAction::triggered, this, [this, item] { promenuClick(item); });
    return item;
}

void ProfileController::buildProfileMenu()
{
    m_menu->removeItems();
    for (int position = 0; position < 3; ++position)
        m_menu->addGroup(categoryCaption(position), categoryItemName(position));
    const ProfileList& list = *m_host.profiles;
    for (int index : recentProfiles(*m_host.settings, list))
        addProfileItem(Group(0), QLatin1Char('H'), index, list[index].Name);
    for (int position = 1; position <= 2; ++position) {
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            if (list[i].Category == position)
                addProfileItem(Group(position), QLatin1Char('C'), i, list[i].Name);
        }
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
    *m_host.CurrentProfile = current;
    if (isProfileIndex(list, current)) {
        *m_host.CurrentProfileName = list[current].Name;
        *m_host.CurrentProfileCategory = list[current].Category;
    } else {
        m_host.CurrentProfileName->clear();
        *m_host.CurrentProfileCategory = 0;
    }
    paintProfileBar(BarLook::Normal);
}

// ---------------------------------------------------------------- bar and menu

void ProfileController::paintProfileBar(BarLook look)
{
    HoverImage* bar = m_host.profile_bar;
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
                     withoutAmpersands(*m_host.CurrentProfileName));
    const QPixmap icon = categoryIcon(*m_host.CurrentProfileCategory);
    if (!icon.isNull())
        painter.drawPixmap(5, top + 2, icon);
    painter.end();
    bar->setPixmap(picture);
}

bool ProfileController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host.profile_bar) {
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
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ProfileController::openMenu(bool fromBar)
{
    *m_host.AutoOpenLastCategory = fromBar;
    QPoint at(200, fromBar ? -55 : -330);
    if (m_host.profile_bar)
        at = m_host.profile_bar->mapToGlobal(at);
    m_menu->popup(at);
}

void ProfileController::rebuildRecentMenu()
{
    auto* group = static_cast<ProfileMenu*>(Group(0));
    if (!group)
        return;
    group->removeItems();
    const ProfileList& list = *m_host.profiles;
    for (int index : recentProfiles(*m_host.settings, list))
        addProfileItem(group, QLatin1Char('H'), index, list[index].Name);
}

void ProfileController::rebuildUserMenu()
{
    auto* group = static_cast<ProfileMenu*>(Group(2));
    if (!group || !m_userStore)
        return;
    group->removeItems();
    for (const auto& entry : m_userStore->menuEntries())
        addProfileItem(group, QLatin1Char('U'), entry.profileIndex, entry.name);
}

QSize ProfileController::myMeasureItem(const QMenu* menu, const QAction* item) const
{
    if (menu == m_menu)
        return menuItemSize(true, QString());
    const int index = profileIndexOfItem(item->objectName());
    const ProfileList& list = *m_host.profiles;
    return menuItemSize(false, isProfileIndex(list, index) ? list[index].Description : QString());
}

void ProfileController::myDrawItem(QPainter& painter, QMenu* menu, QAction* item, const QRect& rect,
                                   bool highlighted)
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
        if (*m_host.AutoOpenLastCategory && item->objectName() == lastRoot) {
            *m_host.AutoOpenLastCategory = false;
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

void ProfileController::promenuClick(QAction* item)
{
    if (selectedRows().isEmpty())
        return;
    const int index = profileIndexOfItem(item->objectName());
    const int taken = applyProfile(index);
    if (taken > 0) {
        const ProfileList& list = *m_host.profiles;
        *m_host.CurrentProfileName = withoutAmpersands(item->text());
        *m_host.CurrentProfileCategory = list[index].Category;
        paintProfileBar(BarLook::Normal);
        if (const QMenu* group = qobject_cast<QMenu*>(item->parent())) {
            m_host.settings->setLastClickRoot(group->objectName());
            m_host.settings->setLastClickSubitem(static_cast<int>(group->actions().indexOf(item)));
        }
        if (index != *m_host.CurrentProfile)
            pushRecentProfile(index);
    }
    repaintList();
    enableSettings(true);
    *m_host.ProfileUpdating = false;
}

void ProfileController::pushRecentProfile(int profileIndex)
{
    *m_host.CurrentProfile = profileIndex;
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
    if (!m_host.Tree1 || !m_host.Tree1->selectionModel() || !m_host.TaskList)
        return {};
    return sortedInListOrder(*m_host.TaskList, m_host.Tree1->selectionModel()->selectedRows(0));
}

QModelIndex ProfileController::firstSelectedTop() const
{
    const QModelIndexList rows = selectedRows();
    if (rows.isEmpty())
        return {};
    return m_host.TaskList->topLevel(rows.first()).siblingAtColumn(0);
}

TaskRecord* ProfileController::firstSelectedTask() const
{
    const QModelIndex top = firstSelectedTop();
    return top.isValid() ? m_host.TaskList->record(top) : nullptr;
}

void ProfileController::repaintList()
{
    if (m_host.Tree1)
        m_host.Tree1->viewport()->update();
}

void ProfileController::enableSettings(bool on)
{
    if (m_host.Button_set)
        m_host.Button_set->setEnabled(on);
    if (m_host.ProfileSettings1)
        m_host.ProfileSettings1->setEnabled(on);
}

int ProfileController::applyProfile(int profileIndex)
{
    *m_host.ProfileUpdating = true;
    const QModelIndexList selected = selectedRows();
    if (selected.isEmpty())
        return 0;
    int taken = 0;
    ProfileList& list = *m_host.profiles;
    if (isProfileIndex(list, profileIndex)) {
        const Profile& profile = list[profileIndex];
        for (const QModelIndex& row : applyVisitOrder(*m_host.TaskList, selected)) {
            if (m_host.TaskList->level(row) != 0)
                continue;
            TaskRecord* task = m_host.TaskList->record(row);
            if (!task || !profileFitsTask(profile, *task))
                continue;
            copyProfileIntoTask(profile, profileIndex, *task);
            showTaskSettings(*task);
            m_host.TaskList->recordChanged(row);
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
        Fill(m_host.Video_size, splitCommaList(p.SizeList), sizeText(task.Width, task.Height));
        Fill(m_host.video_quality, splitCommaList(p.VideoBitrateList),
             videoBitrateText(task.Video_Bitrate));
        if (p.VideoEnclist.isEmpty())
            p.VideoEnclist = QStringLiteral("Default");
        if (task.VideoEncoder.isEmpty())
            task.VideoEncoder = QStringLiteral("Default");
        if (d) {
            Mirror(m_host.Video_size, d->Video_size1);
            Mirror(m_host.video_quality, d->video_quality1);
            Fill(d->Video_FrameRate, splitCommaList(p.FrameRateList),
                 frameRateText(task.Frame_Rate));
            Fill(d->Video_Encoder, splitCommaList(p.VideoEnclist), task.VideoEncoder);
        }
    } else {
        Empty(m_host.Video_size);
        Empty(m_host.video_quality);
        if (d) {
            Empty(d->Video_size1);
            Empty(d->video_quality1);
            Empty(d->Video_FrameRate);
            Empty(d->Video_Encoder);
        }
    }
    Fill(m_host.audio_quality, splitCommaList(p.AudioBitrateList),
         audioBitrateText(task.Audio_Bitrate));
    if (p.AudioEnclist.isEmpty())
        p.AudioEnclist = QStringLiteral("Default");
    if (task.AudioEncoder.isEmpty())
        task.AudioEncoder = QStringLiteral("Default");
    if (d) {
        Mirror(m_host.audio_quality, d->audio_quality1);
        Fill(d->Audio_SampleRate, splitCommaList(p.SampleRateList),
             sampleRateText(task.Sample_Rate));
        Fill(d->Channels, splitCommaList(p.ChannelsList), channelsText(task.Channels));
        Fill(d->Audio_Encoder, splitCommaList(p.AudioEnclist), task.AudioEncoder);
    }
}

void ProfileController::clearTaskSettings()
{
    for (QComboBox* box : {m_host.Video_size, m_host.video_quality, m_host.audio_quality})
        Empty(box);
    if (ProfileSettingsDialog* d = dialog()) {
        for (QComboBox* box :
             {d->Video_size1, d->video_quality1, d->audio_quality1, d->Video_FrameRate,
              d->Video_Encoder, d->Audio_SampleRate, d->Channels, d->Audio_Encoder})
            Empty(box);
    }
    enableSettings(false);
}

void ProfileController::video_sizeChange(QComboBox* changed)
{
    if (!changed || *m_host.ProfileUpdating)
        return;
    const QModelIndex top = firstSelectedTop();
    TaskRecord* task = top.isValid() ? m_host.TaskList->record(top) : nullptr;
    if (!task)
        return;
    ProfileSettingsDialog* d = dialog();
    const QString name = changed->objectName();
    auto follow = [](QComboBox* from, QComboBox* to) {
        if (from && to)
            to->setCurrentIndex(from->currentIndex());
    };

    if (name == QLatin1String("Video_size1")) {
        follow(changed, m_host.Video_size);
    } else if (name == QLatin1String("Video_size")) {
        readSizeText(changed->currentText(), &task->Width, &task->Height);
        if (d)
            follow(changed, d->Video_size1);
    } else if (name == QLatin1String("video_quality1")) {
        follow(changed, m_host.video_quality);
    } else if (name == QLatin1String("video_quality")) {
        if (!changed->currentText().isEmpty()) {
            task->Video_Bitrate = readVideoBitrate(changed->currentText(), task->Video_Bitrate);
            if (d)
                follow(changed, d->video_quality1);
        }
    } else if (name == QLatin1String("audio_quality1")) {
        follow(changed, m_host.audio_quality);
    } else if (name == QLatin1String("audio_quality")) {
        if (!changed->currentText().isEmpty()) {
            task->Audio_Bitrate = readAudioBitrate(changed->currentText(), task->Audio_Bitrate);
            if (d)
                follow(changed, d->audio_quality1);
        }
    }

    if (d) {
        DialogTexts texts;
        texts.VideoEncoder = d->Video_Encoder->currentText();
        texts.FrameRate = d->Video_FrameRate->currentText();
        texts.AspectRatio = d->AspectRatio->currentText();
        texts.Norm = d->Norm->currentText();
        texts.AudioEncoder = d->Audio_Encoder->currentText();
        texts.SampleRate = d->Audio_SampleRate->currentText();
        texts.Channels = d->Channels->currentText();
        texts.Volume = d->Audio_Volume->currentText();
        applyDialogTexts(texts, *task);
    }
    markEdited(*task);
    m_host.TaskList->recordChanged(top);
    repaintList();
}

// ---------------------------------------------------------------- settings dialog

void ProfileController::resetBoxes(TaskRecord& task, const ProfileParams& values, bool fromProfile)
{
    ProfileList& list = *m_host.profiles;
    if (!isProfileIndex(list, task.ProfileIndex))
        return;
    Profile& profile = list[task.ProfileIndex];
    // The boxes are refilled with the change handler held off, so that no box writes a value
    // into the task before every box shows the new values; one pass of the handler afterwards
    // writes what they all show.
    *m_host.ProfileUpdating = true;
    values.into(task);
    if (fromProfile)
        task.EstimatedSize = estimateSizeText(static_cast<double>(task.Duration) / 1000000.0,
                                              profile.Audio_Bitrate, profile.Video_Bitrate);
    showValues(profile, task, true);
    ProfileSettingsDialog* d = dialog();
    if (d) {
        d->AspectRatio->setCurrentIndex(d->AspectRatio->findText(QStringLiteral("Auto")));
        d->Audio_Volume->setCurrentIndex(
            d->Audio_Volume->findText(QStringLiteral("Keep original volume")));
    }
    *m_host.ProfileUpdating = false;
    if (d)
        video_sizeChange(d->AspectRatio);
}

void ProfileController::settingsDefault()
{
    TaskRecord* task = firstSelectedTask();
    if (!task || !isProfileIndex(*m_host.profiles, task->ProfileIndex))
        return;
    resetBoxes(*task, ProfileParams::of((*m_host.profiles)[task->ProfileIndex]), true);
}

void ProfileController::settingsCancel(const ProfileParams& snapshot)
{
    TaskRecord* task = firstSelectedTask();
    if (!task)
        return;
    resetBoxes(*task, snapshot, false);
}

} // namespace quillon
