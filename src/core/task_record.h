#pragma once
#include "core/output_params.h"

#include <QMap>
#include <QString>
#include <cstdint>

namespace quillon {

// Where a task stands. The list shows each state by its word ("", "---", "Ready", "Waiting",
// "Converting", "Done", "Failed"), translated for display only by taskStateText().
enum class TaskState {
    None,       // a merge member or a detail line: no state of its own (shown empty)
    NoProfile,  // no profile chosen yet ("---")
    Ready,      // will be converted by the next run
    Waiting,    // a merge task whose pieces are converted, waiting for the joining pass
    Converting, // an engine task of it is converting
    Done,       // converted; a later run leaves it out
    Failed      // the last run could not convert it; the next run tries again
};

// The untranslated word of a state, as the list shows it in English.
const char* taskStateWord(TaskState state);
// The word of a state in the user's language (translation context "TaskState").
QString taskStateText(TaskState state);

// The record behind every entry of the file list: a task on the top level, a merge member or a
// detail line ("Clip", "StartTime = ...") below it. Times in microseconds, bit rates in bit/s.
struct TaskRecord : OutputParams {
    // Identity and source
    QString SourceFile;
    QString FileName; // column 0; the caption of a detail entry
    int TaskID = 0;
    QString DurationText;              // column 1, "hh:mm:ss" or "N/A"
    QString SizeText;                  // column 2, upper case
    QString ProfileName;               // column 3, "---" = no profile
    QString EstimatedSize;             // column 4
    TaskState State = TaskState::None; // column 5
    QString StatusNote;   // why the task is in its state (a refusal, a failure's reason);
                          // shown as the row's tooltip, empty when there is nothing to say
    QString OutputName;   // its file name without extension names the output
    int64_t Duration = 0; // -1 when unknown
    int ProfileIndex = 0; // -1 = none
    bool HasAudio = false;
    bool HasVideo = false;
    int SourceWidth = 0;
    int SourceHeight = 0;
    // The folder whose adding brought the source in (native separators), so the output can keep
    // the source's place below it; empty for a file added on its own. Kept in the saved list.
    QString AddedRoot;
    // The source's tags, keys in lower case as the probe reports them ("artist", "album" ...),
    // for output name patterns. Kept in the saved list.
    QMap<QString, QString> Tags;
    // A track of a CUE sheet: the sheet's path (SourceFile is its image, the clip its track, Tags
    // the sheet's tags, written into the output). Empty for every other task.
    QString CueSheet;

    // Profile values copied from the catalogue, then edited per task: the OutputParams base,
    // and these
    QString FormatTag;
    QString FileExt;     // with its dot
    QString AspectRatio; // "Auto", "4:3", "16:9", "37:20", "47:20" or empty
    int Volume = 0;      // 0..255, -1 = unchanged

    // Tools
    bool IsMerge = false;
    bool ClipOn = false;
    int64_t ClipStart = 0;
    int64_t ClipEnd = 0;
};

// A task as it is when a file has just been added: no profile yet ("---", index -1), volume
// unchanged, output named after the source.
TaskRecord newTaskRecord(const QString& sourceFile, const QString& fileName, int taskId);

// Estimated output size: seconds x (audio kbit/s / 8 + video kbit/s / 8) / 1000 megabytes with
// exactly two decimals and " MB" ("." as decimal separator, like every number the program
// shows). 180 s at 128000 bit/s gives "2.88 MB". A VBR audio choice counts with the rate it
// aims at; a constant-quality video choice gives "Varies (CRF)" (see rate_modes.h).
QString estimateSizeText(double seconds, int64_t audioBitrate, int64_t videoBitrate);

// Hands out task numbers: 0 first, never reused while the program runs.
class TaskIdCounter {
public:
    int next() { return m_next++; }
    int peek() const { return m_next; }
    void reset() { m_next = 0; }

private:
    int m_next = 0;
};

} // namespace quillon
