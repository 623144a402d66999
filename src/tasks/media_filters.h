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
QStringList openDialogNameFilters();

// The extension list the folder scan matches against, lower case. It lacks ".swf".
extern const char* const kFolderScanExtensions;

// The extension of a file name with its dot ("" when the name has no "."), as the scan takes it.
QString fileExtensionOf(const QString& fileName);

// Whether the folder scan probes an entry: not a folder, not a name beginning with ".", and its
// lower-case extension occurs anywhere in kFolderScanExtensions (a plain substring test, so
// ".mp" passes; an empty extension never does).
bool folderScanAccepts(const QString& fileName, bool isFolder);

} // namespace quillon
