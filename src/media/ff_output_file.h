#pragma once
// Output files of the engine: created exclusively when a task gets its output, written through
// a descriptor that never follows a symbolic link.
#include "media/ff_common.h"

#include <QString>

namespace quillon::media {

// Creates `fileName` as a new empty file. Fails on any existing directory entry of that name:
// a file, a folder, or a symbolic link (a dangling one included). False with *error.
bool createOutputExclusively(const QString& fileName, QString* error);

// Removes `fileName` when it is still the empty regular file the engine created (never a link,
// never a file with content). Returns whether it was removed.
bool removeEmptyOutput(const QString& fileName);

// A writable, seekable AVIOContext over a regular file opened without following links. Owns
// the descriptor and the context; give io() to an output context flagged AVFMT_FLAG_CUSTOM_IO.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Opens (creating when missing) and empties the file; false with *error.
    bool open(const QString& fileName, QString* error);
    // The same over a copy of `descriptor` (a regular file open for writing), which stays the
    // caller's; `fileName` names it in errors.
    bool open(int descriptor, const QString& fileName, QString* error);
    AVIOContext* io() const { return m_io; }

private:
    bool setUp(const QString& fileName, QString* error);
    static int Write(void* opaque, uint8_t* data, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    int m_fd = -1;
    AVIOContext* m_io = nullptr;
};

} // namespace quillon::media
