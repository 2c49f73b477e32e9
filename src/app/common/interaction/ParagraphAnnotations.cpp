/*
 * Turns annotated character ranges into underline rectangles and the height needed to show them.
 * layout drives the work: it stores the text, builds the table of line extents, merges the blue
 * ranges and then asks boxesForRange for the rectangles of each range. boxesForRange reads the
 * stored text and table, so it depends on a layout having run for the same paragraph. The free
 * functions share no state and can be called in any order.
 */
#include "ParagraphAnnotations.h"

#include <QRegularExpression>

#include <algorithm>

namespace interaction {

namespace {

// Tolerance for comparing line edges, since computed coordinates of one line may differ by
// rounding.
constexpr double kSameLine = 0.01;

bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }

} // namespace

QString toString(ParagraphUnderline underline)
{
    return underline == ParagraphUnderline::blue ? QStringLiteral("ParagraphUnderline.blue")
                                                 : QStringLiteral("ParagraphUnderline.dashed");
}

std::vector<TextRange> mergedBlueRanges(const std::vector<ParagraphAnnotation> &annotations, const QString &plainText)
{
    std::vector<TextRange> ranges;
    for (const auto &annotation : annotations) {
        // Unusable ranges are dropped here, so the text lookups below work with valid bounds.
        if (annotation.underline == ParagraphUnderline::blue && annotation.range.isUsable(int(plainText.size())))
            ranges.push_back(annotation.range);
    }
    // With the starts in order, each range needs comparing only with the last merged one.
    std::stable_sort(ranges.begin(), ranges.end(), [](const TextRange &a, const TextRange &b) { return a.start < b.start; });
    std::vector<TextRange> merged;
    for (const TextRange &range : ranges) {
        if (merged.empty()) {
            merged.push_back(range);
            continue;
        }
        TextRange &last = merged.back();
        // In "big red dog", [0,3) and [4,7) have only a space between them and become [0,7), while
        // [0,3) and [8,11) have "red" between them and stay apart. Overlapping or touching ranges
        // skip the text test. Taking the larger end when joining keeps a nested range from
        // shortening the outer one.
        const bool separated = range.start > last.end && !isBlank(plainText.mid(last.end, range.start - last.end));
        if (separated)
            merged.push_back(range);
        else
            last.end = std::max(last.end, range.end);
    }
    return merged;
}

std::vector<QRectF> joinLineRects(std::vector<QRectF> rects)
{
    // The loop below compares only with the last joined rectangle, so pieces of one line have to
    // be neighbours first.
    std::stable_sort(rects.begin(), rects.end(), [](const QRectF &a, const QRectF &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    std::vector<QRectF> joined;
    for (const QRectF &rect : rects) {
        // Both edges must agree, so boxes of different height stay separate. Uniting also covers
        // the gap between two words, which gives a continuous underline across spaces.
        if (!joined.empty() && std::abs(joined.back().top() - rect.top()) < kSameLine &&
            std::abs(joined.back().bottom() - rect.bottom()) < kSameLine)
            joined.back() = joined.back().united(rect);
        else
            joined.push_back(rect);
    }
    return joined;
}

std::optional<QRectF> nearestBox(const std::vector<QRectF> &boxes, std::optional<double> y)
{
    if (boxes.empty())
        return std::nullopt;
    QRectF best = boxes.front();
    if (!y)
        return best;
    // Zero inside the box, otherwise the distance to the nearer edge: for a box from 10 to 20, y =
    // 4 gives 6 and y = 25 gives 5.
    const auto distance = [y](const QRectF &box) {
        return *y < box.top() ? box.top() - *y : std::max(0.0, *y - box.bottom());
    };
    double bestDistance = distance(best);
    for (size_t i = 1; i < boxes.size(); ++i) {
        const double d = distance(boxes[i]);
        if (d < bestDistance) {
            best = boxes[i];
            bestDistance = d;
        }
    }
    return best;
}

std::vector<std::pair<double, double>> dashSegments(double left, double right)
{
    std::vector<std::pair<double, double>> dashes;
    // The last dash is cut at the right end: 0 to 15 gives [0,4), [6,10) and [12,15). When left is
    // not below right there are no dashes.
    for (double x = left; x < right; x += underline_style::kDashStep)
        dashes.emplace_back(x, std::min(x + underline_style::kDashLength, right));
    return dashes;
}

std::vector<ParagraphLayout::LineExtent> ParagraphLayout::lineExtents(int start, int end) const
{
    const auto lines = selectionBoxes(start, end, true);
    const auto tight = selectionBoxes(start, end, false);
    std::vector<LineExtent> extents;
    // The two lists are paired by index, which relies on both calls reporting the same line runs
    // in the same order. If the counts differ, the surplus is ignored.
    for (size_t i = 0; i < std::min(lines.size(), tight.size()); ++i)
        extents.push_back({lines[i], tight[i]});
    return extents;
}

void RenderAnnotatedParagraph::rebuildLineTable(const ParagraphLayout &paragraph)
{
    // Cleared before the empty-text return, so lines of an earlier paragraph do not survive.
    m_lineTable.clear();
    const int length = int(m_plainText.size());
    if (length == 0)
        return;
    // Only the lines' heights are kept: where each character stands is not needed here.
    for (const auto &extent : paragraph.lineExtents(0, length)) {
        // The key is the exact pair of doubles, so boxesForRange finds a line only when its
        // selection box reports identical edges.
        const auto key = std::make_pair(extent.line.top(), extent.line.bottom());
        auto found = m_lineTable.find(key);
        // Several runs on one line widen a shared extent: text from 2 to 14 and from 4 to 16 is
        // stored as 2 to 16.
        if (found == m_lineTable.end())
            m_lineTable.emplace(key, std::make_pair(extent.text.top(), extent.text.bottom()));
        else
            found->second = {std::min(found->second.first, extent.text.top()),
                             std::max(found->second.second, extent.text.bottom())};
    }
}

std::vector<QRectF> RenderAnnotatedParagraph::boxesForRange(const ParagraphLayout &paragraph, const TextRange &range) const
{
    if (!range.isUsable(int(m_plainText.size())))
        return {};
    // Measuring word by word keeps white space at the ends of a range or line from being
    // underlined; joinLineRects closes the gaps between words afterwards.
    static const QRegularExpression words(QStringLiteral("\\S+"));
    std::vector<QRectF> rects;
    const QString part = m_plainText.mid(range.start, range.end - range.start);
    for (auto match = words.globalMatch(part); match.hasNext();) {
        const auto word = match.next();
        // The match position is relative to the extracted part. For [4,11) of "big red dog", "dog"
        // is found at 4 and so starts at 8 in the paragraph.
        const int from = range.start + int(word.capturedStart());
        for (const QRectF &box : paragraph.selectionBoxes(from, from + int(word.capturedLength()), true)) {
            // All underlines of a line share the tight extent of the line's text.
            const auto line = m_lineTable.find(std::make_pair(box.top(), box.bottom()));
            // A box whose line is not in the table keeps its own edges.
            const double top = line != m_lineTable.end() ? line->second.first : box.top();
            const double bottom = line != m_lineTable.end() ? line->second.second : box.bottom();
            const QRectF rect(QPointF(box.left(), top), QPointF(box.right(), bottom));
            if (rect.width() > 0)
                rects.push_back(rect);
        }
    }
    return joinLineRects(std::move(rects));
}

double RenderAnnotatedParagraph::layout(const ParagraphLayout &paragraph, double childHeight)
{
    // The text must be stored first, because rebuildLineTable and boxesForRange both read it from
    // the member.
    m_plainText = paragraph.plainText();
    rebuildLineTable(paragraph);
    const std::vector<TextRange> blue = mergedBlueRanges(m_annotations, m_plainText);

    std::vector<ParagraphAnnotation> effective;
    // Boxes are stored with the merged blue ranges first, then the dashed ones in their given
    // order and unmerged.
    for (const TextRange &range : blue)
        effective.push_back({range, ParagraphUnderline::blue});
    for (const auto &annotation : m_annotations) {
        if (annotation.underline == ParagraphUnderline::dashed)
            effective.push_back(annotation);
    }

    m_boxes.clear();
    double height = childHeight;
    for (const auto &annotation : effective) {
        double offset = 0;
        if (annotation.underline == ParagraphUnderline::dashed) {
            // One shared character is enough to move the dashed line down; ranges that merely
            // touch, such as [0,3) and [3,6), do not overlap.
            const bool underBlue = std::any_of(blue.begin(), blue.end(),
                                               [&](const TextRange &range) { return range.overlaps(annotation.range); });
            offset = underBlue ? underline_style::kDashedUnderBlue : underline_style::kDashedRaise;
        }
        for (const QRectF &rect : boxesForRange(paragraph, annotation.range)) {
            m_boxes.push_back({rect, annotation.underline, offset});
            // The height only grows from childHeight. For text ending at 20, any box asks for 25;
            // a dashed line under a blue bar asks for 20 + 3 + 6 + 0.5 = 29.5.
            height = std::max(height, rect.bottom() + underline_style::kBlueReach);
            if (annotation.underline == ParagraphUnderline::dashed)
                height = std::max(height, rect.bottom() + underline_style::kBaseGap + offset + 0.5);
        }
    }
    return height;
}

} // namespace interaction
