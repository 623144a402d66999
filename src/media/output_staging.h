#pragma once
// Outputs are written under a temporary name beside their final one and get their final name
// only when they are complete (or kept by a stop the user confirmed), so a file under an
// output's name is never one still being written or left half-written by a killed run.
//
// The temporary name is the final name hidden and marked: "<folder>/.<name>.quillon-part".
// While it is written its writer holds an exclusive flock() on it; a part file nobody holds is
// the leftover of a run that ended without finishing it. Any thread; no Qt event loop needed.
#include <QString>

namespace quillon::media {

// The temporary name of `finalName`.
QString partFileName(const QString& finalName);
// Whether a file name (without folder) is such a temporary name.
bool isPartFileName(const QString& fileName);

// Gives the part of `finalName` its final name. Without `replaceExisting` an entry already
// under the final name is never replaced (the call fails); with it, the entry is replaced in
// one step. False with *error naming the cause (the output folder removed meanwhile, the part
// gone, the name taken, the file system's reason); the part is left where it was.
bool commitPartFile(const QString& finalName, bool replaceExisting, QString* error);

// Removes the part files in `folder` (not its sub-folders) that no running conversion is
// writing: what runs killed before they finished left there. Returns how many went.
int removeLeftoverParts(const QString& folder);

} // namespace quillon::media
