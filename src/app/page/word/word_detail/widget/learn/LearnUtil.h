#pragma once

// What the learn step's views (and the read step) share: the two phoneme tables (symbol to
// phoneme sound, symbol to pronunciation video), the part sounds of the word the learn card
// shows, the card's blink time and the three looks of phonetic boxes. Server texts that name a
// sound, a colour or an address are only used through the checks here: a phoneme sound number
// is digits only and resolves inside the application's own sounds, an address is http or https,
// and a colour text that does not parse gives the caller's default colour.

#include "common/repository/model/WordDetailBean.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace wordstudy {

using model::word_detail_bean::WordDetailBean;

// One shadow of a box: colour, offset and blur radius (pixels).
struct BoxShadow {
    QColor color;
    QPointF offset;
    double blur = 0;
};

// The look of a rounded box: fill, optional border, corner radius and shadows (pixels).
struct BoxLook {
    QColor fill;
    std::optional<QColor> border;
    double borderWidth = 0;
    double radius = 0;
    QList<BoxShadow> shadows;
};

// Paints `look` into `box` (shadows first, then the fill and the border inside the box).
void paintBox(QPainter &painter, const QRectF &box, const BoxLook &look);

class LearnUtil {
public:
    // Phoneme symbol (IPA without slashes, a letter name, a cluster with "_back"/"_front", or
    // "empty") -> number of its phoneme sound. "g" and "ɡ" forms both appear.
    static const QHash<QString, QString> &ipaToFileNameMap();

    // The 44 phonemes of English -> {"video": URL, "videoCover": URL} on the content CDN host
    // (setting "content_cdn_host"; the folder "phoneme_video_folder"). Without a host the
    // entries carry empty addresses, so no video is offered.
    static QHash<QString, QHash<QString, QString>> ipaToVideoMap();
    // The video of `symbol`, when it is one of the 44 and a host is set.
    static std::optional<QString> videoUrl(const QString &symbol);

    // The part sounds of the word the learn card shows, by split kind (1, 2, 3): phoneme sound
    // numbers or syllable recording addresses as the server sent them.
    static QHash<int, QStringList> &wordVoiceMap();
    static void configWordVoiceMap(const WordDetailBean &bean);
    static QStringList getVoiceList(int kind);

    // How long a phonics part of the learn card blinks.
    static constexpr int kBlinkDurationMs = 700;

    // The selected look of a phonetic piece, its unselected look, and the unselected part box
    // of the learn card (scaled for the current layout).
    static BoxLook showDecoration();
    static BoxLook defaultBoxDecoration();
    static BoxLook topWordThreeBoxDecoration();

    // "assets/mp3/phonetic/man/<number>.mp3" when `fileNumber` is all digits and the
    // application has that sound; nothing otherwise.
    static std::optional<QString> phonemeAsset(const model::Text &fileNumber);
    static std::optional<QString> phonemeAsset(const QString &fileNumber);
    // True for an absolute http or https address with a host.
    static bool isWebUrl(const model::Text &text);
    // The colour of a "#RRGGBB" text, or `fallback` when there is none or it does not parse.
    static QColor colorOf(const model::Text &text, const QColor &fallback);
};

// The setting keys of the phoneme videos.
inline const QString kContentCdnHostKey = QStringLiteral("content_cdn_host");
inline const QString kPhonemeVideoFolderKey = QStringLiteral("phoneme_video_folder");
inline const QString kPhonemeVideoFolderDefault = QStringLiteral("/app/course/commonbbc/video/");
inline const QString kPhonemeFolder = QStringLiteral("assets/mp3/phonetic/man/");

} // namespace wordstudy
