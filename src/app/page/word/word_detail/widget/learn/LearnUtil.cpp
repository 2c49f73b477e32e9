/*
 * Turns phoneme symbols and word data into sound numbers, recording lists and video addresses, and
 * describes and paints rounded boxes. The voice lists are shared state: configWordVoiceMap must
 * run for a word before getVoiceList is asked about it, and each run replaces the previous word's
 * lists. Video addresses are put together from the CDN host and folder settings at the time of the
 * call, so nothing about them is cached. The box functions return plain BoxLook values, which
 * paintBox draws. Bad or missing input gives an empty list, no value or a fallback colour.
 */
#include "page/word/word_detail/widget/learn/LearnUtil.h"

#include "common/config/AppSettings.h"
#include "core/base_theme/ThemeManager.h"
#include "core/extension/SizeExtension.h"
#include "core/extension/StringExtension.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>

namespace wordstudy {

using core::SizeExtension;

namespace {

// Number, then its key(s); two keys share a number where the letter g appears in both forms.
const std::vector<std::pair<int, QStringList>> &fileNumberTable()
{
    // The numbers need not be consecutive: 143 and 145 have no entry. Never renumber to close a
    // gap, since the number is the value handed out for the key.
    static const std::vector<std::pair<int, QStringList>> table{
        {1, {"ɑː"}}, {2, {"ɔː"}}, {3, {"ɜː"}}, {4, {"iː"}}, {5, {"uː"}}, {6, {"ʌ"}}, {7, {"ɒ"}},
        {8, {"ə"}}, {9, {"ɪ"}}, {10, {"ʊ"}}, {11, {"e"}}, {12, {"æ"}}, {13, {"eɪ"}}, {14, {"aɪ"}},
        {15, {"ɔɪ"}}, {16, {"ɪə"}}, {17, {"eə"}}, {18, {"ʊə"}}, {19, {"aʊ"}}, {20, {"əʊ"}}, {21, {"p"}},
        {22, {"t"}}, {23, {"k"}}, {24, {"b"}}, {25, {"d"}}, {26, {"g", "ɡ"}}, {27, {"f"}}, {28, {"s"}},
        {29, {"θ"}}, {30, {"ʃ"}}, {31, {"h"}}, {32, {"v"}}, {33, {"z"}}, {34, {"ð"}}, {35, {"ʒ"}},
        {36, {"r"}}, {37, {"tʃ"}}, {38, {"tr"}}, {39, {"ts"}}, {40, {"dʒ"}}, {41, {"dr"}}, {42, {"dz"}},
        {43, {"m"}}, {44, {"n"}}, {45, {"ŋ"}}, {46, {"l"}}, {47, {"w"}}, {48, {"j"}}, {49, {"a"}},
        {50, {"aʊə"}}, {51, {"aɪə"}}, {52, {"biː"}}, {53, {"bl"}}, {54, {"br"}}, {55, {"diː"}},
        {56, {"dn"}}, {57, {"dʒeɪ"}}, {58, {"dʒiː"}}, {59, {"dʌbljuː"}}, {60, {"ef"}}, {61, {"eks"}},
        {62, {"el"}}, {63, {"em"}}, {64, {"en"}}, {65, {"es"}}, {66, {"eɪtʃ"}}, {67, {"fl_back"}},
        {68, {"fl_front"}}, {69, {"fn"}}, {70, {"fr"}}, {71, {"ft"}}, {72, {"gl", "ɡl"}},
        {73, {"gr", "ɡr"}}, {74, {"gw", "ɡw"}}, {75, {"i"}}, {76, {"ju"}}, {77, {"juː"}}, {78, {"jə"}},
        {79, {"jʊə"}}, {80, {"keɪ"}}, {81, {"kjuː"}}, {82, {"kl"}}, {83, {"kr"}}, {84, {"ks"}},
        {85, {"kt"}}, {86, {"kw"}}, {87, {"kʃ"}}, {88, {"lb"}}, {89, {"ld"}}, {90, {"lf"}}, {91, {"lk"}},
        {92, {"lm"}}, {93, {"lp"}}, {94, {"lt"}}, {95, {"l_back"}}, {96, {"l_front"}}, {97, {"mp"}},
        {98, {"m_back"}}, {99, {"m_front"}}, {100, {"nd"}}, {101, {"nt"}}, {102, {"n_back"}},
        {103, {"n_front"}}, {104, {"piː"}}, {105, {"pl"}}, {106, {"pr"}}, {107, {"pt"}}, {108, {"siː"}},
        {109, {"skr"}}, {110, {"sk_back"}}, {111, {"sk_front"}}, {112, {"sl"}}, {113, {"sm"}},
        {114, {"sn_back"}}, {115, {"sn_front"}}, {116, {"spr"}}, {117, {"sp_back"}}, {118, {"sp_front"}},
        {119, {"str"}}, {120, {"st_back"}}, {121, {"st_front"}}, {122, {"sw"}}, {123, {"tiː"}},
        {124, {"tn"}}, {125, {"tw"}}, {126, {"u"}}, {127, {"viː"}}, {128, {"vn"}}, {129, {"waɪ"}},
        {130, {"waɪə"}}, {131, {"wʌn"}}, {132, {"wɑː"}}, {133, {"zed"}}, {134, {"zn"}}, {135, {"ŋk"}},
        {136, {"əl_back"}}, {137, {"ər"}}, {138, {"ʃn"}}, {139, {"ʒn"}}, {140, {"ɪgz", "ɪɡz"}},
        {141, {"ɪks"}}, {142, {"ɪŋ"}}, {144, {"empty"}}, {146, {"ʃl"}}, {147, {"ʃnt"}},
    };
    return table;
}

// The 44 phonemes in the order that numbers their videos 1 to 44.
const QStringList &videoPhonemes()
{
    // Position matters, because the video number is the index plus one. These numbers differ from
    // the sound table after "tʃ": "dʒ" is 38 here but 40 there, so the two must not be
    // interchanged.
    static const QStringList phonemes{
        "ɑː", "ɔː", "ɜː", "iː", "uː", "ʌ", "ɒ", "ə", "ɪ", "ʊ", "e", "æ", "eɪ", "aɪ", "ɔɪ",
        "ɪə", "eə", "ʊə", "aʊ", "əʊ", "p", "t", "k", "b", "d", "ɡ", "f", "s", "θ", "ʃ",
        "h", "v", "z", "ð", "ʒ", "r", "tʃ", "dʒ", "m", "n", "ŋ", "l", "w", "j",
    };
    return phonemes;
}

// The CDN host as "https://<host>": a bare host, or one already written with https.
std::optional<QUrl> cdnBase()
{
    QString host = core::AppSettings::instance().value(kContentCdnHostKey).trimmed();
    if (host.startsWith(QLatin1String("https://")))
        host = host.mid(8);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.contains(QLatin1String(":/")))
        return std::nullopt;
    QUrl base;
    base.setScheme(QStringLiteral("https"));
    base.setAuthority(host);
    if (!base.isValid() || base.host().isEmpty())
        return std::nullopt;
    return base;
}

// The folder from the settings, or the default when it is blank, with a slash at both ends: "a/b"
// becomes "/a/b/". Callers join file names straight onto it, and a URL path after a host has to
// start with a slash.
QString settingFolder()
{
    QString folder = core::AppSettings::instance().value(kPhonemeVideoFolderKey).trimmed();
    if (folder.isEmpty())
        folder = kPhonemeVideoFolderDefault;
    if (!folder.startsWith(QLatin1Char('/')))
        folder.prepend(QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    return folder;
}

// Gives an empty string when there is no usable host; videoUrl relies on that to report no video.
QString addressOf(const std::optional<QUrl> &base, const QString &path)
{
    if (!base)
        return {};
    QUrl url(*base);
    url.setPath(path);
    return url.toString();
}

} // namespace

// Paints shadows first, then fill and border, so that the box covers the middle of its own
// shadows. The painter's pen, brush and hints are restored at the end.
void paintBox(QPainter &painter, const QRectF &box, const BoxLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A radius above half the shorter side is cut down to it, which gives fully round ends.
    const double radius = std::min(look.radius, std::min(box.width(), box.height()) / 2);
    for (const BoxShadow &shadow : look.shadows) {
        // A soft edge: a few widening, fading outlines.
        const int steps = std::max(1, int(std::ceil(shadow.blur)));
        // Runs from the widest outline to the narrowest, each with an equal share of the alpha, so
        // the overlap is densest near the box. A blur of 4 makes four layers that grow by 2, 1.5,
        // 1 and 0.5. A blur of 0 still makes one layer, with no growth: a hard-edged copy at the
        // offset.
        for (int i = steps; i >= 1; --i) {
            QColor colour = shadow.color;
            colour.setAlphaF(shadow.color.alphaF() / steps);
            const double grow = shadow.blur * i / steps / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawRoundedRect(box.translated(shadow.offset).adjusted(-grow, -grow, grow, grow), radius + grow,
                                    radius + grow);
        }
    }
    painter.setBrush(look.fill);
    if (look.border && look.borderWidth > 0) {
        painter.setPen(QPen(*look.border, look.borderWidth));
        // A pen stroke is centred on its path, so the path moves in by half the width to keep the
        // whole border inside the box.
        const double half = look.borderWidth / 2;
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(box, radius, radius);
    }
    painter.restore();
}

// Turns the number table round into key to number text, for example "tʃ" to "37". It is built
// once, on first use.
const QHash<QString, QString> &LearnUtil::ipaToFileNameMap()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> built;
        for (const auto &[number, keys] : fileNumberTable()) {
            for (const QString &key : keys)
                built.insert(key, QString::number(number));
        }
        return built;
    }();
    return map;
}

// Rebuilt on every call, so a changed host or folder setting takes effect at once. Without a
// usable host the entries are still there, but their addresses are empty.
QHash<QString, QHash<QString, QString>> LearnUtil::ipaToVideoMap()
{
    const std::optional<QUrl> base = cdnBase();
    const QString folder = settingFolder();
    QString coverFolder = folder;
    // Covers lie in a sibling folder: dropping the six characters of "video/" turns "/a/video/"
    // into "/a/cover/". With any other folder ending, covers are looked for beside the videos.
    if (coverFolder.endsWith(QLatin1String("/video/")))
        coverFolder = coverFolder.left(coverFolder.size() - 6) + QStringLiteral("cover/");
    QHash<QString, QHash<QString, QString>> map;
    const QStringList &phonemes = videoPhonemes();
    for (int i = 0; i < phonemes.size(); ++i) {
        const QString stem = QString::number(i + 1) + QLatin1Char('.') + phonemes.at(i);
        map.insert(phonemes.at(i), {{QStringLiteral("video"), addressOf(base, folder + stem + QStringLiteral(".mp4"))},
                                    {QStringLiteral("videoCover"),
                                     addressOf(base, coverFolder + stem + QStringLiteral(".jpg"))}});
    }
    return map;
}

// The symbol must match a listed phoneme character for character. Checking the list first avoids
// building the whole map for an unknown symbol.
std::optional<QString> LearnUtil::videoUrl(const QString &symbol)
{
    if (!videoPhonemes().contains(symbol))
        return std::nullopt;
    const QString url = ipaToVideoMap().value(symbol).value(QStringLiteral("video"));
    if (url.isEmpty())
        return std::nullopt;
    return url;
}

// Returns the one shared map by reference, so a caller can change it for everyone.
QHash<int, QStringList> &LearnUtil::wordVoiceMap()
{
    static QHash<int, QStringList> map;
    return map;
}

// Collects the recordings of the word's parts under its kind, 1, 2 or 3. Any other kind, or a kind
// whose data is absent, leaves the map empty, so the previous word's sounds can't linger.
void LearnUtil::configWordVoiceMap(const WordDetailBean &bean)
{
    QHash<int, QStringList> map;
    QStringList list;
    const int kind = bean.enWordsStatus ? int(bean.enWordsStatus->toInt()) : 0;
    if (kind == 1 && bean.enSyllableSplitPhonicsData) {
        const auto &syllables = bean.enSyllableSplitPhonicsData->letterSplitDataList.value_or(
            std::vector<model::word_detail_bean::LetterSplitDataList>{});
        // In kind 1, a word of one syllable is split into its phonics parts, and a longer one into
        // syllables. One syllable with a single part has nothing to split, so its list stays
        // empty.
        if (syllables.size() == 1) {
            const auto &parts = syllables.front().phonicsSplitDataList.value_or(
                std::vector<model::word_detail_bean::PhonicsSplitDataList>{});
            if (parts.size() != 1) {
                for (const auto &part : parts)
                    list << part.letterSymbolFile.value_or(QString());
            }
        } else {
            for (const auto &syllable : syllables)
                list << syllable.letterVoice.value_or(QString());
        }
        map.insert(1, list);
    } else if (kind == 2 && bean.phonicsSplitData) {
        for (const auto &part : bean.phonicsSplitData->letterSplitDataList.value_or(
                 std::vector<model::word_detail_bean::PhonicsLetterSplitDataList>{}))
            list << part.letterSymbolFile.value_or(QString());
        map.insert(2, list);
    } else if (kind == 3 && bean.enSyllableSplitData) {
        const auto &syllables = bean.enSyllableSplitData->letterSplitDataList;
        if (syllables && !syllables->empty()) {
            for (const auto &syllable : *syllables)
                list << syllable.letterVoice.value_or(QString());
            map.insert(3, list);
        }
    }
    wordVoiceMap() = map;
}

// Returns a copy, empty when the word has no list of that kind.
QStringList LearnUtil::getVoiceList(int kind)
{
    return wordVoiceMap().value(kind);
}

BoxLook LearnUtil::showDecoration()
{
    return BoxLook{QColor(0xD5, 0xE8, 0xF9), QColor(0x1B, 0x88, 0xEE), SizeExtension::h(2),
                   SizeExtension::dh(12, 8), {}};
}

BoxLook LearnUtil::defaultBoxDecoration()
{
    const QColor edge(0xE9, 0xE9, 0xE9);
    // The first shadow is a faint line above the box; the second has no blur, so paintBox draws it
    // as a solid lip along the bottom edge.
    return BoxLook{Qt::white, edge, SizeExtension::h(1), SizeExtension::dh(12, 4),
                   {BoxShadow{edge, QPointF(0, -1), 1}, BoxShadow{edge, QPointF(0, SizeExtension::dh(4, 3)), 0}}};
}

BoxLook LearnUtil::topWordThreeBoxDecoration()
{
    QColor fill(0x1D, 0x1D, 0x1F);
    fill.setAlphaF(0.03);
    // With no border colour, paintBox takes its branch without a pen.
    return BoxLook{fill, std::nullopt, 0, SizeExtension::dr(20, 8), {}};
}

std::optional<QString> LearnUtil::phonemeAsset(const model::Text &fileNumber)
{
    return fileNumber ? phonemeAsset(*fileNumber) : std::nullopt;
}

// Accepts one to six ASCII digits only, so the text can't bring a path or another extension into
// the file name. The sound must also exist at the location phoneticSoundAsset gives; the returned
// path is built separately from kPhonemeFolder, so both have to point to the same sound.
std::optional<QString> LearnUtil::phonemeAsset(const QString &fileNumber)
{
    if (fileNumber.isEmpty() || fileNumber.size() > 6
        || !std::all_of(fileNumber.begin(), fileNumber.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const auto resource = model::word_detail_bean::phoneticSoundAsset(fileNumber);
    if (!resource || !QFile::exists(*resource))
        return std::nullopt;
    return kPhonemeFolder + fileNumber + QStringLiteral(".mp3");
}

// True only for a well-formed http or https address with a host; the text is not trimmed or
// repaired first.
bool LearnUtil::isWebUrl(const model::Text &text)
{
    if (!text || text->isEmpty())
        return false;
    const QUrl url(*text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

// Null, blank, unparsable or invalid colour text gives the fallback.
QColor LearnUtil::colorOf(const model::Text &text, const QColor &fallback)
{
    if (!text || text->trimmed().isEmpty())
        return fallback;
    // The conversion may throw on malformed text; catching it here means callers need no handling
    // of their own.
    try {
        const QColor colour = core::StandardColors::tansColor(*text);
        return colour.isValid() ? colour : fallback;
    } catch (const std::exception &) {
        return fallback;
    }
}

} // namespace wordstudy
