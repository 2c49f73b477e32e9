#pragma once

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace core {

// The blue gradient button: exactly `size` (unscaled), round corners, a soft shadow below,
// and a flat text button filling it. A label view, when given, replaces the label text.
class CustomButtonWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QWidget *labelView = nullptr;
        QColor labelColor = Qt::white;
        std::optional<double> fontSize;
    };

    CustomButtonWidget(const QString &label, const QSize &size, std::function<void()> onPressed,
                       Options options, QWidget *parent = nullptr);
    CustomButtonWidget(const QString &label, const QSize &size, std::function<void()> onPressed,
                       QWidget *parent = nullptr);

    QPushButton *button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_button;
};

} // namespace core
