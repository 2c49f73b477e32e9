#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace core {

class AssetIconView;

// Shows the text-cover mode of the follow-and-read page and asks for the next one on a tap:
// 0 nothing covered, 1 English covered, 2 Chinese covered, 3 listening without text, then 0.
// The mode belongs to the caller; the button shows what it is given.
class CoverToggleButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kModeCount = 4;

    struct ModeLook {
        QString name;
        QString iconAsset;
    };
    static const ModeLook &lookOf(int mode);
    static int nextMode(int mode) { return (mode + 1) % kModeCount; }

    CoverToggleButton(int mode, std::function<void(int)> onChanged, QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    void setMode(int mode);
    QString modeName() const;
    QString iconAsset() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_mode;
    std::function<void(int)> m_onChanged;
    AssetIconView *m_icon;
    QLabel *m_name;
};

} // namespace core
