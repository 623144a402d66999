#pragma once
#include "media/media_api.h"
#include "tasks/media_info.h"

#include <QDialog>
#include <array>
#include <functional>

class QLineEdit;

// The media information dialog of the file loaded into the preview. Every time it becomes the
// active window it reads the file afresh through the shared probe and shows texts(); closing it
// closes the probe. Without a file the probe can open it closes at once. UI thread only.
class MediaInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit MediaInfoDialog(QWidget* parent = nullptr);

    // Where the facts come from: the probe (not owned) and the file to describe (the file loaded
    // for preview). Unset, the dialog shows nothing.
    void setSource(quillon::media::MediaProbe* probe, std::function<QString()> currentFile);
    // How "Open" shows the folder; by default the desktop's "open".
    void setFolderOpener(std::function<void(const QString& folder)> opener);

    // The texts shown, field by field.
    quillon::MediaInfoTexts texts() const;
    void setTexts(const quillon::MediaInfoTexts& texts);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    // Reads the current file through the probe and shows its texts; closes the dialog when
    // there is no file or the probe cannot open it. Queued after the dialog became active.
    void readCurrentFile();
    void openFolder();

    // The read-only fields in the order of MediaInfoTexts.
    static constexpr int kFieldCount = 13;
    std::array<QLineEdit*, kFieldCount> m_fields{};
    quillon::media::MediaProbe* m_probe = nullptr;
    std::function<QString()> m_currentFile;
    std::function<void(const QString&)> m_folderOpener;
    bool m_deactivated = false;
};
