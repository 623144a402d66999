/*
 * Shows the progress of a conversion run in a fixed-size window with a letterboxed frame preview,
 * current and total gauges, elapsed and remaining clocks, a failure line and three buttons. The
 * owner drives it: beginRun resets everything for a run, setPhase sets the start/pause button's
 * text and starts or stops the clock timer, and setCurrentPercent, setTotalPercent or
 * showCurrentUnknown feed the gauges. While the current gauge shows the "Converting" text, each
 * clock tick moves its dots and creeps its value upward. The title bar's close and Escape only
 * emit cancelClicked; the window ends through closeRun alone. Each gauge's text is also stored in
 * a "gaugeText" property, so it can be read back and compared.
 */
#include "progress_dialog.h"

#include "conversion/options_builder.h"
#include "conversion/progress_text.h"
#include "widgets/elided_label.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

using quillon::clockText;
using quillon::convertingText;
using quillon::isConvertingText;
using quillon::nextCreepValue;
using quillon::nextDotPhase;
using quillon::nextRemainingMicros;
using quillon::remainingText;
using quillon::roundHalfEven;
using quillon::RunPhase;
using quillon::shortenCaption;

// ---------------------------------------------------------------------------------------------
// Preview area

PreviewPictureBox::PreviewPictureBox(QWidget* parent) : QWidget(parent)
{
    // paintEvent covers every pixel, with either the canvas or a black fill, so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPictureBox::fillBlack()
{
    // The canvas is reallocated only when the box's size changed, so repeated clears reuse one
    // image.
    if (m_canvas.size() != size())
        m_canvas = QImage(size(), QImage::Format_RGB32);
    m_canvas.fill(Qt::black);
    update();
}

void PreviewPictureBox::stretchDraw(const QImage& picture, const QRect& target)
{
    // Clearing first drops the previous frame and leaves the bars around a letterboxed target
    // black.
    fillBlack();
    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With a target rectangle, drawImage stretches the picture to fill it; the smooth hint filters
    // the scaling.
    painter.drawImage(target, picture);
    painter.end();
    update();
}

void PreviewPictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Before the first fillBlack the canvas is null, so the box paints black itself.
    if (m_canvas.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_canvas);
}

void PreviewPictureBox::resizeEvent(QResizeEvent*)
{
    // A resize rebuilds the canvas at the new size in black; the last frame stays lost until the
    // next drawPreview.
    fillBlack();
}

// ---------------------------------------------------------------------------------------------
// Dialog

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("progressDialog"));
    setWindowTitle(tr("Converting"));
    // All children below are placed with absolute geometry inside this fixed client size.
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
        // An empty format keeps the bar blank until setGaugeText gives it a text.
        g->setFormat(QString());
        return g;
    };
    const auto button = [this](const char* name, const QString& text, QRect geometry) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        // Without auto-default, pressing Enter in the dialog does not press any of these buttons.
        b->setAutoDefault(false);
        return b;
    };

    m_previewPicture = new PreviewPictureBox(this);
    m_previewPicture->setObjectName(QStringLiteral("previewPicture"));
    m_previewPicture->setGeometry(37, 4, 278, 210);
    m_showPreviewCheck = new QCheckBox(tr("Show Preview"), this);
    m_showPreviewCheck->setObjectName(QStringLiteral("showPreviewCheck"));
    m_showPreviewCheck->setGeometry(37, 220, 160, 20);
    m_currentFileLabel = new ElidedLabel(tr("Current Clip [1/1]:"), this);
    m_currentFileLabel->setObjectName(QStringLiteral("currentFileLabel"));
    m_currentFileLabel->setGeometry(12, 246, 329, 18);
    m_currentProgressCaption =
        label("currentProgressCaption", tr("Current Progress:"), {12, 270, 200, 18});
    m_currentGauge = gauge("currentGauge", {12, 290, 329, 20});
    m_totalProgressCaption =
        label("totalProgressCaption", tr("Total Progress:"), {12, 318, 200, 18});
    m_totalGauge = gauge("totalGauge", {12, 338, 329, 20});
    // The five time labels get their geometry in the block below, once their texts can be
    // measured.
    m_elapsedCaption = label("elapsedCaption", tr("Elapsed time:"), {});
    m_elapsedLabel = label("elapsedLabel", QStringLiteral("00:00:00"), {});
    m_timeSeparatorLabel = label("timeSeparatorLabel", QStringLiteral("/"), {});
    m_remainingCaption = label("remainingCaption", tr("Remaining time:"), {});
    m_remainingLabel = label("remainingLabel", QStringLiteral("00:00:00"), {});
    // The time line is as wide as its texts in the font in use, so no caption loses its colon;
    // the clock labels leave a little room for hours past 99.
    {
        // Polishing first makes the font used for measuring the one applied by styles.
        ensurePolished();
        const QFontMetrics metrics(m_elapsedCaption->font());
        // Each caption is its text's width plus 2 and each clock "00:00:00" plus 6, with 4 pixels
        // between labels; at 50 pixels for "00:00:00", each clock label is 56 wide.
        const int clock = metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 6;
        int x = 12;
        for (QLabel* l : {m_elapsedCaption, m_elapsedLabel, m_timeSeparatorLabel,
                          m_remainingCaption, m_remainingLabel}) {
            const bool isClock = l == m_elapsedLabel || l == m_remainingLabel;
            const int width = isClock ? clock : metrics.horizontalAdvance(l->text()) + 2;
            l->setGeometry(x, 372, width, 18);
            x += width + 4;
        }
    }
    m_failureLabel = label("failureLabel", QString(), {12, 392, 329, 32});
    m_failureLabel->setWordWrap(true);
    m_failureLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a file name or reason from being read as rich-text markup.
    m_failureLabel->setTextFormat(Qt::PlainText);
    m_failureLabel->setStyleSheet(QStringLiteral("color: #b3261e;"));
    // The failure line stays hidden until showFailure fills it.
    m_failureLabel->hide();
    m_backgroundButton = button("backgroundButton", tr("Background"), {12, 428, 100, 30});
    m_startPauseButton = button("startPauseButton", startText(), {126, 428, 100, 30});
    m_cancelButton = button("cancelButton", tr("Cancel"), {241, 428, 100, 30});

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("clockTimer"));
    m_clockTimer->setInterval(kClockIntervalMs);

    connect(m_showPreviewCheck, &QCheckBox::clicked, this, [this](bool shown) {
        m_previewPicture->setVisible(shown);
        emit previewToggled(shown);
    });
    connect(m_startPauseButton, &QPushButton::clicked, this, &ProgressDialog::startPauseClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProgressDialog::cancelClicked);
    connect(m_backgroundButton, &QPushButton::clicked, this, &ProgressDialog::backgroundClicked);
    connect(m_clockTimer, &QTimer::timeout, this, [this] { onClockTick(); });

    m_previewPicture->fillBlack();
    // setChecked does not emit clicked, so no previewToggled is sent during construction.
    m_showPreviewCheck->setChecked(true);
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

void ProgressDialog::beginRun(const QString& caption)
{
    // The dot animation starts from the same phase in every run.
    m_dotPhase = 1;
    for (QProgressBar* gauge : {m_currentGauge, m_totalGauge}) {
        gauge->setRange(0, 100);
        gauge->setValue(0);
        setGaugeText(gauge, QString());
    }
    m_currentFileLabel->setText(caption);
    m_elapsedMicros = 0;
    m_remainingMicros = 0;
    m_elapsedLabel->setText(clockText(0));
    m_remainingLabel->setText(clockText(0));
    m_failureLabel->clear();
    m_failureLabel->setToolTip(QString());
    m_failureLabel->hide();
    m_previewPicture->fillBlack();
    m_cancelButton->setEnabled(true);
}

void ProgressDialog::setPhase(RunPhase phase)
{
    // Joining counts as converting, so the clock runs and the background button is enabled during
    // the joining pass too.
    const bool converting = phase == RunPhase::Converting || phase == RunPhase::Joining;
    m_phase = phase;
    switch (phase) {
    case RunPhase::Idle:
        m_startPauseButton->setText(startText());
        break;
    case RunPhase::Converting:
    case RunPhase::Joining:
    // Stopping keeps the "Pause" text of a running conversion.
    case RunPhase::Stopping:
        m_startPauseButton->setText(pauseText());
        break;
    case RunPhase::Paused:
        m_startPauseButton->setText(resumeText());
        break;
    case RunPhase::Finished:
        m_startPauseButton->setText(finishText());
        break;
    }
    // Starting an active QTimer would restart its interval, so repeated setPhase calls during a
    // run would keep postponing the next tick.
    if (converting && !m_clockTimer->isActive())
        m_clockTimer->start();
    else if (!converting)
        m_clockTimer->stop();
    if (converting)
        m_backgroundButton->setEnabled(true);
    if (phase != RunPhase::Finished)
        return;
    // Finished fills both gauges to their maximum with "100 %", replacing any "Converting"
    // animation.
    for (QProgressBar* gauge : {m_currentGauge, m_totalGauge}) {
        gauge->setValue(gauge->maximum());
        setGaugeText(gauge, QStringLiteral("100 %"));
    }
    m_previewPicture->fillBlack();
    m_cancelButton->setEnabled(false);
    m_backgroundButton->setEnabled(false);
    m_remainingLabel->setText(QStringLiteral("00:00:00"));
}

void ProgressDialog::setCaption(const QString& caption)
{
    m_currentFileLabel->setText(caption);
}

void ProgressDialog::setCurrentPercent(int percent)
{
    // Returns early only when value, range and text all match; after showCurrentUnknown the value
    // is 0 but the text is "Converting", so setCurrentPercent(0) still replaces the animation.
    if (m_currentGauge->value() == percent && m_currentGauge->maximum() == 100 &&
        gaugeText(m_currentGauge) == QString::number(percent) + QStringLiteral(" %"))
        return;
    m_currentGauge->setRange(0, 100);
    m_currentGauge->setValue(percent);
    setGaugeText(m_currentGauge, QString::number(percent) + QStringLiteral(" %"));
}

void ProgressDialog::setTotalPercent(int percent)
{
    if (m_totalGauge->value() == percent && m_totalGauge->maximum() == 100 &&
        gaugeText(m_totalGauge) == QString::number(percent) + QStringLiteral(" %"))
        return;
    m_totalGauge->setRange(0, 100);
    m_totalGauge->setValue(percent);
    setGaugeText(m_totalGauge, QString::number(percent) + QStringLiteral(" %"));
}

void ProgressDialog::showCurrentUnknown()
{
    // The gauge goes on creeping with "Converting" (see onClockTick); a percentage it showed
    // before makes way for the animation.
    if (isConvertingText(gaugeText(m_currentGauge)))
        return;
    setGaugeText(m_currentGauge, convertingText(m_dotPhase));
    // The creep starts from an empty bar.
    m_currentGauge->setValue(0);
}

void ProgressDialog::clearPreview()
{
    m_previewPicture->fillBlack();
}

bool ProgressDialog::isPreviewShown() const
{
    return m_showPreviewCheck->isChecked();
}

void ProgressDialog::setPreviewCheckEnabled(bool enabled)
{
    m_showPreviewCheck->setEnabled(enabled);
}

void ProgressDialog::setBackgroundEnabled(bool enabled)
{
    m_backgroundButton->setEnabled(enabled);
}

QString ProgressDialog::elapsedText() const
{
    return m_elapsedLabel->text();
}

QString ProgressDialog::remainingTimeText() const
{
    return m_remainingLabel->text();
}

void ProgressDialog::showModalRun()
{
    // The flag skips the event loop when finished is emitted while the dialog is being shown,
    // raised or activated, before exec could start.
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

void ProgressDialog::closeRun()
{
    m_clockTimer->stop();
    // m_closing is set only across done(), so closeEvent accepts a close arriving during it
    // instead of turning it into a cancel request.
    m_closing = true;
    QDialog::done(QDialog::Accepted);
    m_closing = false;
}

void ProgressDialog::reject()
{
    // Escape asks the owner to cancel, the same as the Cancel button, instead of closing the
    // dialog.
    emit cancelClicked();
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // The owner closes the dialog through closeRun() when the run may end.
    event->ignore();
    emit cancelClicked();
}

void ProgressDialog::onClockTick()
{
    // Each tick counts as one second of elapsed time.
    m_elapsedMicros += 1000000;
    m_elapsedLabel->setText(clockText(m_elapsedMicros));
    // The estimate uses the total gauge's fraction done, the elapsed time and the previous
    // estimate.
    m_remainingMicros = nextRemainingMicros(m_totalGauge->maximum(), m_totalGauge->value(),
                                            m_elapsedMicros, m_remainingMicros);
    m_remainingLabel->setText(remainingText(m_remainingMicros));

    // Both gauges show the animated text, but only the current gauge's value creeps.
    if (isConvertingText(gaugeText(m_currentGauge))) {
        const QString converting = convertingText(m_dotPhase);
        setGaugeText(m_currentGauge, converting);
        setGaugeText(m_totalGauge, converting);
        m_dotPhase = nextDotPhase(m_dotPhase);
        m_currentGauge->setValue(nextCreepValue(m_currentGauge->value()));
    }
}

void ProgressDialog::drawPreview(const QImage& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    // The product is taken in 64 bits; a picture with zero width or height leaves the preview
    // unchanged.
    if (static_cast<int64_t>(w) * h == 0)
        return;
    const int boxW = m_previewPicture->width();
    const int boxH = m_previewPicture->height();
    if (boxW <= 0 || boxH <= 0)
        return;
    // The larger ratio marks the side that fills the box; the other side is centred with equal
    // margins.
    const double a = static_cast<double>(w) / boxW;
    const double b = static_cast<double>(h) / boxH;
    QRect target;
    if (a >= b) {
        // For a 640x360 frame in the 278x210 box: a = 2.302 and b = 1.714, so the scaled height is
        // 156.375 and the margin (210 - 156.375) / 2 = 26.81 rounds to 27, giving the target (0,
        // 27, 278, 156).
        const int m = static_cast<int>(roundHalfEven((boxH - h / a) / 2));
        target = QRect(0, m, boxW, boxH - 2 * m);
    } else {
        // For a 480x640 frame: b = 3.048 is larger and the scaled width is 157.5, so the margin
        // (278 - 157.5) / 2 = 60.25 rounds to 60, giving the target (60, 0, 158, 210).
        const int m = static_cast<int>(roundHalfEven((boxW - w / b) / 2));
        target = QRect(m, 0, boxW - 2 * m, boxH);
    }
    m_previewPicture->stretchDraw(picture, target);
}

void ProgressDialog::showFailure(const QString& fileName, const QString& reason)
{
    const QString text = reason.isEmpty()
                             ? tr("%1 could not be converted.").arg(fileName)
                             : tr("%1 could not be converted: %2").arg(fileName, reason);
    // Two lines at most; the whole text stays in the tooltip.
    const QFontMetrics metrics(m_failureLabel->font());
    QString shown = text;
    // The text is wrapped at the label's width; when it is taller than the label it is elided to
    // about two lines' width.
    if (metrics.boundingRect(QRect(0, 0, m_failureLabel->width(), 1000), Qt::TextWordWrap, text)
            .height() > m_failureLabel->height())
        shown = metrics.elidedText(text, Qt::ElideRight, m_failureLabel->width() * 2 - 40);
    m_failureLabel->setText(shown);
    m_failureLabel->setToolTip(text);
    m_failureLabel->setAccessibleDescription(text);
    m_failureLabel->show();
}

void ProgressDialog::setGaugeText(QProgressBar* gauge, const QString& text)
{
    // The texts used ("42 %", "Converting..") hold none of the bar's placeholders (%p %v %m).
    gauge->setFormat(text);
    // The property keeps the exact text, so gaugeText can read it back without depending on the
    // bar's format.
    gauge->setProperty("gaugeText", text);
}

QString ProgressDialog::gaugeText(const QProgressBar* gauge)
{
    // A gauge whose text was never set yields an empty string.
    return gauge->property("gaugeText").toString();
}
