/*
 * Gives each task state its list word, builds the record of a newly added file, and formats the
 * estimated output size. taskStateWord is the untranslated source that taskStateText hands to the
 * translator; QT_TRANSLATE_NOOP only marks each word for extraction and returns it unchanged.
 */
#include "task_record.h"

#include "rate_modes.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace quillon {

const char* taskStateWord(TaskState state)
{
    switch (state) {
    case TaskState::None:
        return "";
    case TaskState::NoProfile:
        return "---";
    case TaskState::Ready:
        return QT_TRANSLATE_NOOP("TaskState", "Ready");
    case TaskState::Waiting:
        return QT_TRANSLATE_NOOP("TaskState", "Waiting");
    case TaskState::Converting:
        return QT_TRANSLATE_NOOP("TaskState", "Converting");
    case TaskState::Done:
        return QT_TRANSLATE_NOOP("TaskState", "Done");
    case TaskState::Failed:
        return QT_TRANSLATE_NOOP("TaskState", "Failed");
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which is shown
    // empty.
    return "";
}

QString taskStateText(TaskState state)
{
    const char* word = taskStateWord(state);
    // The empty word and "---" are not words to translate, so they are shown as they are.
    if (*word == 0 || state == TaskState::NoProfile)
        return QString::fromLatin1(word);
    return QCoreApplication::translate("TaskState", word);
}

TaskRecord newTaskRecord(const QString& sourceFile, const QString& fileName, int taskId)
{
    TaskRecord t;
    t.SourceFile = sourceFile;
    t.FileName = fileName;
    t.TaskID = taskId;
    t.ProfileName = QStringLiteral("---");
    t.EstimatedSize = QStringLiteral("---");
    t.State = TaskState::NoProfile;
    t.ProfileIndex = -1;
    t.Volume = -1;
    // Only the file name without extension names the output, so the source path serves until a
    // profile gives an extension.
    t.OutputName = sourceFile;
    return t;
}

QString estimateSizeText(double seconds, int64_t audioBitrate, int64_t videoBitrate)
{
    // Constant quality gives no rate to reckon with: the size is only known after encoding.
    if (isConstantQuality(videoBitrate))
        return QCoreApplication::translate("TaskRecord", "Varies (CRF)");
    // A VBR audio choice becomes the rate it aims at. Example: 180 s, 128000 bit/s audio, no
    // video: 128000/1000/8 = 16, 180 × 16 = 2880, /1000 = 2.88.
    audioBitrate = nominalAudioBitrate(audioBitrate);
    const double mb = seconds *
                      (static_cast<double>(audioBitrate) / 1000.0 / 8.0 +
                       static_cast<double>(videoBitrate) / 1000.0 / 8.0) /
                      1000.0;
    // An unknown duration (-1 s) gives a tiny negative size: show it as zero, not "-0.00".
    const double shown = qAbs(mb) < 0.005 ? 0.0 : mb;
    // QString::number ignores the locale, so the separator is always ".".
    return QString::number(shown, 'f', 2) + QStringLiteral(" MB");
}

} // namespace quillon
