#pragma once
// Output names made from a pattern of placeholders ("<albumartist>/<album>/<track> <title>"):
// which placeholders there are, what each takes from a task, and how the result is made safe as
// a relative path. Plain logic; the options builder puts the result under the output folder.
#include <QMap>
#include <QString>
#include <QStringList>

namespace quillon {

// What a run does when the output name a task gets is already taken on disk.
enum class ExistingOutput {
    Rename,    // the next free "_(new_N)" name (the program's behaviour before there was a choice)
    Skip,      // the task is not converted
    Update,    // skipped when the output is newer than the source, else overwritten
    Overwrite, // replaced once the new output is complete
};

// The command-line words "rename", "skip", "update", "overwrite", in the enum's order; the
// preference stores the index.
QString existingOutputWord(ExistingOutput policy);
// The policy of a word (any letter case); false when it names none.
bool existingOutputFromWord(const QString& word, ExistingOutput* policy);
// The policy of a stored index; an index out of range is Rename.
ExistingOutput existingOutputAt(int index);

// The values the placeholders of one task take.
struct NameFields {
    QString name;    // the source's base name (the task's output name without extension)
    QString folder;  // the source's folder below the added folder, "/"-separated; empty for a
                     // file added on its own
    QString profile; // the profile's name
    // The source's tags, keys in lower case as the media probe reports them ("artist",
    // "album_artist", "album", "track", "disc", "title", "date", "genre", ...).
    QMap<QString, QString> tags;
};

// The placeholders a pattern may hold, with their angle brackets, in the order the preferences
// list them.
QStringList namePatternPlaceholders();

// The relative path (no extension, "/" between folders) that `pattern` gives for `fields`.
// "/" in the pattern makes folders; every value is made safe on its own (see safeNamePart), so
// no tag can add a folder or leave the output folder. "<track>" is two digits, "<disc>" and
// "<year>" are numbers; a missing tag takes a word ("Unknown Artist", "Unknown Album"; a missing
// title the source's name, an album artist the artist). Empty folder parts (an empty <folder>)
// are dropped; a name part that ends up empty becomes the source's name. A placeholder this
// list does not know stays as written, its brackets made safe.
QString expandNamePattern(const QString& pattern, const NameFields& fields);

// One folder or file name made safe on every common file system: control characters and
// < > : " / \ | ? * become "_", spaces and dots at the ends go, "." and ".." become "_", and the
// name is held to 200 bytes of UTF-8. Empty stays empty.
QString safeNamePart(const QString& text);

// The value of a tag by any of the names containers give it ("album_artist", "albumartist",
// "album artist" ...), trimmed; empty when absent.
QString tagValue(const QMap<QString, QString>& tags, const QString& placeholder);

} // namespace quillon
