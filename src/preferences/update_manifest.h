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

// Whether "up.txt" and the files of an update may come from this address: https with a host,
// or plain http to the loopback host (a server on this machine, as tests run one).
bool isAllowedDownloadAddress(const QUrl& url);
// Whether a request for `from` may follow the server's redirect to `to`: only to an allowed
// address, and never from https to plain http.
bool isAllowedRedirect(const QUrl& from, const QUrl& to);
// The host is this machine's loopback interface: "localhost", 127.0.0.0/8 or ::1.
bool isLoopbackHost(const QString& host);

// The folder beside the executable where an update's files wait, complete, until the upgrade
// program moves them into place; its layout below mirrors the program folder's.
inline constexpr const char* kUpdateStagingFolder = ".update-staging";

// The path a download takes below the program's folder ("/" between folders), by the rules of
// downloadTargetPath(); nothing when that refuses it.
std::optional<QString> downloadRelativePath(const QString& address, const QString& targetLine);

// Whether a file of the program folder, given by its relative path, is one of the programs that
// the update runs: the converter (under `executableName` or its installed names), quillon-cli or
// the upgrade program. Such a file is only ever replaced by one fetched over https.
bool isProgramFile(const QString& relativePath, const QString& executableName);

// The relative path of a download that the update may fetch: its address is allowed
// (isAllowedDownloadAddress), its path lies inside the program folder with no symbolic link on
// the way there (the file itself included), and a program file comes over https only. Nothing
// otherwise. `programFolder` is the folder beside the executable; `executableName` the running
// converter's file name.
std::optional<QString> safeDownloadPath(const QString& programFolder, const QString& executableName,
                                        const QString& address, const QString& targetLine);

// The file a download goes to: the program's folder, the folder of the target line (less its
// first 8 characters, "\" or "/" between folders, an empty rest meaning the program's folder)
// and the file name after the address's last "/". Nothing when the result could lie outside
// the program's folder: a ".." folder, an absolute folder or drive, a file name that is empty,
// "." or "..", or that holds a separator or a NUL. programFolder ends with a separator.
std::optional<QString> downloadTargetPath(const QString& programFolder, const QString& address,
                                          const QString& targetLine);

} // namespace quillon
