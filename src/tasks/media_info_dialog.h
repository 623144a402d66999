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

    // Where the facts come from: the probe (not owned) and the file to describe. Unset, they are
    // the main window's probe and its CurrentFile.
    void setSource(quillon::media::MediaProbe* probe, std::function<QString()> currentFile);
    // How "Open" shows the folder; by default the desktop's "open".
    void setFolderOpener(std::function<void(const QString& folder)> opener);

    void formActivate();
    void formClose();
    void bsSkinButton1Click();

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* edit4 = nullptr;
    QLineEdit* edit5 = nullptr;
    QLineEdit* edit6 = nullptr;
    QLineEdit* edit7 = nullptr;
    QLineEdit* edit8 = nullptr;
    QLineEdit* edit9 = nullptr;
    QLineEdit* edit10 = nullptr;
    QLineEdit* edit11 = nullptr;
    QLineEdit* edit12 = nullptr;
    QLineEdit* edit13 = nullptr;
    QPushButton* bsSkinButton1 = nullptr; // "Open"
    QPushButton* bsSkinButton2 = nullptr; // "OK"
    QPushButton* bsSkinButton3 = nullptr; // "Cancel"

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
