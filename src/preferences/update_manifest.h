#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace quillon {

// The program's own version as the About box shows it, compared as a number.
inline constexpr double kProgramVersion = 2.0;
// Where the update description lies on the update server.
inline constexpr const char* kUpdateManifestPath = "/update/quillonpro/up.txt";

// The address of "up.txt" on the server named by the "UpdateHost" setting (scheme and host; a
// host without a scheme is taken as https).
QUrl updateManifestUrl(const QString& host);

// A decimal number such as "2.1"; any other text (a trailing carriage return included) is 0.
double parseVersionNumber(const QString& text);

// "up.txt" as the check reads it. Lines end with a single line feed (a carriage return before
// it stays part of the line):
//   line 1          the newest version
//   free text       the message for the user, optionally "<link>" and a web page's address
//   <download>      then pairs of lines: download address, target line
//   <end>
struct UpdateManifest {
    double version = 0;
    bool hasDownloadMarker = false; // without it the check ends silently
    QString message;                // the text shown to the user
    bool hasLink = false;           // the message holds "<link>"
    QString link;                   // the web page after "<link>"
    QStringList addresses;          // download addresses, index for index with targets
    QStringList targets;            // target lines: 8 ignored characters, then a folder
};

UpdateManifest parseUpdateManifest(const QString& text);

// Only web pages and downloads over http or https with a host are followed.
bool isWebAddress(const QUrl& url);

// The file a download goes to: the program's folder, the folder of the target line (less its
// first 8 characters, "\" or "/" between folders, an empty rest meaning the program's folder)
// and the file name after the address's last "/". Nothing when the result could lie outside
// the program's folder: a ".." folder, an absolute folder or drive, a file name that is empty,
// "." or "..", or that holds a separator or a NUL. programFolder ends with a separator.
std::optional<QString> downloadTargetPath(const QString& programFolder, const QString& address,
                                          const QString& targetLine);

} // namespace quillon
