/*
 * Builds the Add Files dialog's type list once and serves it both as Qt name filters and as the
 * extension set the folder scan checks names against. openDialogFilterEntries keeps the list in a
 * function-local static that is built on first use and shared by every caller. InDialogExtensions
 * derives its own static set from that list. The scan's two checks differ only in how the content
 * type is found: from the name alone, or also from the file on disk.
 */
#include "media_filters.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>

namespace quillon {

const char* const kFolderScanExtensions =
    "*.avi*.avm*.avs|*.mpg*.mpeg*.m1v*.mp2*.dat|*.wmv*.wm*.asf|*.vob|*.dvr-ms|*.rm*.rmvb|*.flv|"
    "*.mov|*.mp4*.3gp*.mkv*.ogm*.ts*.tp*.ifo*.nsv*.mp3*.aac*.wav*.wma*.cda*.flac*.m4a*.mid*.mka*"
    ".mp2*.mpa*.mpc*.ape*.ofr*.ogg*.ra*.wv*.tta*.ac3*.dts";

namespace {

// Splits on ";" only, so "*.avi;*.avm;*.avs" gives three patterns.
QStringList Split(const char* patterns)
{
    return QString::fromLatin1(patterns).split(u';');
}

std::vector<OpenFilterEntry> BuildEntries()
{
    const char* const audio = "*.MP3;*.AAC;*.WAV;*.WMA;*.CDA;*.FLAC;*.M4A;*.MID;*.MKA;*.MP2;"
                              "*.MPA;*.MPC;*.APE;*.OFR;*.OGG;*.RA;*.WV;*.TTA;*.AC3;*.DTS";
    const char* const video = "*.AVI;*.AVM;*.ASF;*.WMV;*.AVS;*.FLV;*.SWF;*.MKV;*.MOV;*.3GP;*.MP4;"
                              "*.MPG;*.MPEG;*.DAT;*.OGM;*.VOB;*.RM;*.RMVB;*.TS;*.TP;*.IFO;*.NSV";
    struct Raw {
        const char* description;
        const char* patterns;
    };
    // Nine per-format entries take indexes 0 to 8, the two "All" lists 9 and 10, and "All Media"
    // 11, which is kOpenDialogDefaultFilter.
    const Raw raw[] = {
        {"AVI *.avi;*.avm;*.avs", "*.avi;*.avm;*.avs"},
        {"MPEG *.mpg;*.mpeg;*.m1v;*.mp2;*.DAT", "*.mpg;*.mpeg;*.m1v;*.mp2;*.DAT"},
        {"Windows Media *.wmv;*.wm;*.asf", "*.wmv;*.wm;*.asf"},
        {"DVD *.vob", "*.vob"},
        {"MicroSoft TV *.dvr-ms", "*.dvr-ms"},
        {"RealMedia *.rm;*.rmvb", "*.rm;*.rmvb"},
        {"Flash Video *.flv;*.swf", "*.flv;*.swf"},
        {"QuickTime *.mov", "*.mov"},
        {"Other Video Media *.mp4;*.3gp;*.mkv;*.ogm;*.ts;*.tp;*.ifo;*.nsv",
         "*.mp4;*.3gp;*.mkv;*.ogm;*.ts;*.tp;*.ifo;*.nsv"},
    };
    std::vector<OpenFilterEntry> entries;
    for (const Raw& r : raw)
        entries.push_back({QString::fromLatin1(r.description), Split(r.patterns)});
    entries.push_back(
        {QStringLiteral("All Audio Media  ") + QString::fromLatin1(audio), Split(audio)});
    entries.push_back(
        {QStringLiteral("All Video Media  ") + QString::fromLatin1(video), Split(video)});
    entries.push_back({QStringLiteral("All Media"), Split(video) + Split(audio)});
    return entries;
}

} // namespace

const std::vector<OpenFilterEntry>& openDialogFilterEntries()
{
    static const std::vector<OpenFilterEntry> entries = BuildEntries();
    return entries;
}

QStringList openDialogNameFilters()
{
    const QString cue = QStringLiteral("*.cue");
    QStringList filters;
    const auto& entries = openDialogFilterEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        QStringList patterns = entries[i].patterns;
        // Only the default entry gets "*.cue", added to a copy, so the shared entries still leave
        // sheets out: "All Media (*.AVI ... *.DTS *.cue)".
        if (int(i) == kOpenDialogDefaultFilter)
            patterns << cue;
        filters << entries[i].description + QStringLiteral(" (") + patterns.join(u' ') +
                       QStringLiteral(")");
    }
    // Appended after the loop, so the sheet-only filter comes last and the entries keep their
    // indexes.
    filters << QStringLiteral("CUE Sheets ") + cue + QStringLiteral(" (") + cue +
                   QStringLiteral(")");
    return filters;
}

QString fileExtensionOf(const QString& fileName)
{
    // Takes everything from the last "." on: "clip.tar.gz" gives ".gz", and "README" gives an
    // empty string.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

namespace {

bool IsMediaType(const QMimeType& type)
{
    const QString name = type.name();
    return name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/"));
}

// The open dialog's "All Media" patterns as lower-case extensions with their dot.
bool InDialogExtensions(const QString& fileName)
{
    // Built on the first call; "*.mp2" and "*.MP2" collapse into one ".mp2" after lower-casing.
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const OpenFilterEntry& entry : openDialogFilterEntries())
            for (const QString& pattern : entry.patterns)
                set.insert(pattern.mid(1).toLower()); // "*.mp3" -> ".mp3"
        return set;
    }();
    const QString ext = fileExtensionOf(fileName).toLower();
    // An empty extension never matches, so a name without "." depends on its content type alone.
    return !ext.isEmpty() && extensions.contains(ext);
}

bool NameAllowed(const QString& fileName, bool isFolder)
{
    return !isFolder && !fileName.isEmpty() && !fileName.startsWith(u'.');
}

} // namespace

bool folderScanAccepts(const QString& fileName, bool isFolder)
{
    if (!NameAllowed(fileName, isFolder))
        return false;
    const QMimeDatabase types;
    // MatchExtension keeps the lookup to the name, so the file need not exist; the dialog's list
    // then catches extensions the MIME database does not map to audio or video.
    return IsMediaType(types.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension)) ||
           InDialogExtensions(fileName);
}

bool folderScanAcceptsFile(const QString& path)
{
    const QFileInfo info(path);
    if (!NameAllowed(info.fileName(), info.isDir()))
        return false;
    const QMimeDatabase types;
    // The default match mode also looks at the file's content, so a file whose name gives no media
    // type can still be taken.
    return IsMediaType(types.mimeTypeForFile(info)) || InDialogExtensions(info.fileName());
}

} // namespace quillon
