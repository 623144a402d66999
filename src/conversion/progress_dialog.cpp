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

namespace {
const QString kStart = QStringLiteral("Start");
const QString kPause = QStringLiteral("Pause");
const QString kResume = QStringLiteral("Resume");
const QString kFinish = QStringLiteral("Finish");
} // namespace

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
    setObjectName(QStringLiteral("Form_Convert"));
    setWindowTitle(QStringLiteral("Converting"));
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

    Image_preview = new PreviewPictureBox(this);
    Image_preview->setObjectName(QStringLiteral("Image_preview"));
    Image_preview->setGeometry(37, 4, 278, 210);
    PREVIEW_CHECK = new QCheckBox(QStringLiteral("Show Preview"), this);
    PREVIEW_CHECK->setObjectName(QStringLiteral("PREVIEW_CHECK"));
    PREVIEW_CHECK->setGeometry(37, 220, 160, 20);
    Label1 = label("Label1", QStringLiteral("Current Clip [1/1]:"), {12, 246, 329, 18});
    Label2 = label("Label2", QStringLiteral("Current Progress:"), {12, 270, 200, 18});
    Gauge = gauge("Gauge", {12, 290, 329, 20});
    Label3 = label("Label3", QStringLiteral("Total Progress:"), {12, 318, 200, 18});
    Main_Gauge = gauge("Main_Gauge", {12, 338, 329, 20});
    Label4 = label("Label4", QStringLiteral("Elapsed time:"), {12, 372, 78, 18});
    Label5 = label("Label5", QStringLiteral("00:00:00"), {92, 372, 62, 18});
    Label8 = label("Label8", QStringLiteral("/"), {156, 372, 10, 18});
    Label6 = label("Label6", QStringLiteral("Remaining time:"), {170, 372, 96, 18});
    Label7 = label("Label7", QStringLiteral("00:00:00"), {268, 372, 73, 18});
    Button2 = button("Button2", QStringLiteral("Background"), {12, 428, 100, 30});
    Button_SP = button("Button_SP", kStart, {126, 428, 100, 30});
    Button_cancel = button("Button_cancel", QStringLiteral("Cancel"), {241, 428, 100, 30});

    Timer1.setInterval(kClockIntervalMs);
    Timer1.stop();

    connect(PREVIEW_CHECK, &QCheckBox::clicked, this, [this] { preview_CHECKClick(); });
    connect(Button_SP, &QPushButton::clicked, this, [this] { button_SPClick(); });
    connect(Button_cancel, &QPushButton::clicked, this, [this] { button_cancelClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { button2Click(); });
    connect(&Timer1, &QTimer::timeout, this, [this] { timer1Timer(); });

    formCreate();
}

ProgressDialog::~ProgressDialog() = default;

QString ProgressDialog::stopQuestion()
{
    return QStringLiteral("Are you sure to stop converting?\nUnfinished-conversion file in some "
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
        m_engine->setPreviewBitmap(PREVIEW_CHECK->isChecked());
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

void ProgressDialog::formCreate()
{
    Image_preview->fillBlack();
    PREVIEW_CHECK->setChecked(true);
    if (m_engine)
        m_engine->setPreviewBitmap(true);
    Image_preview->show();
}

void ProgressDialog::preview_CHECKClick()
{
    if (PREVIEW_CHECK->isChecked()) {
        if (m_engine)
            m_engine->setPreviewBitmap(true);
        Image_preview->show();
    } else {
        Image_preview->hide();
        if (m_engine)
            m_engine->setPreviewBitmap(false);
    }
}

void ProgressDialog::formActivate()
{
    if (m_activated)
        return; // a later activation during the run must not restart the clock or toggle pause
    m_activated = true;
    DotPhase = 1;
    if (m_hooks.setMainWindowEnabled)
        m_hooks.setMainWindowEnabled(false);
    const int count = m_engine ? m_engine->tasksCount() : 0;
    const QString firstOutput = m_engine ? m_engine->outputOptions(0).FileName : QString();
    Label1->setText(shortenCaption(QStringLiteral("Current Clip [1/") + QString::number(count) +
                                   QStringLiteral("]: ") + firstOutput));
    ElapsedMicros = 0;
    RemainingMicros = 0;
    Label5->setText(clockText(0));
    Label7->setText(clockText(0));
    Image_preview->fillBlack();
    button_SPClick();
    Button_cancel->setEnabled(true);
    if (PREVIEW_CHECK->isChecked() && m_engine)
        m_engine->setPreviewBitmap(true);
}

void ProgressDialog::button_SPClick()
{
    const QString caption = Button_SP->text();
    if (!m_engine) {
        Timer1.stop();
        return;
    }
    if (caption == kStart) {
        Button_SP->setText(kPause);
        m_engine->Tag = 1;
        const bool started = m_engine->start(1);
        Button2->setEnabled(true);
        Timer1.start();
        if (m_hooks.setTrayPauseEnabled)
            m_hooks.setTrayPauseEnabled(true);
        if (m_hooks.setTrayPauseCaption)
            m_hooks.setTrayPauseCaption(kPause);
        if (!started)
            Timer1.stop();
    } else if (caption == kPause) {
        m_engine->pause();
        Button_SP->setText(kResume);
        Timer1.stop();
        if (m_hooks.setTrayPauseCaption)
            m_hooks.setTrayPauseCaption(kResume);
    } else if (caption == kResume) {
        m_engine->resume();
        Button_SP->setText(kPause);
        Timer1.start();
        if (m_hooks.setTrayPauseCaption)
            m_hooks.setTrayPauseCaption(kPause);
    } else if (caption == kFinish) {
        Timer1.stop();
        button_cancelClick();
    }
}

void ProgressDialog::button_cancelClick()
{
    if (m_closing || !formCloseQuery())
        return;
    m_closing = true;
    formClose();
    QDialog::done(QDialog::Accepted);
    m_closing = false;
}

void ProgressDialog::reject()
{
    button_cancelClick();
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!formCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    formClose();
    event->accept();
    QDialog::done(QDialog::Accepted);
    m_closing = false;
}

bool ProgressDialog::formCloseQuery()
{
    Button2->setEnabled(false);
    if (m_hooks.mainWindowInTray && m_hooks.mainWindowInTray()) {
        Timer1.stop();
        return true;
    }
    const QString caption = Button_SP->text();
    if (caption == kFinish) {
        Timer1.stop();
        return true;
    }
    if (caption == kStart)
        return true;
    if (!m_hooks.confirm || !m_hooks.confirm(stopQuestion()))
        return false;
    if (m_run) {
        m_run->FinalPhase = true;
        m_run->StopRequested = true;
    }
    if (m_engine)
        m_engine->stop(true);
    Timer1.stop();
    return true;
}

void ProgressDialog::formClose()
{
    if (m_engine)
        m_engine->Tag = 0;
    Timer1.stop();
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
    PREVIEW_CHECK->setEnabled(true);
    m_activated = false;
}

void ProgressDialog::button2Click()
{
    if (m_hooks.sendToTray)
        m_hooks.sendToTray();
}

void ProgressDialog::timer1Timer()
{
    ElapsedMicros += 1000000;
    Label5->setText(clockText(ElapsedMicros));
    RemainingMicros = nextRemainingMicros(Main_Gauge->maximum(), Main_Gauge->value(), ElapsedMicros,
                                          RemainingMicros);
    Label7->setText(remainingText(RemainingMicros));

    const QString text = gaugeText(Gauge);
    if (text.isEmpty() || text.contains(QLatin1Char('C'))) {
        const QString converting = convertingText(DotPhase);
        setGaugeText(Gauge, converting);
        setGaugeText(Main_Gauge, converting);
        DotPhase = nextDotPhase(DotPhase);
        Gauge->setValue(nextCreepValue(Gauge->value()));
    }
}

void ProgressDialog::drawPreview(const QImage& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    if (static_cast<int64_t>(w) * h == 0)
        return;
    const int boxW = Image_preview->width();
    const int boxH = Image_preview->height();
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
    Image_preview->stretchDraw(picture, target);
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
        formActivate();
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
                self->formActivate();
        },
        Qt::QueuedConnection);
}
