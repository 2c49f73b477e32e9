#pragma once

// The layout rules and shared look of the textbook card and its choice sheets: how many
// covers and versions a row holds, how tall a cover cell is, which grade stages get a
// section, the debounce keys of their taps, and their colours.

#include <QColor>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace textbook {

// Taps on the card's and the sheets' header controls act once, this long after the last tap.
inline constexpr std::chrono::milliseconds kTapDebounce{500};
inline const QString kChangeTextbookTapKey = QStringLiteral("changeTextbookTap");
inline const QString kGradeClickKey = QStringLiteral("gradeClick");
inline const QString kBookTypeVersionClickKey = QStringLiteral("bookTypeVersionClick");

inline const QString kChangeTextbookText = QStringLiteral("切换教材");
inline const QString kStartLearningText = QStringLiteral("开始学习");
inline const QString kNoTextbooksText = QStringLiteral("暂无课本");
inline const QString kNoVersionsText = QStringLiteral("暂无教材数据");
inline const QString kGradeSheetTitle = QStringLiteral("请选择年级阶段");
inline const QString kVersionSheetTitle = QStringLiteral("教材选择");
inline const QString kChooseText = QStringLiteral("选择");

// Windows whose shorter side is at least this wide (logical pixels) hold four covers a row.
inline constexpr double kWideScreenSide = 600;
// A cover cell is 109 wide to 153 high.
inline constexpr double kCoverAspectWidth = 109;
inline constexpr double kCoverAspectHeight = 153;
// Gap between cover cells and between their rows, in design units.
inline constexpr double kCoverGap = 12;

// On a wide window the covers keep about this width (logical pixels), so a wider sheet holds
// more of them a row and more than one row shows at once.
inline constexpr double kCoverPreferredWidth = 104;

// The fewest covers a row: three, four when the window's shorter side is wide.
int coverColumns(const QSizeF &windowSize);
// Covers a row in a grid `gridWidth` wide with `gap` between cells: as many covers of about the
// preferred width as fit, never fewer than the fewest.
int coverColumns(const QSizeF &windowSize, double gridWidth, double gap);
double coverCellHeight(double cellWidth);
// Version cells per row: two on a phone (device type 1), three otherwise.
int versionColumns(int deviceType);
// The rows of `count` versions, `perRow` to a row; -1 marks an empty cell that fills the last
// row.
std::vector<std::vector<int>> versionRows(int count, int perRow);

// Number words of the count tags: "共12个单元", "共340个单词"; nothing for an absent or
// non-positive count.
std::optional<QString> unitTagText(const std::optional<std::int64_t> &unitNum);
std::optional<QString> wordTagText(const std::optional<std::int64_t> &wordsNum);

namespace colors {
inline const QColor kAccent(0x1B, 0x88, 0xEE);
inline const QColor kAccentPale(0xE5, 0xF2, 0xFF);
inline const QColor kTitle(0x19, 0x1D, 0x31);
inline const QColor kBody(0x66, 0x66, 0x66);
inline const QColor kTagText(0xFF, 0x7A, 0x00);
inline const QColor kTagBackground(0xFF, 0xF1, 0xE0);
inline const QColor kCardBackground(0xFF, 0xFF, 0xFF);
inline const QColor kCardBorder(0xE8, 0xEE, 0xF6);
inline const QColor kDisclaimerText(0x99, 0x99, 0x99);
} // namespace colors

} // namespace textbook
