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
// Removes the part file `partName` when it is a regular file no writer holds (see above).
bool removeLeftoverPart(const QString& partName);

// Creates `fileName` as a new empty file open for reading and writing, never following a link:
// fails on any existing entry of that name (a file, a folder, a symbolic link, a dangling one
// included). The descriptor, or -1 with *error.
int createFileExclusively(const QString& fileName, QString* error);

// The part file of an output written after the fact (a finished output rewritten in place),
// held by its writer from its creation until it is committed or dropped, so that
// removeLeftoverParts() never takes it meanwhile. One thread; not copyable.
class HeldPartFile {
public:
    explicit HeldPartFile(const QString& finalName);
    HeldPartFile(const HeldPartFile&) = delete;
    HeldPartFile& operator=(const HeldPartFile&) = delete;
    // A part that was not committed is removed.
    ~HeldPartFile();

    // Creates the part exclusively and takes its lock; a leftover of the same name that no
    // writer holds is removed first. False with *error.
    bool create(QString* error);
    // Read/write descriptor of the part, owned by this object; -1 before create().
    int descriptor() const { return m_fd; }
    const QString& partName() const { return m_partName; }
    // commitPartFile() while the part is held; the hold ends either way.
    bool commit(bool replaceExisting, QString* error);

private:
    void drop();

    QString m_finalName;
    QString m_partName;
    int m_fd = -1;
};

} // namespace quillon::media
