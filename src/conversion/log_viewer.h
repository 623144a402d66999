#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Show Log": a read-only view of one run log, with a button that hands the file to the
// desktop's text viewer. Lives on the UI thread; reads the file each time it is shown a file.
class LogViewer : public QDialog {
    Q_OBJECT
public:
    explicit LogViewer(QWidget* parent = nullptr);

    // Shows the file's text; false (the text says why) when it cannot be read.
    bool showFile(const QString& path);
    const QString& file() const { return m_file; }

private:
    QString m_file;
    QLabel* m_pathLabel = nullptr;
    QPlainTextEdit* m_logText = nullptr;
    QPushButton* m_openButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
