#pragma once
#include "media/media_api.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The media information dialog of the file loaded into the preview. Every time it becomes the
// active window it reads the file afresh through the shared probe; closing it closes the probe.
class MediaInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit MediaInfoDialog(QWidget* parent = nullptr);

    // Where the facts come from: the probe (not owned) and the file to describe (the file loaded
    // for preview). Unset, the dialog shows nothing.
    void setSource(quillon::media::MediaProbe* probe, std::function<QString()> currentFile);
    // How "Open" shows the folder; by default the desktop's "open".
    void setFolderOpener(std::function<void(const QString& folder)> opener);

    void onActivate();
    void onClose();
    void onOpenFolder();

    QLineEdit* fileNameEdit = nullptr;
    QLineEdit* durationEdit = nullptr;
    QLineEdit* bitRateEdit = nullptr;
    QLineEdit* folderEdit = nullptr;
    QLineEdit* fileSizeEdit = nullptr;
    QLineEdit* createdEdit = nullptr;
    QLineEdit* videoCodecEdit = nullptr;
    QLineEdit* resolutionEdit = nullptr;
    QLineEdit* frameRateEdit = nullptr;
    QLineEdit* audioCodecEdit = nullptr;
    QLineEdit* audioBitRateEdit = nullptr;
    QLineEdit* sampleRateEdit = nullptr;
    QLineEdit* channelsEdit = nullptr;
    QPushButton* openFolderButton = nullptr; // "Open"
    QPushButton* okButton = nullptr;         // "OK"
    QPushButton* cancelButton = nullptr;     // "Cancel"

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    quillon::media::MediaProbe* probe() const;
    QString currentFile() const;

    quillon::media::MediaProbe* m_probe = nullptr;
    std::function<QString()> m_currentFile;
    std::function<void(const QString&)> m_folderOpener;
    bool m_deactivated = false;
};
