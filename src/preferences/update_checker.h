#pragma once
#include "core/settings.h"

#include <QDate>
#include <QObject>
#include <QUrl>
#include <functional>

class QWidget;
class UpdateDialog;

namespace quillon {
struct UpdateManifest;
}

// The update check, for the automatic check at start and for "Update Now": fetches "up.txt"
// from the update server, tells the user about a newer version, opens its web page or hands its
// downloads to the download dialog. Runs on the UI thread and blocks it (no user input) while
// "up.txt" arrives.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    // Opens a web page in the user's browser.
    using LinkOpener = std::function<void(const QUrl& page)>;

    // Messages are shown over messageParent; downloads go through the dialog (not owned).
    UpdateChecker(const quillon::Settings& settings, UpdateDialog* dialog, QWidget* messageParent,
                  QObject* parent = nullptr);

    void setLinkOpener(LinkOpener opener);

    // Whether this copy knows an update server ("UpdateHost", by default the build's
    // QUILLON_UPDATE_HOST). Without one nothing is checked, on schedule or on demand.
    bool hasUpdateServer() const;

    // Runs the check. `toldAlways` is true while the preferences dialog is showing (the manual
    // check): a failed fetch and "no newer version" are told only then.
    void check(bool toldAlways);

    // The automatic check when the main window is first shown on `today`: counts the day of use
    // and runs check() when the schedule says so (see advanceUpdateSchedule()). `checkOn` and
    // `intervalIndex` are the preferences' live values. Returns whether the check ran.
    bool checkOnSchedule(const QDate& today, bool checkOn, int intervalIndex, bool toldAlways);

signals:
    // True while a check runs; "Update Now" is disabled meanwhile.
    void busyChanged(bool busy);

private:
    // Every download passes quillon::safeDownloadPath().
    bool downloadsAreSafe(const quillon::UpdateManifest& manifest) const;

    quillon::Settings m_settings;
    UpdateDialog* m_dialog;
    QWidget* m_messageParent;
    LinkOpener m_linkOpener;
};
