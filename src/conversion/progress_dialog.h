#pragma once
// ProgressDialog: the modal "Converting" dialog that shows a conversion run: the preview
// picture, the current file, both gauges, the clock and the last failure. It is a view: it
// keeps no state of the run. Its owner sets what it shows (setPhase() and the setters below) and
// answers its buttons' signals. Everything runs on the UI thread.
#include "conversion/conversion_run.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <cstdint>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class ElidedLabel;

// The 278x210 preview area: a black canvas that pictures are stretched into.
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
    // The captions of the start/pause button (and of the tray's "Pause"/"Resume" item).
    static QString startText();
    static QString pauseText();
    static QString resumeText();
    static QString finishText();

    // A new run: the first line shows `caption`, gauges, clock and failure line are cleared,
    // the preview is black and Cancel is enabled. The phase stays as it is.
    void beginRun(const QString& caption);
    // What the run's phase shows: the start/pause caption, the clock (running while converting
    // or joining), Background (while the run is live) and, when Finished, full gauges with
    // "100 %", a black preview, Cancel disabled and no remaining time.
    void setPhase(quillon::RunPhase phase);
    quillon::RunPhase phase() const { return m_phase; }

    // The first line: "Current Clip [i/n]: " and the output (or the running tasks).
    void setCaption(const QString& caption);
    // The current task's gauge at `percent` ("42 %"); the total gauge likewise.
    void setCurrentPercent(int percent);
    void setTotalPercent(int percent);
    // The current task's length is unknown: its gauge creeps with "Converting" instead.
    void showCurrentUnknown();
    // A task of the run failed: the line under the clock names its file and the engine's reason
    // (the latest failure of the run; beginRun() clears it).
    void showFailure(const QString& fileName, const QString& reason);
    // Draws a picture into the preview keeping its shape (black margins); an empty picture is
    // ignored. clearPreview() paints it black.
    void drawPreview(const QImage& picture);
    void clearPreview();
    // Whether "Show Preview" is checked, and whether the user may change it.
    bool isPreviewShown() const;
    void setPreviewCheckEnabled(bool enabled);
    void setBackgroundEnabled(bool enabled);

    // The clock's texts, for the tray hint.
    QString elapsedText() const;
    QString remainingTimeText() const;

    // Shows the dialog application-modal and returns when closeRun() has closed it. Unlike
    // exec(), hiding the dialog (to the notification area) does not end the wait.
    void showModalRun();
    // Closes the dialog; showModalRun() returns.
    void closeRun();

    // Gauges show a text of their own instead of a percentage.
    static void setGaugeText(QProgressBar* gauge, const QString& text);
    static QString gaugeText(const QProgressBar* gauge);

signals:
    void startPauseClicked();
    // Cancel, Escape and the window's close: the owner decides whether the run stops.
    void cancelClicked();
    void backgroundClicked();
    void previewToggled(bool shown);

protected:
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    void onClockTick();

    PreviewPictureBox* m_previewPicture = nullptr;
    QCheckBox* m_showPreviewCheck = nullptr;
    ElidedLabel* m_currentFileLabel = nullptr;
    QLabel* m_currentProgressCaption = nullptr;
    QProgressBar* m_currentGauge = nullptr;
    QLabel* m_totalProgressCaption = nullptr;
    QProgressBar* m_totalGauge = nullptr;
    QLabel* m_elapsedCaption = nullptr;
    QLabel* m_elapsedLabel = nullptr;
    QLabel* m_timeSeparatorLabel = nullptr;
    QLabel* m_remainingCaption = nullptr;
    QLabel* m_remainingLabel = nullptr;
    QLabel* m_failureLabel = nullptr;
    QPushButton* m_backgroundButton = nullptr;
    QPushButton* m_startPauseButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QTimer* m_clockTimer = nullptr; // "clockTimer": elapsed and remaining time, once a second

    quillon::RunPhase m_phase = quillon::RunPhase::Idle;
    int64_t m_elapsedMicros = 0;
    double m_remainingMicros = 0; // infinite until the overall gauge moves
    int m_dotPhase = 1;
    bool m_closing = false;
};
