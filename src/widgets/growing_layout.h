#pragma once
#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace quillon {

// Places the children of a host drawn for one size (the designed size) when the host is larger:
// each child keeps its designed geometry and takes shares of the room beyond the designed size,
// moving by moveX/moveY of the extra width/height and growing by growX/growY of it. A host no
// larger than designed shows every child at its designed geometry. Lives as long as the host and
// places again at each of its resizes; UI thread only.
class GrowingLayout : public QObject {
public:
    struct Share {
        double moveX = 0;
        double moveY = 0;
        double growX = 0;
        double growY = 0;
    };

    GrowingLayout(QWidget* host, QSize designed);

    // Takes the child's geometry now as its designed one; the child must be a child of the host.
    void add(QWidget* child, Share share);
    // The geometry of a designed rectangle in a host of `hostSize`.
    static QRect placed(const QRect& designed, const Share& share, QSize designedSize,
                        QSize hostSize);
    // Places every child for the host's current size.
    void place();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QWidget* child;
        QRect designed;
        Share share;
    };
    QWidget* m_host;
    QSize m_designed;
    std::vector<Entry> m_entries;
};

} // namespace quillon
