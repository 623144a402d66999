#pragma once
#include "core/settings.h"
#include "widgets/message_box.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QFile;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quillon {
class DownloadStream;
}

// The download dialog of the update check (caption "Updating"). Created once at start; the
// check fills its two lists (download addresses and target lines, index for index) and shows
// it modally. 500 ms after it is shown it downloads every file, one after the other, into the
// staging folder (kUpdateStagingFolder beside the executable, laid out as the program folder);
// each file is written in chunks of 1024 bytes, one chunk per turn of the event loop, so that
// Cancel and painting work while it arrives. Nothing the program uses is touched: a cancelled
// or failed run removes the staging folder and leaves the installed files as they were. When
// all files have arrived complete it writes "Update.dat" beside the executable (the executable's
// file name, then the staged files' full paths, one a line), starts the upgrade program, which
// moves them into place once this program has ended, and ends the program. Everything runs on
// the UI thread; only the size request of each file waits, in a local event loop.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    // Starts the program at the given path without parameters; false when it could not start.
    using ProgramStarter = std::function<bool(const QString& program)>;
    // Ends the whole program (tests put a stand-in here).
    using ApplicationEnder = std::function<void()>;

    static constexpr int kStartDelayMs = 500;
    static constexpr qint64 kChunkBytes = 1024;

    explicit UpdateDialog(const quillon::Settings& settings, QWidget* parent = nullptr);
    // The program's own "Setup.ini" and folder, beside the executable.
    explicit UpdateDialog(QWidget* parent = nullptr);
    ~UpdateDialog() override;

    // Replaces both lists with the pairs of the last fetched "up.txt".
    void setDownloads(const QStringList& addresses, const QStringList& targets);
    const QStringList& addresses() const { return m_addresses; }
    const QStringList& targets() const { return m_targets; }

    void setProgramStarter(ProgramStarter starter);
    void setApplicationEnder(ApplicationEnder ender);

    // The converter's file name, the first line of "Update.dat" (by default the running
    // executable's); the upgrade program waits for it to end and starts it again.
    void setProgramFileName(const QString& name);

    // The upgrade program beside the executable ("Upgrade", with the platform's suffix).
    QString upgradeProgram() const;
    // Where the files of a run wait until the upgrade program puts them in place.
    QString stagingFolder() const;

    QString counterText() const; // "[i/n]"
    QString gaugeText() const;   // "0 %" .. "100 %"
    qint64 gaugeValue() const;   // bytes of the current file so far

    // Starts the download run; the timer calls it after the dialog is shown. Returns at once:
    // the run goes on in the event loop and ends by closing the dialog.
    void downloadNow();
    // Cancel: at once before the first byte of a file, otherwise after a question.
    void cancelClicked();

public slots:
    // Escape and the title bar's close button act as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    // The steps of the run, in order: the size and the start of file m_fileIndex (or the end of
    // the run after the last), its chunks as they arrive, the check of the whole file.
    void startFile();
    void writeChunk();
    void endFile();
    // Drops the file on its way, if any; what it wrote so far stays on the disk.
    void abandonFile();
    void failRun(quillon::MessageKind kind, const char* message);
    // Removes the staging folder with whatever arrived.
    void discardStaged();
    void setGauge(qint64 value);
    void finishUpdate(const QStringList& updateList);

    quillon::Settings m_settings;
    QStringList m_addresses;
    QStringList m_targets;
    ProgramStarter m_programStarter;
    ApplicationEnder m_applicationEnder;
    QString m_programFileName;
    bool m_cancelled = false;
    bool m_running = false; // between downloadNow() and the dialog's end
    bool m_asking = false;  // the Cancel question is open: no chunk is written meanwhile
    QStringList m_updateList;
    qsizetype m_fileIndex = 0;
    QString m_target;
    qint64 m_fileSize = 0;
    qint64 m_received = 0;
    bool m_written = true;
    std::unique_ptr<QFile> m_file;
    qint64 m_gaugeMax = 0;
    qint64 m_gaugeValue = 0;
    quillon::DownloadStream* m_stream = nullptr; // the file on its way, if any; owned

    QLabel* m_title = nullptr;
    QLabel* m_counter = nullptr;
    QProgressBar* m_gauge = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_downloadButton = nullptr; // hidden; disabled while a run is going
    QTimer* m_startTimer = nullptr;
};
