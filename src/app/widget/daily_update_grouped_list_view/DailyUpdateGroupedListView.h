#pragma once

// A vertical list of day groups: each group's title (its date with points, else its heading)
// and its articles as DailyUpdateItem rows, one per line in the portrait layout and two per
// line in the landscape layout. Sections are built only while they are near the viewport.
// It shows what it is given and reports taps (with the row as context) to its owner.

#include "common/repository/model/SwBookListByTime.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace browse {

class LazyRowList;

class DailyUpdateGroupedListView : public QWidget {
    Q_OBJECT
public:
    using Group = model::sw_book_list_by_time::SwBookListByTime;
    using Article = model::sw_book_list_by_time::BookInfoList;
    using OnTap = std::function<void(QWidget *context, const Article &article)>;

    // `horizontalInset` is taken from `contentWidth` before it is split into the two columns
    // of the landscape layout; `columnGap` lies between them. A non-empty `storageKey` keeps the
    // scroll position for the next list built with the same key.
    DailyUpdateGroupedListView(bool isLandscape, OnTap onTap, std::vector<Group> groups, double columnGap,
                               double horizontalInset, double contentWidth, const QString &storageKey = {},
                               QWidget *parent = nullptr);

    // "2024-05-06" → "2024.05.06"; without a date the group's heading; else "" (no title row).
    static QString sectionTitle(const Group &group);
    // The height of one group's section (title and article lines), in pixels.
    static int sectionHeight(const Group &group, bool isLandscape);
    // The lines of a group: n articles in the portrait layout, ceil(n / 2) in the landscape one.
    static int lineCount(int articles, bool isLandscape);

    LazyRowList *list() const { return m_list; }
    const std::vector<Group> &groups() const { return m_groups; }
    bool isLandscape() const { return m_isLandscape; }
    // The width of one article in the landscape layout.
    double columnWidth() const { return (m_contentWidth - m_horizontalInset) / 2; }

private:
    QWidget *buildSection(int index);

    bool m_isLandscape;
    OnTap m_onTap;
    std::vector<Group> m_groups;
    double m_columnGap;
    double m_horizontalInset;
    double m_contentWidth;
    LazyRowList *m_list;
};

} // namespace browse
