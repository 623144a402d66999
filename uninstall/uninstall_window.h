#pragma once
#include "installed_area.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace uninstall {

// What the window needs from outside: where the copy lies and the services it calls. The
// defaults of the service members use real message boxes, the desktop's URL opener and a pause
// that keeps the window painted; tests replace them.
struct UninstallEnvironment {
    QString programFolder;    // holds "Uninstall.txt"
    QString executableName;   // file name of the running uninstaller
    QString desktopEntry;     // the copy's menu entry, removed first
    QStringList outsideFiles; // files of the copy outside the program folder
    QUrl productPage;         // opened when the removal is over
    // Whether the converter, or any program of the copy, runs (any user's process).
    std::function<bool()> converterRunning;
    // Whether this user may create and delete entries in the folder (the default asks the
    // system, which lets root do anything).
    std::function<bool(const QString& folder)> mayChangeFolder;
    std::function<bool(QWidget*, const QString&)> askYesNo; // true on Yes
    std::function<void(QWidget*, const QString&)> showInformation;
    std::function<void(QWidget*, const QString&)> showError;
    std::function<void(const QUrl&)> openUrl;
    std::function<void(int ms)> pause; // lets window messages run for that long
};

// The uninstaller's one window: prepare() confirms and loads the list and refuses, with the
// command to run instead, when this user may not remove the copy's files; showing the window
// starts a one-second timer, and the tick removes what the list names, reports success only
// when no listed file of the copy is left (else what is left, and how to remove it), opens the
// product page after a success and closes the window.
class UninstallWindow : public QWidget {
    Q_OBJECT
public:
    // The installed name that asks for confirmation; a copy under another name does not ask.
    static QString installedExecutableName();

    explicit UninstallWindow(UninstallEnvironment environment, QWidget* parent = nullptr);
    ~UninstallWindow() override;

    // Confirmation, the running-converter check and the list. False when the run is abandoned;
    // the window is then not to be shown (the program ends).
    bool prepare();

    bool removalStarted() const { return m_started; }
    bool removalFinished() const { return m_finished; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void onCancelClicked();
    void runRemoval();
    // The listed files of the copy (and its desktop entry) that exist now.
    QStringList filesOfTheCopy() const;
    // The first folder among those holding `files` that this user may not change; empty if none.
    QString lockedFolder(const QStringList& files) const;
    // The uninstaller's full path, for the "sudo" command the messages name.
    QString uninstallerPath() const;

    UninstallEnvironment m_env;
    InstalledArea m_area;
    QStringList m_lines; // "Uninstall.txt", header included
    bool m_abandoned = false;
    bool m_started = false;
    bool m_finished = false;

    QLabel* m_statusLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QTimer* m_startTimer = nullptr;
};

} // namespace uninstall
