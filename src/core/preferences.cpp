/*
 * Holds every preference in m_values, which the constructor fills once from Settings and which
 * only the setters change afterwards. Each setter first rejects or clamps its input and then
 * writes the key through Settings. It then swaps the new value into m_values with std::exchange
 * and passes notify() whether the old value differed, and notify() emits changed() only in that
 * case. setValues() calls every setter in turn, and defaults() builds a Values that a caller can
 * hand back to setValues().
 */
#include "preferences.h"

#include <algorithm>
#include <utility>

namespace quillon {

namespace {

// Keeps an index read from the file within 0..count-1. InRange(2, 6, 0) gives 2, while InRange(6,
// 6, 0) and InRange(-1, 6, 0) both give the fallback 0.
int InRange(int value, int count, int fallback)
{
    return value >= 0 && value < count ? value : fallback;
}

} // namespace

Preferences::Preferences(const Settings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    // Only Settings getters are called here, so building the model writes nothing. The indexed
    // keys pass through InRange because Settings returns them unchecked, whereas simultaneous,
    // restoreList and logsKept are already brought into range by their own getters. afterDone is
    // not read at all and keeps kDefaultAfterDone.
    m_values.threadPriority =
        InRange(m_settings.threadMode(), kPriorityChoices, Settings::kDefaultThreadMode);
    m_values.snapshotFolder = m_settings.snapshotDir();
    m_values.snapshotFormat =
        InRange(m_settings.snapshotFormat(), kSnapshotFormats, kDefaultSnapshotFormat);
    m_values.snapshotCount = m_settings.snapshotCount();
    m_values.soundFile = m_settings.soundFile();
    m_values.soundOn = m_settings.sound();
    m_values.clipAccuracy = m_settings.clipModeAccuracy();
    m_values.updateCheck = m_settings.update();
    m_values.updateInterval =
        InRange(m_settings.autoupdate(), kUpdateIntervals, Settings::kDefaultAutoupdate);
    m_values.loudness = InRange(m_settings.loudness(), kLoudnessChoices, kDefaultLoudness);
    m_values.includeSubFolders = m_settings.subFolders();
    m_values.simultaneous = m_settings.simultaneous();
    m_values.splitAudio = m_settings.splitAudio();
    m_values.restoreList = m_settings.restoreList();
    m_values.logsKept = m_settings.logsKept();
    m_values.namePattern = m_settings.namePattern();
    m_values.besideSource = m_settings.besideSource();
    // An out-of-range index falls back to 0, which is Rename in ExistingOutput's order.
    m_values.existingOutput = InRange(m_settings.existingOutput(), kExistingChoices, 0);
    m_values.folderCovers = m_settings.folderCovers();
    // A stored size beyond the limits is clamped rather than reset, so 20000 becomes 10000 and -5
    // becomes 0.
    m_values.coverMaxSize = std::clamp(m_settings.coverMaxSize(), 0, kMaxCoverSize);
    m_values.replayGain = m_settings.replayGain();
    m_values.verifyOutputs = m_settings.verifyOutputs();
    m_values.trashSources = m_settings.trashSources();
}

Preferences::~Preferences() = default;

// A setter whose value did not move stays silent, so a listener hears about a key only when its
// getter would now return something new.
void Preferences::notify(Key key, bool changed)
{
    if (changed)
        emit this->changed(key);
}

// There is no Settings call here, so this choice is kept only in m_values.
void Preferences::setAfterDoneIndex(int index)
{
    if (index < 0 || index >= kAfterDoneChoices)
        return;
    // std::exchange returns the old value, so the comparison reports whether the value moved.
    // Setting 3 over 3 stores 3 and reports false.
    const bool changed = std::exchange(m_values.afterDone, index) != index;
    notify(Key::AfterDone, changed);
}

void Preferences::setThreadPriorityIndex(int index)
{
    if (index < 0 || index >= kPriorityChoices)
        return;
    // The file is written before m_values changes, and Settings skips the write when the file
    // already holds this index.
    m_settings.setThreadMode(index);
    notify(Key::ThreadPriority, std::exchange(m_values.threadPriority, index) != index);
}

void Preferences::setSnapshotFolder(const QString& folder)
{
    m_settings.setSnapshotDir(folder);
    notify(Key::SnapshotFolder, std::exchange(m_values.snapshotFolder, folder) != folder);
}

void Preferences::setSnapshotFormatIndex(int index)
{
    if (index < 0 || index >= kSnapshotFormats)
        return;
    m_settings.setSnapshotFormat(index);
    notify(Key::SnapshotFormat, std::exchange(m_values.snapshotFormat, index) != index);
}

void Preferences::setSnapshotCount(int count)
{
    m_settings.setSnapshotCount(count);
    notify(Key::SnapshotCount, std::exchange(m_values.snapshotCount, count) != count);
}

void Preferences::setSoundFile(const QString& file)
{
    m_settings.setSoundFile(file);
    notify(Key::SoundFile, std::exchange(m_values.soundFile, file) != file);
}

void Preferences::setSoundOn(bool on)
{
    m_settings.setSound(on);
    notify(Key::SoundOn, std::exchange(m_values.soundOn, on) != on);
}

void Preferences::setClipAccuracy(bool accuracy)
{
    m_settings.setClipModeAccuracy(accuracy);
    notify(Key::ClipAccuracy, std::exchange(m_values.clipAccuracy, accuracy) != accuracy);
}

void Preferences::setUpdateCheck(bool on)
{
    m_settings.setUpdate(on);
    notify(Key::UpdateCheck, std::exchange(m_values.updateCheck, on) != on);
}

void Preferences::setUpdateIntervalIndex(int index)
{
    if (index < 0 || index >= kUpdateIntervals)
        return;
    m_settings.setAutoupdate(index);
    notify(Key::UpdateInterval, std::exchange(m_values.updateInterval, index) != index);
}

void Preferences::setLoudnessIndex(int index)
{
    if (index < 0 || index >= kLoudnessChoices)
        return;
    // Settings::setLoudness writes without comparing, so the check is made here to leave the file
    // untouched when it already holds the index.
    if (index != m_settings.loudness())
        m_settings.setLoudness(index);
    notify(Key::Loudness, std::exchange(m_values.loudness, index) != index);
}

void Preferences::setIncludeSubFolders(bool on)
{
    m_settings.setSubFolders(on);
    notify(Key::IncludeSubFolders, std::exchange(m_values.includeSubFolders, on) != on);
}

void Preferences::setSimultaneous(int count)
{
    // The count is clamped rather than rejected: 0 becomes 1, and 12 on a machine whose limit is 8
    // becomes 8. Settings::setSimultaneous writes unconditionally, which is why the comparison
    // comes before it.
    count = std::clamp(count, 1, Settings::simultaneousLimit());
    if (count != m_settings.simultaneous())
        m_settings.setSimultaneous(count);
    notify(Key::Simultaneous, std::exchange(m_values.simultaneous, count) != count);
}

void Preferences::setSplitAudio(bool on)
{
    m_settings.setSplitAudio(on);
    notify(Key::SplitAudio, std::exchange(m_values.splitAudio, on) != on);
}

void Preferences::setRestoreListIndex(int index)
{
    if (index < 0 || index >= Settings::kRestoreListChoices)
        return;
    m_settings.setRestoreList(index);
    notify(Key::RestoreList, std::exchange(m_values.restoreList, index) != index);
}

void Preferences::setLogsKept(int count)
{
    count = std::clamp(count, Settings::kMinLogsKept, Settings::kMaxLogsKept);
    m_settings.setLogsKept(count);
    notify(Key::LogsKept, std::exchange(m_values.logsKept, count) != count);
}

void Preferences::setNamePattern(const QString& pattern)
{
    m_settings.setNamePattern(pattern);
    notify(Key::NamePattern, std::exchange(m_values.namePattern, pattern) != pattern);
}

void Preferences::setBesideSource(bool on)
{
    m_settings.setBesideSource(on);
    notify(Key::BesideSource, std::exchange(m_values.besideSource, on) != on);
}

void Preferences::setExistingOutputIndex(int index)
{
    if (index < 0 || index >= kExistingChoices)
        return;
    m_settings.setExistingOutput(index);
    notify(Key::ExistingOutput, std::exchange(m_values.existingOutput, index) != index);
}

void Preferences::setFolderCovers(bool on)
{
    m_settings.setFolderCovers(on);
    notify(Key::FolderCovers, std::exchange(m_values.folderCovers, on) != on);
}

void Preferences::setCoverMaxSize(int pixels)
{
    // The size is clamped before it is written, so this setter never puts a size outside
    // 0..kMaxCoverSize into the file.
    pixels = std::clamp(pixels, 0, kMaxCoverSize);
    m_settings.setCoverMaxSize(pixels);
    notify(Key::CoverMaxSize, std::exchange(m_values.coverMaxSize, pixels) != pixels);
}

void Preferences::setReplayGain(bool on)
{
    m_settings.setReplayGain(on);
    notify(Key::ReplayGain, std::exchange(m_values.replayGain, on) != on);
}

void Preferences::setVerifyOutputs(bool on)
{
    m_settings.setVerifyOutputs(on);
    notify(Key::VerifyOutputs, std::exchange(m_values.verifyOutputs, on) != on);
}

void Preferences::setTrashSources(bool on)
{
    m_settings.setTrashSources(on);
    notify(Key::TrashSources, std::exchange(m_values.trashSources, on) != on);
}

// Each setter runs its own checks and emits its own changed(), so one call can emit one signal per
// differing key, in the order below. An out-of-range index in `values` is ignored and that key
// keeps its current value. The snapshot count is applied near the end rather than at its member's
// place.
void Preferences::setValues(const Values& values)
{
    setAfterDoneIndex(values.afterDone);
    setThreadPriorityIndex(values.threadPriority);
    setSnapshotFolder(values.snapshotFolder);
    setSnapshotFormatIndex(values.snapshotFormat);
    setSoundFile(values.soundFile);
    setSoundOn(values.soundOn);
    setClipAccuracy(values.clipAccuracy);
    setUpdateCheck(values.updateCheck);
    setUpdateIntervalIndex(values.updateInterval);
    setLoudnessIndex(values.loudness);
    setIncludeSubFolders(values.includeSubFolders);
    setSimultaneous(values.simultaneous);
    setSplitAudio(values.splitAudio);
    setRestoreListIndex(values.restoreList);
    setLogsKept(values.logsKept);
    setNamePattern(values.namePattern);
    setBesideSource(values.besideSource);
    setExistingOutputIndex(values.existingOutput);
    setFolderCovers(values.folderCovers);
    setCoverMaxSize(values.coverMaxSize);
    setSnapshotCount(values.snapshotCount);
    setReplayGain(values.replayGain);
    setVerifyOutputs(values.verifyOutputs);
    setTrashSources(values.trashSources);
}

// Starts from the member initialisers of Values and fills in the fields that depend on the machine
// or the install. The snapshot folder comes from Settings, the sound file sits beside the
// executable, and simultaneous is min(4, threads), e.g. 2 on a two-thread machine. Nothing is
// applied until the caller passes the result to setValues().
Preferences::Values Preferences::defaults() const
{
    Values values;
    values.snapshotFolder = m_settings.defaultSnapshotDir();
    values.soundFile = m_settings.exeFolder() + QStringLiteral("Complete.wav");
    values.simultaneous = Settings::defaultSimultaneous();
    values.updateCheck = m_settings.programFolderWritable();
    values.snapshotCount = m_values.snapshotCount;
    return values;
}

} // namespace quillon
