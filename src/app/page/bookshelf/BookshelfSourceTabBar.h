#pragma once

// The row of source pills above a bookshelf list: "时文"/"书籍" for the recently read lists
// ("recently_read"), "短语"/"句型"/"时文"/"书籍" for the collections page (any other key). It
// keeps no state: a tap reports the pill's type, also for the pill already selected.

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace bookshelf {

// Source types shared by the bookshelf lists.
inline constexpr int kSourceBooks = 1;
inline constexpr int kSourceArticles = 2;
inline constexpr int kSourcePhrases = 3;
inline constexpr int kSourceSentences = 4;

inline const QString kRecentlyReadKey = QStringLiteral("recently_read");
inline const QString kMyCollectKey = QStringLiteral("my_collect");

class BookshelfSourceTabBar : public QWidget {
    Q_OBJECT
public:
    BookshelfSourceTabBar(QString sourceKey, int selectedType, std::function<void(int)> onTypeChanged,
                          QWidget *parent = nullptr);

    // The pills of a key, left to right: (label, type).
    static std::vector<std::pair<QString, int>> pillsFor(const QString &sourceKey);

    void setSelectedType(int type);
    int selectedType() const { return m_selected; }
    QPushButton *pill(int type) const;

private:
    void applySizes();
    void restyle();

    QString m_key;
    int m_selected;
    std::function<void(int)> m_onTypeChanged;
    std::vector<std::pair<int, QPushButton *>> m_pills;
    QHBoxLayout *m_row = nullptr;
    QScrollArea *m_scroll = nullptr;
};

} // namespace bookshelf
