/*
 * Turns server data into layout and tap decisions without touching a widget. A missing type or
 * bookType is read as 0, which matches no case, so incomplete data ends in BlockKind::none or an
 * empty Destination. A default-made Destination has the kind none, so each `return {}` in the
 * destination functions means that the tap does nothing.
 */
#include "page/read/read_home/ReadHomeRules.h"

#include <QUrl>

#include <algorithm>

namespace browse {

namespace {

constexpr qint64 kBookTypeBook = 1;
constexpr qint64 kBookTypeChapter = 2;
constexpr qint64 kBannerWeb = 1;
constexpr qint64 kBannerBook = 2;
// Speech-and-interview blocks of this kind show no second titles.
constexpr qint64 kKindWithoutSecondTitle = 4;

} // namespace

BlockKind blockKind(const HomeKindList &block)
{
    switch (block.type.value_or(0)) {
    case 1:
        return BlockKind::hotArticles;
    case 3:
        return BlockKind::classics;
    case 4:
        return BlockKind::speechInterview;
    default:
        return BlockKind::none;
    }
}

KindGridRows kindGridRows(int kindCount)
{
    KindGridRows rows;
    if (kindCount <= 0)
        return rows;
    // One row may hold five cells, one more than kKindsPerRow, so the two-row branch below starts
    // at six kinds and its second row has at least two cells.
    if (kindCount <= kKindsInOneRow) {
        rows.emplace_back();
        for (int i = 0; i < kindCount; ++i)
            rows.back().push_back(KindCell{i});
        return rows;
    }
    rows.resize(2);
    for (int i = 0; i < kKindsPerRow; ++i)
        rows[0].push_back(KindCell{i});
    // Six kinds give rows of 4 and 2, seven give 4 and 3. From eight on the second row is full:
    // cells 4, 5 and 6 are kinds and the last one is the default KindCell, so with exactly eight
    // kinds the one at index 7 already gives up its place.
    const int second = std::min(kindCount - kKindsPerRow, kKindsPerRow);
    for (int i = 0; i < second; ++i) {
        const bool lastOfFull = i == kKindsPerRow - 1;
        rows[1].push_back(lastOfFull ? KindCell{} : KindCell{kKindsPerRow + i});
    }
    return rows;
}

Destination cardDestination(const HomeKindList &block, const BookInfoList &card)
{
    // dataId is the chapter for hot articles and for bookType 2, but the book itself for bookType
    // 1, so no branch can work without it.
    if (!card.dataId)
        return {};
    switch (blockKind(block)) {
    case BlockKind::hotArticles:
        if (!block.bookId)
            return {};
        return Destination::bookContentPage(*block.bookId, *card.dataId);
    case BlockKind::classics:
    case BlockKind::speechInterview: {
        const qint64 bookType = block.bookType.value_or(0);
        if (bookType == kBookTypeBook)
            return Destination::bookInfoPage(*card.dataId);
        if (bookType != kBookTypeChapter)
            return {};
        if (block.bookId)
            return Destination::bookContentPage(*block.bookId, *card.dataId);
        // A speech block without its book still opens the chapter, under book 0.
        if (blockKind(block) == BlockKind::speechInterview)
            return Destination::bookContentPage(0, *card.dataId);
        // Only classics get here: without a book id their chapter cards open nothing.
        return {};
    }
    case BlockKind::none:
        return {};
    }
    // Every BlockKind returns above; this line serves a value outside the enum, which the language
    // allows.
    return {};
}

Destination moreDestination(const HomeKindList &block)
{
    // The link leads one level up from the cards: where bookType 1 cards open a book, it opens the
    // kind, and where bookType 2 cards open a chapter, it opens the book.
    switch (block.bookType.value_or(0)) {
    case kBookTypeBook:
        return block.kindId ? Destination::categoryTabsPage(*block.kindId) : Destination{};
    case kBookTypeChapter:
        return block.bookId ? Destination::bookInfoPage(*block.bookId) : Destination{};
    default:
        return {};
    }
}

bool isWebAddress(const QString &address)
{
    // Strict mode makes an address with illegal characters invalid instead of repairing it, and
    // the host test rejects relative paths.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

Destination bannerDestination(const BannerInfo &banner)
{
    switch (banner.type.value_or(0)) {
    case kBannerWeb:
        // isWebAddress trims only its own copy, so the address is trimmed again before it is
        // stored.
        if (banner.jumpUrl && isWebAddress(*banner.jumpUrl))
            return Destination::web(banner.jumpUrl->trimmed());
        return {};
    case kBannerBook:
        return banner.bookId ? Destination::bookInfoPage(*banner.bookId) : Destination{};
    default:
        return {};
    }
}

QString rankBadgeAsset(int position)
{
    if (position < 0 || position >= kRankedCards)
        return {};
    // Asset names count from 1: position 0 gives 1.png and position 9 gives 10.png.
    return QStringLiteral("assets/images/ranking/%1.png").arg(position + 1);
}

bool showsSecondTitle(const HomeKindList &block) { return block.kindId.value_or(0) != kKindWithoutSecondTitle; }

} // namespace browse
