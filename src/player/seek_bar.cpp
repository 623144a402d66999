/*
 * Turns a plain slider into a seek bar by giving it a proxy of its current style and a coloured
 * child label for the played part.
 */
#include "seek_bar.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QProxyStyle>
#include <QSlider>

namespace quillon {
namespace {

class SeekBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // With Qt::LeftButton as the absolute-set button, a left click jumps the handle straight
        // to the clicked spot instead of paging toward it.
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QLabel* attachSeekBar(QSlider* slider)
{
    auto* style = new SeekBarStyle(slider->style()->name());
    style->setParent(slider);
    slider->setStyle(style);
    auto* bar = new QLabel(slider);
    bar->setObjectName(QStringLiteral("positionBar"));
    bar->setGeometry(6, 9, 1, 5);
    // The bar lets clicks pass through to the slider track underneath, so it never blocks seeking.
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(52, 120, 198));
    bar->setPalette(palette);
    return bar;
}

} // namespace quillon
