#pragma once

// The one-line answer input of the exercises and of the word-typing step. It types with the
// system keyboard; while it has keyboard focus it lays a toolbar strip over the bottom of the
// window (the caller chooses its content) and it reports focus and deletions on the event bus
// as CustomKeyboardEvents, so the page behind it can leave room for the strip.

#include "common/keyboard/CustomKeyboardController.h"
#include "common/keyboard/FocusNode.h"
#include "common/keyboard/TextEditingController.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace interaction {

class AnswerLineEdit;
class KeyboardToolbarStrip;

// The input's hint and border, passed to it unchanged.
struct InputDecoration {
    QString hintText;
    // A line under the text in this colour; none when absent.
    std::optional<QColor> underlineColor;
};

class CustomKeyboardTextField : public QWidget {
    Q_OBJECT
public:
    using ViewBuilder = std::function<QWidget *(QWidget *context)>;
    // Context, whether the field uses the system keyboard (always true), the switch callback
    // and an after-action callback the toolbar may call after each of its own actions.
    using ToolbarBuilder = std::function<QWidget *(QWidget *context, bool usingSystemKeyboard,
                                                   std::function<void()> switchKeyboard,
                                                   std::function<void()> afterAction)>;

    static inline const QColor kDefaultCursorColor{0x00, 0xB0, 0x7C};
    static constexpr int kPadToolbarHeight = 80;
    static constexpr int kToolbarHeight = 50;

    struct Options {
        TextEditingController *controller = nullptr; // required
        InputDecoration decoration;
        std::function<void(const QString &)> onChanged; // required
        std::function<void()> onSubmitted;
        QFont style;
        std::optional<QColor> cursorColor;
        double cursorHeight = 0; // required
        bool enabled = true;
        bool autofocus = false;
        FocusNode *focusNode = nullptr; // required; watched, never attached to the input
        FocusNode *systemFocusNode = nullptr;
        std::function<void(bool)> onDone;
        bool usingSystemKeyboard = true;
        CustomKeyboardController *keyboardController = nullptr;
        ViewBuilder toolbarCenterAction;
        ViewBuilder toolbarRightAction;
        ToolbarBuilder toolbarBuilder;
    };

    explicit CustomKeyboardTextField(Options options, QWidget *parent = nullptr);
    ~CustomKeyboardTextField() override;

    // The caller's new reading of the keyboard manager's flag; a change refocuses an
    // autofocus field.
    void setUsingSystemKeyboard(bool usingSystemKeyboard);
    void setController(TextEditingController *controller);
    // nullptr gives the field a node of its own again.
    void setSystemFocusNode(FocusNode *systemFocusNode);
    void setFocusNode(FocusNode *focusNode);

    FocusNode *systemFocusNode() const { return m_systemFocusNode; }
    QLineEdit *input() const;
    // The toolbar strip while it is shown.
    QWidget *toolbar() const;
    qint64 fieldId() const { return m_fieldId; }

    // Whether the shorter side of the window the view sits in is at least 600.
    static bool isPad(const QWidget *context);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void listenToController();
    void listenToSystemFocusNode();
    void onTextChange();
    void handleSystemFocusNode();
    void handleFocusChanged();
    void showToolbar();
    void removeToolbar();
    QWidget *buildToolbarContent(QWidget *context);
    QWidget *buildConfirmButton();
    void confirm();
    // The toolbar's keyboard-switch callback: the only keyboard left to switch to is the system one.
    void switchToNextKeyboard() { switchToSystemKeyboard(); }
    void switchToSystemKeyboard();
    void requestSystemFocus();
    void pushInputToController();
    void showControllerInInput();

    Options m_options;
    AnswerLineEdit *m_input;
    QPointer<TextEditingController> m_controller;
    QPointer<FocusNode> m_systemFocusNode;
    QPointer<FocusNode> m_ownFocusNode;
    QPointer<FocusNode> m_focusNode;
    QString m_previousText;
    QPointer<KeyboardToolbarStrip> m_toolbar;
    qint64 m_fieldId;
    bool m_syncingInput = false;
    QList<QMetaObject::Connection> m_controllerConnections;
    QMetaObject::Connection m_systemFocusConnection;
    QMetaObject::Connection m_focusConnection;

    // The field that most recently gained keyboard focus, shared by every field.
    static qint64 s_lastFocusedFieldId;
};

} // namespace interaction
