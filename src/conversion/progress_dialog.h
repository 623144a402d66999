#pragma once
#include "widgets/elided_label.h"
// ProgressDialog: the modal "Converting" dialog that frames every run. It starts the engine,
// shows the preview picture, both gauges and the clock, and lets the user pause, resume, stop
// or send the program to the notification area. The run's event handlers (on the main window)
// write its labels and gauges; everything here runs on the UI thread.
#include "conversion/engine_tasks.h"
#include "media/media_api.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The 278x210 preview area: a black canvas that DrawPreview paints pictures into.
class PreviewPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPictureBox(QWidget* parent = nullptr);
    // The canvas as last painted (the size of the box).
    const QImage& canvas() const { return m_canvas; }
    void fillBlack();
    // Stretches `picture` into `target` (canvas coordinates) after clearing the canvas.
    void stretchDraw(const QImage& picture, const QRect& target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_canvas;
};

// What the dialog needs from the main window. Unset hooks do nothing (confirm: refuses).
struct ConvertDialogHooks {
    std::function<void(bool enabled)> setMainWindowEnabled;
    std::function<bool()> mainWindowInTray;
    // "Background": hide the main window, and this dialog with it, in the notification area.
    std::function<void()> sendToTray;
    // The tray menu's "Pause"/"Resume" item.
    std::function<void(bool enabled)> setTrayPauseEnabled;
    std::function<void(const QString& caption)> setTrayPauseCaption;
    // A warning with OK and Cancel through the program's message box; true for OK.
    std::function<bool(const QString& text)> confirm;
    // Conversions the engine runs at once (unset: one).
    std::function<int()> simultaneous;
};

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    static constexpr int kClientWidth = 353;
    static constexpr int kClientHeight = 474;
    static constexpr int kClockIntervalMs = 1000;

    // The question asked before a running conversion is stopped.
    static QString stopQuestion();
    // The captions of the start/pause button, which also tell the run's state (and the tray
    // item's "Pause"/"Resume").
    static QString startText();
    static QString pauseText();
    static QString resumeText();
    static QString finishText();

    // Connects the dialog to the engine and the run's bookkeeping (not owned; they outlive the
    // dialog). mergeTemp / mergeIdList are the main window's hidden lists.
    void attach(quillon::media::ConversionEngine* engine, quillon::RunState* run,
                QStringList* mergeTemp, QStringList* mergeIdList, ConvertDialogHooks hooks);

    // Shows the dialog application-modal and returns when it has closed. Unlike exec(), hiding
    // the dialog (to the notification area) does not end the wait.
    void showModalRun();

    // Between the activation that started the run and the dialog's closing, also while it is
    // hidden in the notification area.
    bool runActive() const { return m_activated; }

    // Handlers, named after the controls and events.
    void onCreate();
    void onActivate();
    bool canClose();
    void onClose();
    void onStartPauseClicked();
    void onCancelClicked();
    void onBackgroundClicked();
    void onShowPreviewClicked();
    void onClockTick();

    // Draws a picture into previewPicture keeping its shape (black margins); an empty picture
    // is ignored.
    void drawPreview(const QImage& picture);

    // A task of the run failed: the line under the clock names its file and the engine's reason
    // (the latest failure of the run; a new run clears it).
    void showFailure(const QString& fileName, const QString& reason);

    // Gauges show a text of their own instead of a percentage.
    static void setGaugeText(QProgressBar* gauge, const QString& text);
    static QString gaugeText(const QProgressBar* gauge);

    // Controls
    PreviewPictureBox* previewPicture = nullptr;
    QCheckBox* showPreviewCheck = nullptr;
    ElidedLabel* currentFileLabel = nullptr; // "Current Clip [i/n]: " + output file
    QLabel* currentProgressCaption = nullptr;
    QProgressBar* currentGauge = nullptr;
    QLabel* totalProgressCaption = nullptr;
    QProgressBar* totalGauge = nullptr;
    QLabel* elapsedCaption = nullptr;
    QLabel* elapsedLabel = nullptr; // elapsed time
    QLabel* timeSeparatorLabel = nullptr;
    QLabel* remainingCaption = nullptr;
    QLabel* remainingLabel = nullptr;        // remaining time
    QLabel* failureLabel = nullptr;          // the last failed file and why; hidden until then
    QPushButton* backgroundButton = nullptr; // "Background"
    QPushButton* startPauseButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QTimer clockTimer;

    // Dialog state
    int64_t elapsedMicros = 0;
    double remainingMicros = 0; // infinite until the overall gauge moves
    int dotPhase = 1;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Escape and every other way of rejecting go through the closing rules.
    void reject() override;

private:
    quillon::media::ConversionEngine* m_engine = nullptr;
    quillon::RunState* m_run = nullptr;
    QStringList* m_mergeTemp = nullptr;
    QStringList* m_mergeIdList = nullptr;
    ConvertDialogHooks m_hooks;
    // The activation steps start the run; they run once per showing, not on every activation.
    bool m_activated = false;
    bool m_closing = false;
};
