#pragma once
// Turns one task record into the engine's option records and names its output file. Plain
// logic: no widgets, no engine calls; every input the rules depend on is passed in.
#include "core/name_pattern.h"
#include "core/task_record.h"
#include "media/media_api.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>

namespace quillon {

// How a clip's start is applied: Accuracy decodes from the beginning and drops what lies before
// the start ("ss" after the input); Speed seeks in the input ("ss" before the input).
enum class ClipMode { Accuracy, Speed };

// Everything besides the task that decides the options.
struct BuildContext {
    ClipMode clipMode = ClipMode::Accuracy;
    QString outputFolder; // the main window's output folder box
    QString exeFolder;    // holds the "Merge" folder for merge temporaries
    // Writable working folder for merge temporaries; empty: the "Merge" folder in exeFolder.
    QString mergeFolder;
    bool finalPhase = false; // the run's last phase (stop asked for, or the merge joining pass)
    // Concatenate all inputs of an engine task (the merge joining pass): streams whose encoder
    // is "copy" stay copied whatever the container's rules would pick, since the inputs are
    // pieces already converted for that container.
    bool joinInputs = false;
    // When set, the output's base name as it stands (a merged task's name, see
    // mergeOutputBaseName) instead of the base name of the task's OutputName.
    QString outputBaseName;
    // "Normalize loudness": integrated loudness in LUFS every output is brought to; 0 = off.
    double loudnessTarget = 0;
    // Where outputs go and what they are called: a name pattern (see name_pattern.h), empty
    // for "<name>_(new)"; each output beside its source instead of in outputFolder; what to do
    // when the name is taken. Merge pieces and joined merges keep "<name>_(new)" in their folder.
    QString namePattern;
    bool besideSource = false;
    ExistingOutput existing = ExistingOutput::Rename;
    // Output paths already handed to tasks of the same run (see outputTarget); not owned, null
    // when only the disk counts.
    const QSet<QString>* claimedOutputs = nullptr;
    // An audio output whose source has no cover picture takes the picture of the source's
    // folder (see folderCoverPicture). Either picture, the source's own or the folder's, is
    // scaled down to at most coverMaxSide pixels a side when that is above 0.
    bool folderCovers = true;
    int coverMaxSide = 0;
    // The cover pictures found so far, by folder (empty: the folder has none), filled as the
    // builder looks: each folder is read once however many of its files a run converts. Not
    // owned; null: every task reads its folder again.
    QHash<QString, QString>* coverPictures = nullptr;
    // Tag each output with its ReplayGain instead of changing its loudness (with loudness
    // normalisation on, the normalised output gets no tags: the source's are removed). Outputs
    // of one album (replayGainAlbumKey) get the album's gain too, merged outputs their own.
    bool replayGain = false;
    // Decode each output again once written (and compare a lossless one with its source).
    bool verifyOutputs = false;
    // Move each source to the trash once its output is verified; implies verifyOutputs.
    bool trashSources = false;
    // The tasks were made from their paths alone, nothing of their sources read: the engine's
    // workers, their only readers, fit each picture into a set size keeping its shape, and
    // refuse a video output of a file without pictures.
    bool engineReadsSources = false;
};

// The cover picture in `folder`: "cover", "folder" or "front" with ".jpg", ".jpeg" or ".png",
// any letter case, in that order of names; empty when there is none.
QString folderCoverPicture(const QString& folder);

// Where a task's output goes.
struct OutputTarget {
    QString path;         // the output file
    bool skip = false;    // the name is taken and the policy leaves it alone: do not convert
    bool replace = false; // the name is taken by an output the new one replaces when complete
};

// The LUFS value of a "Normalize loudness" choice, in the preference's order: 0 off, 1 EBU R128
// (-23), 2 streaming (-14), 3 podcasts (-16); an index out of range is off (0).
double loudnessTargetAt(int index);

// Round to nearest, halves to even (the rounding of every percentage and pixel size here).
int64_t roundHalfEven(double value);

// The shortest text that reads back as the same double, with "." as decimal separator:
// 25 -> "25", 29.97 -> "29.97", 320/240 -> "1.3333333333333333".
QString shortestDecimalText(double value);

// The format tag of device profiles: their frame size is the largest they take. A source that
// fits inside it keeps its own size (scaled down, never up).
inline const QString kFitDownTag = QStringLiteral("fit");

// True when a video task keeps its source's size: an "Original" size, or a device profile's
// size that the source (of known size) fits inside.
bool keepsSourceSizeOf(const TaskRecord& task);

// The input record of a task. Audio files (by extension) get "vn=1" so cover pictures are
// ignored; a clip's start is a seek in the input only in Speed mode.
media::InputOptions buildInputOptions(const TaskRecord& task, ClipMode clipMode);

// The output record of a task, or nothing for a task without profile ("---") or already
// "Done". Writes back the normalised encoder names (lower case, "Default" emptied) into `task`.
// Looks at the output folder to pick a free file name (see OutputFileName).
// `target`, when given, receives where the output goes (see outputTarget).
std::optional<media::OutputOptions>
buildOutputOptions(TaskRecord& task, const BuildContext& context, OutputTarget* target = nullptr);

// The output path for a task with extension `ext` (with its dot, or "_rv10.rm"): base name
// "Merge_Temp" in the merge folder (see BuildContext) for a merge task, else the base name of
// OutputName in the output folder; then "_(new)", or "_(new_" n ")" with the first n from 1 whose
// name is free. A name is taken by any directory entry: files, folders and symbolic links,
// dangling ones included (the engine creates its outputs exclusively and never writes through a
// link).
// With a name pattern the name is the pattern's (its folders below the output folder) and
// "_(new_" n ")" is added only when that is taken; beside each source, the source's folder takes
// the output folder's place.
QString outputFileName(const TaskRecord& task, const QString& ext, const BuildContext& context);

// The output of a task with the context's existing-output policy. Candidates come in the order
// outputFileName tries them; one claimed by the run (context.claimedOutputs) or naming the
// source itself is passed over whatever the policy. The first other candidate that is free is
// the target; when it exists, Rename goes on to the next candidate, Skip skips it, Overwrite
// replaces it, and Update skips it when it is at least as new as the source (and the task's CUE
// sheet), else replaces it.
OutputTarget outputTarget(const TaskRecord& task, const QString& ext, const BuildContext& context);
// The form an output path is kept in BuildContext::claimedOutputs.
QString claimedOutputKey(const QString& path);

// The album a task's output belongs to for album ReplayGain: its source's folder together with
// its album tag (the folder alone when the source has no album tag), as a text of hexadecimal
// digits. A CUE sheet's tracks share their image's folder and the sheet's album.
QString replayGainAlbumKey(const TaskRecord& task);

// The folder of `task`'s source below the folder it was added with ("/"-separated), empty when
// it was added on its own or lies outside that folder.
QString sourceFolderBelowRoot(const TaskRecord& task);

// What a video encoder accepts: the largest picture (sides and pixel count, pads included) and
// the range of frame rates. Rates outside the range are refused rather than converted for ever.
struct VideoEncoderLimits {
    int maxWidth = 0;
    int maxHeight = 0;
    int64_t maxPixels = 0;
    double minFrameRate = 0;
    double maxFrameRate = 0;
};

// The limits of the encoder an output ends up with: `videoCodec` as in OutputOptions ("libx264",
// "mpeg4" ...), or empty for the container's default, taken from `fileExt` (".avi", ".mpg" ...).
VideoEncoderLimits videoEncoderLimits(const QString& videoCodec, const QString& fileExt);

// Checks a frame size and rate (0 = not set) against those limits. Empty when they fit, else a
// message naming the value asked for and what the encoder takes, e.g.
// "The frame size 100000x100000 is more than the encoder "libx264" takes (at most 8192x8192)".
QString videoSettingsProblem(const QString& videoCodec, const QString& fileExt, int width,
                             int height, double frameRate);

// The same check on a built output record (its size with the pads, its rate); empty for an
// output without video.
QString videoSettingsProblem(const media::OutputOptions& options);

// True when `path` names any directory entry, a symbolic link whose target is missing included,
// or an output being written under that name (its part file exists).
bool directoryEntryExists(const QString& path);

} // namespace quillon
