/*
 * Works out grid shapes, cell heights and tag texts from the arguments and the header's constants
 * alone, without any state.
 */
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"

#include <algorithm>
#include <cmath>

namespace textbook {

int coverColumns(const QSizeF &windowSize)
{
    // The shorter side decides, so turning a window of 800 by 500 to 500 by 800 leaves the count
    // at three.
    return std::min(windowSize.width(), windowSize.height()) >= kWideScreenSide ? 4 : 3;
}

int coverColumns(const QSizeF &windowSize, double gridWidth, double gap)
{
    // A row of n covers has n - 1 gaps, hence the one gap added to the width: for 800 with a gap
    // of 12, 812 / 116 gives 7 covers.
    const int fitting = int(std::floor((gridWidth + gap) / (kCoverPreferredWidth + gap)));
    return std::max(coverColumns(windowSize), fitting);
}

double coverCellHeight(double cellWidth)
{
    return cellWidth * kCoverAspectHeight / kCoverAspectWidth;
}

int versionColumns(int deviceType)
{
    return deviceType == 1 ? 2 : 3;
}

std::vector<std::vector<int>> versionRows(int count, int perRow)
{
    std::vector<std::vector<int>> rows;
    if (count <= 0 || perRow <= 0)
        return rows;
    // Rounds up: 7 versions at 3 a row give (7 + 2) / 3 = 3 rows, the last one {6, -1, -1}.
    const int rowCount = (count + perRow - 1) / perRow;
    for (int r = 0; r < rowCount; ++r) {
        std::vector<int> row;
        for (int c = 0; c < perRow; ++c) {
            const int index = r * perRow + c;
            row.push_back(index < count ? index : -1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<QString> unitTagText(const std::optional<std::int64_t> &unitNum)
{
    if (!unitNum || *unitNum <= 0)
        return std::nullopt;
    return QStringLiteral("共%1个单元").arg(*unitNum);
}

std::optional<QString> wordTagText(const std::optional<std::int64_t> &wordsNum)
{
    if (!wordsNum || *wordsNum <= 0)
        return std::nullopt;
    return QStringLiteral("共%1个单词").arg(*wordsNum);
}

} // namespace textbook
