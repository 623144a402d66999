#pragma once
// A folder tree for the folder-adding tests: media found by content type or by the open dialog's
// extensions on every level, nothing else; files in natural name order, then the sub-folders.
#include "media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace quillon::test {

// Makes "scan" in `folder` from copies of the sound file `tone`; returns its path, empty on
// failure.
inline QString makeScanTree(const QString& folder, const QString& tone)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("scan/d.avi")) || !dir.mkpath(QStringLiteral("scan/.cache")))
        return {};
    const QString scan = dir.filePath(QStringLiteral("scan"));
    for (const char* name : {"a.MP3", "c", "e.swf", "f_7.mp3", "f_10.mp3", "d.avi/inner.mp3",
                             ".hidden.mp3", ".cache/cached.mp3"})
        if (!QFile::copy(tone, scan + u'/' + QLatin1String(name)))
            return {};
    writeFile(scan, QStringLiteral("b.mp"), "not media at all");
    writeFile(scan, QStringLiteral("notes.m"), "% not media either");
    writeFile(scan, QStringLiteral("trace.t"), "nor this");
    writeFile(scan, QStringLiteral("broken.mp3"), "an mp3 name but no sound");
    return scan;
}

// The file names the list shows after adding the whole tree, in order.
inline const QStringList& scanTreeNames()
{
    static const QStringList names{"a.MP3", "c", "e.swf", "f_7.mp3", "f_10.mp3", "inner.mp3"};
    return names;
}

} // namespace quillon::test
