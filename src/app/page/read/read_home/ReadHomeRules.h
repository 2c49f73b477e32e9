#pragma once

// The decisions of the reading home that need no screen: how the kind grid is cut into rows,
// what a tap on a block card, a "更多" link or a banner opens, and which cards carry a rank
// badge. The views only follow what these say.

#include "common/repository/model/BannerInfo.h"
#include "common/repository/model/HomeDataInfo.h"

#include <QString>

#include <vector>

namespace browse {

using model::banner_info::BannerInfo;
using model::home_data_info::AllKindList;
using model::home_data_info::BookInfoList;
using model::home_data_info::HomeDataInfo;
using model::home_data_info::HomeKindList;

// Block layouts by `HomeKindList.type`; every other value shows nothing.
enum class BlockKind { none, hotArticles, classics, speechInterview };
BlockKind blockKind(const HomeKindList &block);

// One cell of the kind grid: a kind by its position in the kind list, or the "全部分类" cell.
struct KindCell {
    int kindIndex = -1; // -1: the "全部分类" cell
    bool isAllCategories() const { return kindIndex < 0; }
    bool operator==(const KindCell &) const = default;
};
using KindGridRows = std::vector<std::vector<KindCell>>;

inline constexpr int kKindsPerRow = 4;
inline constexpr int kKindsInOneRow = 5;
// Up to five kinds share one row; from six on two rows of at most four, the eighth cell being
// "全部分类" (later kinds are reached through the category tabs page).
KindGridRows kindGridRows(int kindCount);

// Where a tap leads.
struct Destination {
    enum class Kind { none, bookInfo, bookContent, categoryTabs, webPage };
    Kind kind = Kind::none;
    qint64 bookId = 0;
    qint64 chapterId = 0; // bookContent: the catalogue id
    qint64 kindId = 0;    // categoryTabs: the kind whose tab opens
    QString url;          // webPage
    bool operator==(const Destination &) const = default;

    static Destination bookInfoPage(qint64 id) { return {Kind::bookInfo, id, 0, 0, {}}; }
    static Destination bookContentPage(qint64 id, qint64 chapter) { return {Kind::bookContent, id, chapter, 0, {}}; }
    static Destination categoryTabsPage(qint64 kind) { return {Kind::categoryTabs, 0, 0, kind, {}}; }
    static Destination web(const QString &address) { return {Kind::webPage, 0, 0, 0, address}; }
};

// A card of a block: hot articles always open the chapter; classics and speech cards open by
// the block's `bookType` (1 book details, 2 chapter).
Destination cardDestination(const HomeKindList &block, const BookInfoList &card);
// The "更多" link of a block title: `bookType` 1 the category tabs page on the block's kind,
// 2 the book details page.
Destination moreDestination(const HomeKindList &block);
// A banner: type 1 its web address (http or https only), type 2 its book.
Destination bannerDestination(const BannerInfo &banner);
// Whether a banner address may be handed to the browser: an absolute http or https address.
bool isWebAddress(const QString &address);

inline constexpr int kRankedCards = 10;
// The rank badge asset of the hot-article card at `position` (from 0), empty from the 11th on.
QString rankBadgeAsset(int position);

// Whether the speech-and-interview block shows its cards' second titles.
bool showsSecondTitle(const HomeKindList &block);

} // namespace browse
