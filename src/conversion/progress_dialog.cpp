#include "progress_dialog.h"

#include "conversion/options_builder.h"
#include "conversion/progress_text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

using quillon::clockText;
using quillon::convertingText;
using quillon::nextCreepValue;
using quillon::nextDotPhase;
using quillon::nextRemainingMicros;
using quillon::remainingText;
using quillon::roundHalfEven;
using quillon::shortenCaption;

// ---------------------------------------------------------------------------------------------
// Preview area

PreviewPictureBox::PreviewPictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPictureBox::fillBlack()
{
    if (m_canvas.size() != size())
        m_canvas = QImage(size(), QImage::Format_RGB32);
    m_canvas.fill(Qt::black);
    update();
}

void PreviewPictureBox::stretchDraw(const QImage& picture, const QRect& target)
{
    fillBlack();
    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.end();
    update();
}

void PreviewPictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_canvas.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_canvas);
}

void PreviewPictureBox::resizeEvent(QResizeEvent*)
{
    fillBlack();
}

// ---------------------------------------------------------------------------------------------
// Dialog

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("progressDialog"));
    setWindowTitle(tr("Converting"));
    setFixedSize(kClientWidth, kClientHeight);

    const auto label = [this](const char* name, const QString& text, QRect geometry) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(geometry);
        return l;
    };
    const auto gauge = [this](const char* name, QRect geometry) {
        auto* g = new QProgressBar(this);
        g->setObjectName(QLatin1String(name));
        g->setGeometry(geometry);
        g->setRange(0, 100);
        g->setValue(0);
        g->setTextVisible(true);
        g->setAlignment(Qt::AlignCenter);
        g->setFormat(QString());
        return g;
    };
    const auto button = [this](const char* name, const QString& text, QRect geometry) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        b->setAutoDefault(false);
        return b;
    };

    previewPicture = new PreviewPictureBox(this);
    previewPicture->setObjectName(QStringLiteral("previewPicture"));
    previewPicture->setGeometry(37, 4, 278, 210);
    showPreviewCheck = new QCheckBox(tr("Show Preview"), this);
    showPreviewCheck->setObjectName(QStringLiteral("showPreviewCheck"));
    showPreviewCheck->setGeometry(37, 220, 160, 20);
    currentFileLabel = new ElidedLabel(tr("Current Clip [1/1]:"), this);
    currentFileLabel->setObjectName(QStringLiteral("currentFileLabel"));
    currentFileLabel->setGeometry(12, 246, 329, 18);
    currentProgressCaption =
        label("currentProgressCaption", tr("Current Progress:"), {12, 270, 200, 18});
    currentGauge = gauge("currentGauge", {12, 290, 329, 20});
    totalProgressCaption = label("totalProgressCaption", tr("Total Progress:"), {12, 318, 200, 18});
    totalGauge = gauge("totalGauge", {12, 338, 329, 20});
    elapsedCaption = label("elapsedCaption", tr("Elapsed time:"), {});
    elapsedLabel = label("elapsedLabel", QStringLiteral("00:00:00"), {});
    timeSeparatorLabel = label("timeSeparatorLabel", QStringLiteral("/"), {});
    remainingCaption = label("remainingCaption", tr("Remaining time:"), {});
    remainingLabel = label("remainingLabel", QStringLiteral("00:00:00"), {});
    // The time line is as wide as its texts in the font in use, so no caption loses its colon;
    // the clock labels leave a little room for hours past 99.
    {
        ensurePolished();
        const QFontMetrics metrics(elapsedCaption->font());
        const int clock = metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 6;
        int x = 12;
        for (QLabel* l :
             {elapsedCaption, elapsedLabel, timeSeparatorLabel, remainingCaption, remainingLabel}) {
            const bool isClock = l == elapsedLabel || l == remainingLabel;
            const int width = isClock ? clock : metrics.horizontalAdvance(l->text()) + 2;
            l->setGeometry(x, 372, width, 18);
            x += width + 4;
        }
    }
    failureLabel = label("failureLabel", QString(), {12, 392, 329, 32});
    failureLabel->setWordWrap(true);
    failureLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    failureLabel->setTextFormat(Qt::PlainText);
    failureLabel->setStyleSheet(QStringLiteral("color: #b3261e;"));
    failureLabel->hide();
    backgroundButton = button("backgroundButton", tr("Background"), {12, 428, 100, 30});
    startPauseButton = button("startPauseButton", startText(), {126, 428, 100, 30});
    cancelButton = button("cancelButton", tr("Cancel"), {241, 428, 100, 30});

    clockTimer.setInterval(kClockIntervalMs);
    clockTimer.stop();

    connect(showPreviewCheck, &QCheckBox::clicked, this, [this] { onShowPreviewClicked(); });
    connect(startPauseButton, &QPushButton::clicked, this, [this] { onStartPauseClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { onCancelClicked(); });
    connect(backgroundButton, &QPushButton::clicked, this, [this] { onBackgroundClicked(); });
    connect(&clockTimer, &QTimer::timeout, this, [this] { onClockTick(); });

    onCreate();
}

ProgressDialog::~ProgressDialog() = default;

QString ProgressDialog::startText()
{
    return tr("Start");
}

QString ProgressDialog::pauseText()
{
    return tr("Pause");
}

QString ProgressDialog::resumeText()
{
    return tr("Resume");
}

QString ProgressDialog::finishText()
{
    return tr("Finish");
}

QString ProgressDialog::stopQuestion()
{
    return tr("Are you sure to stop converting?\nUnfinished-conversion file in some "
              "formats cannot be played properly.");
}

void ProgressDialog::attach(quillon::media::ConversionEngine* engine, quillon::RunState* run,
                            QStringList* mergeTemp, QStringList* mergeIdList,
                            ConvertDialogHooks hooks)
{
    m_engine = engine;
    m_run = run;
    m_mergeTemp = mergeTemp;
    m_mergeIdList = mergeIdList;
    m_hooks = std::move(hooks);
    if (m_engine)
        m_engine->setPreviewBitmap(showPreviewCheck->isChecked());
}

void ProgressDialog::showModalRun()
{
    bool finishedAlready = false;
    QEventLoop loop;
    const auto connection = connect(this, &QDialog::finished, &loop, [&] {
        finishedAlready = true;
        loop.quit();
    });
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    if (!finishedAlready)
        loop.exec(QEventLoop::DialogExec);
    disconnect(connection);
}

void ProgressDialog::onCreate()
{
    previewPicture->fillBlack();
    showPreviewCheck->setChecked(true);
    if (m_engine)
        m_engine->setPreviewBitmap(true);
    previewPicture->show();
}

void ProgressDialog::onShowPreviewClicked()
{
    if (showPreviewCheck->isChecked()) {
        if (m_engine)
            m_engine->setPreviewBitmap(true);
        previewPicture->show();
    } else {
        previewPicture->hide();
        if (m_engine)
            m_engine->setPreviewBitmap(false);
    }
}

void ProgressDialog::onActivate()
{
    if (m_activated)
        return; // a later activation during the run must not restart the clock or toggle pause
    m_activated = true;
    dotPhase = 1;
    if (m_hooks.setMainWindowEnabled)
        m_hooks.setMainWindowEnabled(false);
    const int count = m_engine ? m_engine->tasksCount() : 0;
    const QString firstOutput = m_engine ? m_engine->outputOptions(0).FileName : QString();
    currentFileLabel->setText(shortenCaption(quillon::currentClipCaption(0, count, firstOutput)));
    elapsedMicros = 0;
    remainingMicros = 0;
    elapsedLabel->setText(clockText(0));
    remainingLabel->setText(clockText(0));
    failureLabel->clear();
    failureLabel->setToolTip(QString());
    failureLabel->hide();
    previewPicture->fillBlack();
    onStartPauseClicked();
    cancelButton->setEnabled(true);
    if (showPreviewCheck->isChecked() && m_engine)
        m_engine->setPreviewBitmap(true);
}

void ProgressDialog::onStartPauseClicked()
{
    const QString caption = startPauseButton->text();
    if (!m_engine) {
        clockTimer.stop();
        return;
    }
    if (caption == startText()) {
        startPauseButton->setText(pauseText());
        if (m_run)
            m_run->Phase = quillon::RunPhase::Converting;
        const bool started =
            m_engine->start(m_hooks.simultaneous ? std::max(1, m_hooks.simultaneous()) : 1);
        backgroundButton->setEnabled(true);
        clockTimer.start();
        if (m_hooks.setTrayPauseEnabled)
            m_hooks.setTrayPauseEnabled(true);
        if (m_hooks.setTrayPauseCaption)
            m_hooks.setTrayPauseCaption(pauseText());
        if (!started)
            clockTimer.stop();
    } else if (caption == pauseText()) {
        m_engine->pause();
        if (m_run)
            m_run->Phase = quillon::RunPhase::Paused;
        startPauseButton->setText(resumeText());
        clockTimer.stop();
        if (m_hooks.setTrayPauseCaption)
            m_hooks.setTrayPauseCaption(resumeText());
    } else if (caption == resumeText()) {
        m_engine->resume();
        if (m_run)
            m_run->Phase = quillon::RunPhase::Converting;
        startPauseButton->setText(pauseText());
        clockTimer.start();
        if (m_hooks.setTrayPauseCaption)
            m_hooks.setTrayPauseCaption(pauseText());
    } else if (caption == finishText()) {
        clockTimer.stop();
        onCancelClicked();
    }
}

void ProgressDialog::onCancelClicked()
{
    if (m_closing || !canClose())
        return;
    m_closing = true;
    onClose();
    QDialog::done(QDialog::Accepted);
    m_closing = false;
}

void ProgressDialog::reject()
{
    onCancelClicked();
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!canClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    onClose();
    event->accept();
    QDialog::done(QDialog::Accepted);
    m_closing = false;
}

bool ProgressDialog::canClose()
{
    backgroundButton->setEnabled(false);
    if (m_hooks.mainWindowInTray && m_hooks.mainWindowInTray()) {
        clockTimer.stop();
        return true;
    }
    const QString caption = startPauseButton->text();
    if (caption == finishText()) {
        clockTimer.stop();
        return true;
    }
    if (caption == startText())
        return true;
    if (!m_hooks.confirm || !m_hooks.confirm(stopQuestion()))
        return false;
    if (m_run) {
        m_run->FinalPhase = true;
        m_run->StopRequested = true;
    }
    if (m_engine)
        m_engine->stop(true);
    clockTimer.stop();
    return true;
}

void ProgressDialog::onClose()
{
    if (m_run && m_run->Phase != quillon::RunPhase::Idle)
        m_run->Phase = quillon::RunPhase::Finished;
    clockTimer.stop();
    if (m_hooks.setMainWindowEnabled)
        m_hooks.setMainWindowEnabled(true);
    if (m_mergeTemp) {
        for (const QString& file : std::as_const(*m_mergeTemp)) {
            if (!file.trimmed().isEmpty())
                QFile::remove(file); // a file already gone is fine
        }
        m_mergeTemp->clear();
    }
    if (m_mergeIdList)
        m_mergeIdList->clear();
    if (m_run) {
        m_run->FinalPhase = false;
        m_run->StopRequested = false;
    }
    showPreviewCheck->setEnabled(true);
    m_activated = false;
}

void ProgressDialog::onBackgroundClicked()
{
    if (m_hooks.sendToTray)
        m_hooks.sendToTray();
}

void ProgressDialog::onClockTick()
{
    elapsedMicros += 1000000;
    elapsedLabel->setText(clockText(elapsedMicros));
    remainingMicros = nextRemainingMicros(totalGauge->maximum(), totalGauge->value(), elapsedMicros,
                                          remainingMicros);
    remainingLabel->setText(remainingText(remainingMicros));

    const QString text = gaugeText(currentGauge);
    if (quillon::isConvertingText(text)) {
        const QString converting = convertingText(dotPhase);
        setGaugeText(currentGauge, converting);
        setGaugeText(totalGauge, converting);
        dotPhase = nextDotPhase(dotPhase);
        currentGauge->setValue(nextCreepValue(currentGauge->value()));
    }
}

void ProgressDialog::drawPreview(const QImage& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    if (static_cast<int64_t>(w) * h == 0)
        return;
    const int boxW = previewPicture->width();
    const int boxH = previewPicture->height();
    if (boxW <= 0 || boxH <= 0)
        return;
    const double a = static_cast<double>(w) / boxW;
    const double b = static_cast<double>(h) / boxH;
    QRect target;
    if (a >= b) {
        const int m = static_cast<int>(roundHalfEven((boxH - h / a) / 2));
        target = QRect(0, m, boxW, boxH - 2 * m);
    } else {
        const int m = static_cast<int>(roundHalfEven((boxW - w / b) / 2));
        target = QRect(m, 0, boxW - 2 * m, boxH);
    }
    previewPicture->stretchDraw(picture, target);
}

void ProgressDialog::showFailure(const QString& fileName, const QString& reason)
{
    const QString text = reason.isEmpty()
                             ? tr("%1 could not be converted.").arg(fileName)
                             : tr("%1 could not be converted: %2").arg(fileName, reason);
    // Two lines at most; the whole text stays in the tooltip.
    const QFontMetrics metrics(failureLabel->font());
    QString shown = text;
    if (metrics.boundingRect(QRect(0, 0, failureLabel->width(), 1000), Qt::TextWordWrap, text)
            .height() > failureLabel->height())
        shown = metrics.elidedText(text, Qt::ElideRight, failureLabel->width() * 2 - 40);
    failureLabel->setText(shown);
    failureLabel->setToolTip(text);
    failureLabel->setAccessibleDescription(text);
    failureLabel->show();
}

void ProgressDialog::setGaugeText(QProgressBar* gauge, const QString& text)
{
    // The texts used ("42 %", "Converting..") hold none of the bar's placeholders (%p %v %m).
    gauge->setFormat(text);
    gauge->setProperty("gaugeText", text);
}

QString ProgressDialog::gaugeText(const QProgressBar* gauge)
{
    return gauge->property("gaugeText").toString();
}

bool ProgressDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated && isVisible())
        onActivate();
    return QDialog::event(event);
}

void ProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Platforms that never activate the window still get the activation steps once.
    QPointer<ProgressDialog> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->isVisible() && !self->m_activated)
                self->onActivate();
        },
        Qt::QueuedConnection);
}
