/*
 * Supplies asset names as plain "assets/..." strings; nothing is opened or checked here. The base
 * class holds the whole table with the phone's values, and the pad class replaces the single
 * virtual entry. Callers work through a base pointer, so the object they were given decides which
 * background they get.
 */
#pragma once

// The image assets whose choice depends on the device class. A pad and a phone share every
// entry except the AI chat page's background.

#include <QString>

namespace core {

// An entry that is to differ by device must be virtual here first: a same-named method in a
// derived class would otherwise be ignored when called through the base. The names carry no ":/";
// assetResourcePath adds it, so "assets/svg/book/sound.svg" becomes ":/assets/svg/book/sound.svg".
class BaseImageResource {
public:
    // Virtual because ThemeManager returns the derived objects as unique_ptr to the base, which
    // deletes them through that type.
    virtual ~BaseImageResource() = default;

    virtual QString aiChatBackground() const { return QStringLiteral("assets/images/ai/ai_chat_bg_phone.png"); }
    QString playingAnimation() const { return QStringLiteral("assets/svg/wordDetail/other/playing.gif"); }
    QString chatModel() const { return QStringLiteral("assets/images/ai/chat_model.png"); }
    QString aiChatText() const { return QStringLiteral("assets/images/ai/ai_chat_text.png"); }
    // The ending tells the format, not the folder: this is a webp under "gif", as playingAnimation
    // is a gif under "svg".
    QString speakGirl() const { return QStringLiteral("assets/gif/speak_girl.webp"); }
    QString greetingGirl() const { return QStringLiteral("assets/gif/greeting_girl.webp"); }
    QString arrowDown() const { return QStringLiteral("assets/svg/ai_chat/icon_arrow_down.svg"); }
    QString sound() const { return QStringLiteral("assets/svg/book/sound.svg"); }
    QString translate() const { return QStringLiteral("assets/svg/ai_chat/icon_translate.svg"); }
    QString closeHint() const { return QStringLiteral("assets/svg/ai_chat/icon_close_hint.svg"); }
    QString copy() const { return QStringLiteral("assets/svg/ai_chat/icon_copy.svg"); }
    QString voiceRecord() const { return QStringLiteral("assets/svg/ai_chat/icon_voice_record.svg"); }
    QString voiceMode() const { return QStringLiteral("assets/svg/ai_chat/icon_voice_mode.svg"); }
    QString keyboardMode() const { return QStringLiteral("assets/svg/ai_chat/icon_keyboard_mode.svg"); }
    QString arrowUp() const { return QStringLiteral("assets/svg/ai_chat/icon_arrow_up.svg"); }
    QString dialog() const { return QStringLiteral("assets/svg/ai_chat/icon_dialog.svg"); }
    QString star() const { return QStringLiteral("assets/svg/ai_chat/icon_star.svg"); }
    QString classify() const { return QStringLiteral("assets/svg/article/classify.svg"); }
    QString wordNumber() const { return QStringLiteral("assets/svg/article/word_number.svg"); }
    QString tabSelectLine() const { return QStringLiteral("assets/svg/article/tab_select_line.svg"); }
    QString pdfExport() const { return QStringLiteral("assets/svg/article/pdf_export.svg"); }
    QString pdfSelect() const { return QStringLiteral("assets/svg/article/pdf_select.svg"); }
    QString pdfUnselect() const { return QStringLiteral("assets/svg/article/pdf_unselect.svg"); }
};

// Adds nothing, so a phone gets the base values as they stand.
class PhoneImageResource : public BaseImageResource {};

class PadImageResource : public BaseImageResource {
public:
    QString aiChatBackground() const override { return QStringLiteral("assets/images/ai/ai_chat_bg.png"); }
};

} // namespace core
