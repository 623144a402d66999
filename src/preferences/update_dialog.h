#pragma once
#include "core/settings.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quillon {
class DownloadStream;
}

// The download dialog of the update check (caption "Updating"). Created once at start; the
// check fills its two lists (download addresses and target lines, index for index) and shows
// it modally. 500 ms after it is shown it downloads every file in chunks of 1024 bytes into the
// program's folder tree, letting events run after each chunk so that Cancel works. When all
// files have arrived it writes "Update.dat" beside the executable (the executable's file name,
// then the downloaded files' full paths, one a line), starts the upgrade program and ends the
// program. Every wait runs on the UI thread.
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

    // The upgrade program beside the executable ("Upgrade", with the platform's suffix).
    QString upgradeProgram() const;

    QString counterText() const; // "[i/n]"
    QString gaugeText() const;   // "0 %" .. "100 %"
    qint64 gaugeValue() const;   // bytes of the current file so far

    // The download run; started by the timer after the dialog is shown.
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
    bool downloadToFile(const QString& address, const QString& target, qint64 size);
    void setGauge(qint64 value);
    void finishUpdate(const QStringList& updateList);

    quillon::Settings m_settings;
    QStringList m_addresses;
    QStringList m_targets;
    ProgramStarter m_programStarter;
    ApplicationEnder m_applicationEnder;
    bool m_cancelled = false;
    qint64 m_gaugeMax = 0;
    qint64 m_gaugeValue = 0;
    quillon::DownloadStream* m_stream = nullptr; // the download in progress, if any

    QLabel* m_title = nullptr;
    QLabel* m_counter = nullptr;
    QProgressBar* m_gauge = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_downloadButton = nullptr; // hidden; disabled while a run is going
    QTimer* m_startTimer = nullptr;
};
