/*
 * Shows one log file in a modal dialog: a selectable path label, a read-only fixed-width text
 * view, and two buttons. `showFile` stores the path, reads the whole file as UTF-8, and enables
 * the Open button only when the read succeeds. The Open button hands the stored path to the
 * platform shell, and Close accepts the dialog.
 */
#include "log_viewer.h"

#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 480;

} // namespace

LogViewer::LogViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("logViewer"));
    setWindowTitle(tr("Log"));
    resize(kWidth, kHeight);
    m_pathLabel = new QLabel(this);
    m_pathLabel->setObjectName(QStringLiteral("logPathLabel"));
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_logText = new QPlainTextEdit(this);
    m_logText->setObjectName(QStringLiteral("logText"));
    m_logText->setReadOnly(true);
    // Without wrapping, each log line stays on one row, so fixed-width columns line up and long
    // lines scroll sideways.
    m_logText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_logText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_logText->setAccessibleName(tr("Log"));
    m_openButton = new QPushButton(tr("&Open in Text Viewer"), this);
    m_openButton->setObjectName(QStringLiteral("openLogButton"));
    m_closeButton = new QPushButton(tr("&Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeLogButton"));
    m_closeButton->setDefault(true);
    // The lambda reads `m_file` at click time, so it opens whatever path the latest `showFile`
    // stored.
    connect(m_openButton, &QPushButton::clicked, this,
            [this] { quillon::platform::shellOpen(m_file); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_openButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pathLabel);
    // Stretch factor 1 gives the text view all the spare height.
    layout->addWidget(m_logText, 1);
    layout->addLayout(buttons);
}

bool LogViewer::showFile(const QString& path)
{
    // Stored before the read, so `file()` returns the path even when it cannot be read.
    m_file = path;
    m_pathLabel->setText(QDir::toNativeSeparators(path));
    QFile file(path);
    // Text mode turns CRLF line ends into single newlines.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_logText->setPlainText(tr("The log cannot be read: %1").arg(file.errorString()));
        m_openButton->setEnabled(false);
        return false;
    }
    m_logText->setPlainText(QString::fromUtf8(file.readAll()));
    m_openButton->setEnabled(true);
    return true;
}
