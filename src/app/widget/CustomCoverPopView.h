#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace core {

// The photo-source chooser: "拍摄" (0, the camera), "从相册中选择" (1, the photo library) and
// "取消". A choice is reported before the dialog closes; "取消" reports nothing.
class CustomCoverPopView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCamera = 0;
    static constexpr int kPhotoLibrary = 1;

    explicit CustomCoverPopView(std::function<void(int)> onChoice, QWidget *parent = nullptr);

    // Shows the chooser as a modal dialog over the window of `context`.
    static CustomCoverPopView *show(QWidget *context, std::function<void(int)> onChoice);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(std::optional<int> choice);

    std::function<void(int)> m_onChoice;
};

} // namespace core
