#pragma once
#include <QStringList>
#include <QWidget>
#include <array>

class QComboBox;

namespace quillon {

// What one quality box offers and shows: its choices and the text shown. A text that is not
// among the choices shows as an empty box.
struct QualityChoice {
    QStringList choices;
    QString text;

    bool operator==(const QualityChoice&) const = default;
};

// The output values of a task as the quality boxes show them, one entry per box.
struct QualityValues {
    enum Field {
        FrameSize,
        VideoBitRate,
        VideoEncoder,
        FrameRate,
        AspectRatio,
        Norm,
        Channels,
        AudioBitRate,
        AudioEncoder,
        SampleRate,
        Volume,
        BitDepth, // lossless and PCM outputs only
    };
    static constexpr int kFieldCount = BitDepth + 1;

    std::array<QualityChoice, kFieldCount> fields;

    QualityChoice& operator[](Field field) { return fields[field]; }
    const QualityChoice& operator[](Field field) const { return fields[field]; }
    bool operator==(const QualityValues&) const = default;
};

// A group of quality boxes with their captions: the three of the main window's profile part
// (resolution, video and audio bit rate; the user may type a value the list lacks) or every box
// of the profile settings dialog in its "Video" and "Audio" groups. The boxes are the widget's
// own; it is read and filled as a whole through values() and setValues(). UI thread only.
class QualityBoxes : public QWidget {
    Q_OBJECT
public:
    enum class Layout {
        Panel,  // 280 x 84: resolution, video bit rate and audio bit rate, editable
        Dialog, // the two groups of the settings dialog, every field
    };

    QualityBoxes(Layout layout, QWidget* parent = nullptr);

    // Whether the widget has a box for the field.
    bool hasField(QualityValues::Field field) const;
    // The boxes' choices and texts; fields without a box are empty.
    QualityValues values() const;
    // Fills every box the widget has from `values`, without the edited() signal. The aspect
    // ratio and volume boxes keep their fixed choices; only their text is taken.
    void setValues(const QualityValues& values);
    // Marks the frame size and frame rate boxes (red frame, the reason as tooltip) while
    // `problem` is not empty.
    void setVideoProblem(const QString& problem);

signals:
    // The user changed the text of a box (chose an item or typed); once per change, never for
    // setValues().
    void edited(quillon::QualityValues::Field field);

private:
    QComboBox* addBox(QualityValues::Field field, const QString& name, QWidget* parent);

    std::array<QComboBox*, QualityValues::kFieldCount> m_boxes{};
};

} // namespace quillon
