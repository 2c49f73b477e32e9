#pragma once

// A picture from the network, decoded at the size it is drawn, fading in when it arrives.
// While it loads nothing is shown; when it fails, the fallback asset or the failure view.

#include "widget/AssetPainter.h"
#include "widget/ImageDecodeSize.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QVariantAnimation;

class QPainter;

namespace core {

class NetworkImageLoader;

class CustomNetworkImage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFailureText = QStringLiteral("获取图片失败");
    // Above this height (unscaled) the failure view also shows its text.
    static constexpr double kFailureTextMinHeight = 100;

    struct Options {
        std::optional<double> width;
        std::optional<double> height;
        BoxFit fit = BoxFit::cover;
        bool keepOldImage = false;
        int fadeInMs = 500;
        QString fallbackAsset;
        std::optional<int> placeholderFadeOutMs;
        // Corners of the drawn picture (not of the box), in pixels; 0 draws them square.
        double cornerRadius = 0;
    };

    enum class Phase { loading, shown, failed };

    CustomNetworkImage(const QString &url, Options options, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    Phase phase() const { return m_phase; }
    // The decode size of the latest load.
    DecodeSize decodeSize() const { return m_decodeSize; }
    QImage image() const { return m_image; }
    // True while a picture that has just arrived is still fading in.
    bool isFadingIn() const;

    // Tests use their own loader (and so their own cache).
    void setLoader(NetworkImageLoader *loader);

    QSize sizeHint() const override;

signals:
    void phaseChanged(core::CustomNetworkImage::Phase phase);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    DecodeSize currentDecodeSize() const;
    void reloadIfNeeded();
    void load();
    void setPhase(Phase phase);
    void showFailureView();
    void paintRounded(QPainter &painter);

    QString m_url;
    Options m_options;
    NetworkImageLoader *m_loader;
    Phase m_phase = Phase::loading;
    QImage m_image;
    DecodeSize m_decodeSize;
    std::optional<DecodeSize> m_loadedFor;
    quint64 m_generation = 0;
    QVariantAnimation *m_fadeIn;
    QWidget *m_failureView = nullptr;
    // The picture scaled to the size it was last drawn rounded at: a sliding carousel repaints
    // it every frame.
    QImage m_roundedScaled;
    qint64 m_roundedSource = 0;
};

} // namespace core
