/*
 * Writes a plain-text log of a conversion run and manages the folder that holds such logs. The
 * free functions list, find and prune "quillon-*.log" files in name order, and render an engine
 * task's settings as ffmpeg-style words. RunLog follows the ConversionRun's signals: onPrepared
 * opens a fresh file in folder mode, onTaskStarted stamps start times into m_started, and
 * onTaskEnded takes that stamp and writes the task's block. close writes blocks for tasks still in
 * m_started, then the count summary. open resets the counters and stamps, so each file holds the
 * totals of one run.
 */
#include "run_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace quillon {

namespace {

// Local time to the millisecond, in year-month-day order, so stamps within one run can be told
// apart.
QString Stamp(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

// Each helper appends only values that differ from their "unset" marker. For example, AudioBitrate
// 128000 becomes "ab=128000", while an AudioBitrate of -1 adds nothing.
QString effectiveSettingsText(const media::OutputOptions& o)
{
    QStringList parts;
    const auto text = [&](const char* name, const QString& value) {
        if (!value.isEmpty())
            parts << QStringLiteral("%1=%2").arg(QLatin1String(name), value);
    };
    const auto number = [&](const char* name, int64_t value, int64_t unset = -1) {
        if (value != unset)
            parts << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
    };
    const auto flag = [&](const char* name, bool on) {
        if (on)
            parts << QLatin1String(name);
    };
    text("f", o.Format);
    text("acodec", o.AudioCodec);
    number("ab", o.AudioBitrate);
    number("ar", o.SampleRate);
    number("ac", o.AudioChannels);
    // A loudness target replaces the volume setting in the text; Volume is shown only when
    // LoudnessTarget is 0.
    if (o.LoudnessTarget != 0)
        parts << QStringLiteral("loudness=%1LUFS").arg(o.LoudnessTarget);
    else
        number("vol", o.Volume);
    flag("vn", o.DisableVideo);
    // With video disabled, the video settings are left out even when they hold values.
    if (!o.DisableVideo) {
        text("vcodec", o.VideoCodec);
        text("vpre", o.VideoPreset);
        number("vb", o.VideoBitrate);
        text("r", o.FrameRate);
        text("s", o.FrameSize);
        text("aspect", o.Aspect);
        // Padding counts 0 as unset, unlike the other numbers, which use -1.
        number("padtop", o.PadTop, 0);
        number("padbottom", o.PadBottom, 0);
        number("padleft", o.PadLeft, 0);
        number("padright", o.PadRight, 0);
        text("vtag", o.VideoTag);
    }
    flag("sn", o.DisableSubtitle);
    number("ss_us", o.StartTimeUs);
    number("t_us", o.RecordingTimeUs);
    flag("join", o.JoinInputs);
    // Each non-empty line of the extra options becomes one trimmed word group, appended after the
    // fixed settings.
    for (const QString& line : o.ExtraOptions.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        parts << line.trimmed();
    return parts.isEmpty() ? QStringLiteral("(the container's defaults)")
                           : parts.join(QLatin1Char(' '));
}

QStringList logFiles(const QString& folder)
{
    QDir dir(folder);
    // The names carry their start time: newest first by name, then by modification time.
    QStringList names = dir.entryList({QStringLiteral("quillon-*.log")}, QDir::Files, QDir::Name);
    std::reverse(names.begin(), names.end());
    QStringList paths;
    for (const QString& name : std::as_const(names))
        paths << dir.filePath(name);
    return paths;
}

QString latestLog(const QString& folder)
{
    const QStringList files = logFiles(folder);
    return files.isEmpty() ? QString() : files.first();
}

// Indices from keep on are removed, so the first keep files, the newest by name, stay. A negative
// keep is clamped to 0 and removes every log.
void pruneLogs(const QString& folder, int keep)
{
    const QStringList files = logFiles(folder);
    for (qsizetype i = std::max(0, keep); i < files.size(); ++i)
        QFile::remove(files[i]);
}

RunLog::RunLog(ConversionRun& run, const media::ConversionEngine& engine, QObject* parent)
    : QObject(parent), m_run(run), m_engine(engine)
{
    connect(&run, &ConversionRun::prepared, this, &RunLog::onPrepared);
    connect(
        &run, &ConversionRun::taskRefused, this,
        [this](int, const QString& source, const QString& reason) { noteRefused(source, reason); });
    connect(&run, &ConversionRun::taskStarted, this, &RunLog::onTaskStarted);
    connect(&run, &ConversionRun::taskEnded, this, &RunLog::onTaskEnded);
    connect(&run, &ConversionRun::phaseChanged, this, &RunLog::onPhaseChanged);
}

RunLog::~RunLog()
{
    // Closing here still writes the summary, so a log whose run object goes away mid-run still
    // gets its end line.
    close();
}

void RunLog::setFolder(const QString& folder, int keep)
{
    m_folder = folder;
    m_keep = keep;
}

bool RunLog::open(const QString& path)
{
    // Finishes any log already open, summary included, before the file name is switched.
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        m_error = m_file.errorString();
        return false;
    }
    m_error.clear();
    // Start stamps from before this file are dropped, so close cannot report tasks that belong to
    // an earlier log.
    m_started.clear();
    m_joining = m_stopped = false;
    m_converted = m_failed = m_refused = 0;
    writeHeader();
    return true;
}

void RunLog::writeHeader()
{
    // The header lines must be set before open is called; lines set later do not appear in the
    // file.
    QString text =
        QStringLiteral("Quillon run log\nStarted: %1\n").arg(Stamp(QDateTime::currentDateTime()));
    for (const QString& line : std::as_const(m_header))
        text += line + QLatin1Char('\n');
    write(text + QLatin1Char('\n'));
}

void RunLog::close()
{
    if (!m_file.isOpen())
        return;
    {
        // A stop is recognised either from the Stopping phase seen earlier or from the run's own
        // flag at the moment of closing.
        const bool stopped = m_stopped || m_run.stopRequested();
        // Tasks that began and never ended: the user stopped the run, or it never finished.
        for (auto it = m_started.cbegin(); it != m_started.cend(); ++it) {
            const auto& entries = m_run.entries();
            // Entries that already ended are skipped, and an index past the run's current entries
            // is ignored.
            if (size_t(it.key()) < entries.size() && !entries[size_t(it.key())].ended)
                write(QStringLiteral("%1\n  Source:   %2\n  Output:   %3\n  Started:  %4\n"
                                     "  Result:   stopped before the end\n\n")
                          .arg(entries[size_t(it.key())].name, entries[size_t(it.key())].sourceFile,
                               entries[size_t(it.key())].output, Stamp(it.value())));
        }
        // Tasks reported above as stopped before the end are not added to any of the three counts.
        write(QStringLiteral("Ended: %1\n%2 converted, %3 failed, %4 refused%5\n")
                  .arg(Stamp(QDateTime::currentDateTime()))
                  .arg(m_converted)
                  .arg(m_failed)
                  .arg(m_refused)
                  .arg(stopped ? QStringLiteral("; stopped by the user") : QString()));
    }
    m_file.close();
}

void RunLog::write(const QString& text)
{
    if (!m_file.isOpen())
        return;
    m_file.write(text.toUtf8());
    m_file.flush(); // a killed run keeps what was written
}

void RunLog::noteRefused(const QString& source, const QString& reason)
{
    if (!m_file.isOpen())
        return;
    // Counted only while a file is open, so sources refused before open are absent from the
    // totals.
    ++m_refused;
    write(QStringLiteral("%1\n  Source:   %2\n  Result:   refused: %3\n\n")
              .arg(QFileInfo(source).fileName(), source, reason));
}

void RunLog::onPrepared()
{
    if (m_folder.isEmpty())
        return;
    // Ends the previous run's log. The prune then removes keep - 1 files, leaving room for the new
    // one; with keep 20, files 20 and older (counting from 1) go, 19 stay, and the new file makes
    // 20.
    close();
    QDir().mkpath(m_folder);
    const QDateTime now = QDateTime::currentDateTime();
    // The process id keeps two instances that start in the same millisecond from sharing a file
    // name.
    const QString name = QStringLiteral("quillon-%1-%2.log")
                             .arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                             .arg(QCoreApplication::applicationPid());
    // The new log counts among the kept ones.
    pruneLogs(m_folder, m_keep - 1);
    open(QDir(m_folder).filePath(name));
}

void RunLog::onTaskStarted(int entryIndex)
{
    // Recorded even when no file is open, so a log opened later still finds these start times.
    m_started.insert(entryIndex, QDateTime::currentDateTime());
}

void RunLog::onTaskEnded(int entryIndex, const media::TaskEndInfo& info)
{
    const auto& entries = m_run.entries();
    if (!m_file.isOpen() || size_t(entryIndex) >= entries.size())
        return;
    const RunEntry& entry = entries[size_t(entryIndex)];
    const QDateTime end = QDateTime::currentDateTime();
    // take removes the stamp, so close will not report this task again as stopped.
    const QDateTime start = m_started.take(entryIndex);
    QString text =
        QStringLiteral("%1\n  Source:   %2\n")
            .arg(entry.name, entry.sourceFile.isEmpty() ? entry.source : entry.sourceFile);
    if (entry.mergeGroup >= 0)
        text += m_joining ? QStringLiteral("  Merge:    joining the pieces\n")
                          : QStringLiteral("  Merge:    piece %1\n").arg(entry.piece + 1);
    if (!info.Refused)
        text += QStringLiteral("  Output:   %1\n").arg(entry.output);
    text += QStringLiteral("  Profile:  %1\n").arg(entry.profile);
    text += QStringLiteral("  Settings: %1\n")
                .arg(effectiveSettingsText(m_engine.outputOptions(entryIndex)));
    // No start stamp exists once the joining pass has cleared them; the Started line and the
    // duration are then left out.
    if (start.isValid())
        text += QStringLiteral("  Started:  %1\n").arg(Stamp(start));
    text += QStringLiteral("  Ended:    %1").arg(Stamp(end));
    if (start.isValid())
        text += QStringLiteral(" (%1 s)").arg(start.msecsTo(end) / 1000.0, 0, 'f', 1);
    text += QLatin1Char('\n');
    // The first matching case wins, so a refused task that also carries an exception counts as
    // refused, not as failed.
    if (info.Finished && !info.Exception) {
        ++m_converted;
        text += QStringLiteral("  Result:   converted\n");
    } else if (info.Refused) {
        ++m_refused;
        text += QStringLiteral("  Result:   refused: %1\n").arg(info.ErrorText);
    } else if (info.Exception) {
        ++m_failed;
        text += QStringLiteral("  Result:   failed: %1\n").arg(info.ErrorText);
    } else {
        // Neither finished, refused nor failed: the task was stopped, and no counter changes.
        text += QStringLiteral("  Result:   stopped before the end\n");
    }
    if (!info.WarningText.isEmpty())
        text += QStringLiteral("  Warning:  %1\n").arg(info.WarningText);
    write(text + QLatin1Char('\n'));
}

void RunLog::onPhaseChanged(RunPhase phase)
{
    if (phase == RunPhase::Stopping)
        m_stopped = true;
    // Joining reuses entry indices for the joining tasks, so the stamps of the pieces are dropped.
    // The flag makes this happen only once per log.
    if (phase == RunPhase::Joining && !m_joining) {
        m_joining = true;
        m_started.clear();
    } else if (phase == RunPhase::Finished && !m_folder.isEmpty()) {
        close();
    }
}

} // namespace quillon
