#pragma once

// The reader settings sheet of a chapter: subtitles and the player kind for video chapters,
// automatic page turning, the error report and the shutdown timer. Every change is saved at
// once; the sheet follows the stored settings while it is open.

#include "page/read/book/BookReadSetting.h"

#include <QWidget>

#include <array>
#include <optional>

class QVBoxLayout;

namespace reader {

inline const std::array<double, 5> kShutdownHours{2.0, 1.5, 1.0, 0.5, 0.0};

// The shutdown option chosen when the sheet opens: 2.0 → 0, 1.5 → 1, 1.0 → 2, 0.5 → 3, any
// other value (and none, which counts as 1.0) → 2; a stored 0 chooses "无" (4).
int shutdownOptionFor(const std::optional<double> &shutdown);
QString shutdownLabel(double hours);

class BookReadSettingWidget : public QWidget {
    Q_OBJECT
public:
    BookReadSettingWidget(qint64 bookId, qint64 catalogueId, std::optional<int> mediaType, QWidget *parent = nullptr);

    // For tests: the row titles, the chosen option of a group (-1 none) and choosing one.
    enum class Group { shutdown, position, language, playerKind };
    QStringList rowTitles() const { return m_rowTitles; }
    int selected(Group group) const;
    void choose(Group group, int index);
    void toggleAutoPage();
    void toggleSubtitles();
    void openErrorReport();
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void rebuild();
    QWidget *optionGroup(Group group, const QStringList &labels);
    QWidget *row(const QString &title, QWidget *trailing);
    QWidget *sectionTitle(const QString &title);

    qint64 m_bookId;
    qint64 m_catalogueId;
    std::optional<int> m_mediaType;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    QStringList m_rowTitles;
    std::array<int, 4> m_selection{-1, -1, -1, -1};
};

} // namespace reader
