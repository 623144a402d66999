#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace upgrade {

// The folder beside the converter where an update's files wait, laid out as the program folder.
inline constexpr const char* kStagingFolder = ".update-staging";
// The list the converter writes when every file of an update has arrived.
inline constexpr const char* kUpdateListFile = "Update.dat";

// "Update.dat" as the upgrade reads it: the converter's file name, then the staged files.
struct UpdateList {
    QString programName;       // a plain file name in the program folder
    QStringList relativePaths; // below the staging folder and the program folder, "/" between
};

// Reads "Update.dat" of the program folder: line 1 the converter's file name, then one staged
// file's full path a line. Nothing, with the reason in `error`, when the file cannot be read, the
// name is not a plain file name, or a path does not lie below the staging folder (".." parts,
// another folder).
std::optional<UpdateList> readUpdateList(const QString& programFolder, QString* error);

} // namespace upgrade
