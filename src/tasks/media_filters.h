#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace quillon {

// One entry of the Add Files dialog's type list: the text the user sees and its patterns.
struct OpenFilterEntry {
    QString description;
    QStringList patterns;
};

// The twelve entries in order; the last, "All Media", is the one selected when the dialog opens.
const std::vector<OpenFilterEntry>& openDialogFilterEntries();
constexpr int kOpenDialogDefaultFilter = 11; // zero-based

// The entries as Qt name filters: description, then the patterns in parentheses, which the
// dialog hides (QFileDialog::HideNameFilterDetails) so the user sees the description alone.
// The dialog adds CUE sheets: "All Media" shows them too, and a last filter "CUE Sheets *.cue"
// shows them alone (the entries above, which the folder scan also matches, leave them out: the
// scan takes a sheet only where it finds its image).
QStringList openDialogNameFilters();

// The extension list the folder scan matches against, lower case. It lacks ".swf".
extern const char* const kFolderScanExtensions;

// The extension of a file name with its dot ("" when the name has no "."), as the scan takes it.
QString fileExtensionOf(const QString& fileName);

// Whether a name alone marks a media file for the folder scan: not a folder, not a name
// beginning with ".", and either the content type its extension stands for is audio/* or
// video/*, or its extension (case aside) is one of the open dialog's patterns.
bool folderScanAccepts(const QString& fileName, bool isFolder);

// Whether the folder scan takes a file on disk: as folderScanAccepts, where the content type is
// read from the file's own bytes as well as its name.
bool folderScanAcceptsFile(const QString& path);

} // namespace quillon
