#pragma once

// The application's one scroll-bar look, installed once at start-up over the platform style:
// a thin rounded grey handle on a clear track, with no arrow buttons. A scroll area that
// scrolls up and down never shows a bar sideways; one that is meant to scroll sideways turns
// its vertical bar off (or sets the property kScrollsSideways).

#include <QProxyStyle>

namespace core {

class ScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr const char *kScrollsSideways = "scrollsSideways";
    static constexpr int kThickness = 6;
    static constexpr int kMinimumHandle = 24;

    explicit ScrollBarStyle(const QString &baseStyleKey);

    // Puts the look on the application, once; later calls change nothing.
    static void install();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    using QProxyStyle::polish;
    void polish(QWidget *widget) override;
};

} // namespace core
