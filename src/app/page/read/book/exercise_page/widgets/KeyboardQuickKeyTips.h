#pragma once

// The quick-key hints under a typing card, one hint chip, and the short-lived answer hint of a
// blank.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace reader {

class BaseWordHelper;

class QuickTipsWidget : public QWidget {
    Q_OBJECT
public:
    QuickTipsWidget(bool dark, const QString &label, const QStringList &keys, QWidget *parent = nullptr);
};

// Five chips ("再听一遍" Ctrl J ... "提示" Ctrl U) in the engine's dark mode; shown while the
// engine types with the system keyboard and no keyboard taller than 150 covers the window.
class KeyboardQuickKeyTips : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardQuickKeyTips(BaseWordHelper *helper, QWidget *parent = nullptr);
    bool isKeyboardUp() const { return m_keyboardUp; }
    // The window's bottom inset changed (the desktop reports none; tests do).
    void didChangeMetrics(double bottomInset);
    bool chipsShown() const;

private:
    void rebuild();
    QPointer<BaseWordHelper> m_helper;
    bool m_keyboardUp = false;
    QWidget *m_row = nullptr;
};

// The answer in half-transparent orange; 2.5 s after it is first shown it calls back once.
class WordTipsWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 2500;
    WordTipsWidget(const QString &text, std::function<void()> onTimeUp, QWidget *parent = nullptr);
};

} // namespace reader
