#pragma once

// Underlines under chosen character ranges of a paragraph: thick translucent blue bars for
// highlighted words (neighbouring ranges joined) and thin grey dashed lines for tappable
// phrases (moved below a bar they share words with). RenderAnnotatedParagraph keeps the
// geometry of the last layout; it asks the paragraph for its text and selection boxes through
// ParagraphLayout, so the rules run without a screen.

#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace interaction {

enum class ParagraphUnderline { blue, dashed };

// "ParagraphUnderline.blue", "ParagraphUnderline.dashed".
QString toString(ParagraphUnderline underline);

// Character offsets (UTF-16 code units) into the paragraph's plain text, end exclusive.
struct TextRange {
    int start = 0;
    int end = 0;

    // False for start = end, a reversed range (start after end), a negative bound or an end
    // past the text.
    bool isUsable(int textLength) const { return start >= 0 && start < end && end <= textLength; }
    bool overlaps(const TextRange &other) const { return start < other.end && other.start < end; }
    bool operator==(const TextRange &) const = default;
};

struct ParagraphAnnotation {
    TextRange range;
    ParagraphUnderline underline = ParagraphUnderline::blue;
};

struct UnderlineBox {
    QRectF rect; // local coordinates
    ParagraphUnderline underline = ParagraphUnderline::blue;
    double verticalOffset = 0;
};

// What the annotation layer needs of the paragraph it wraps.
class ParagraphLayout {
public:
    virtual ~ParagraphLayout() = default;
    virtual QString plainText() const = 0;
    // Boxes of the selection [start, end), one per line run; `fullLineHeight` gives the
    // line's full height, otherwise the tight height of the text.
    virtual std::vector<QRectF> selectionBoxes(int start, int end, bool fullLineHeight) const = 0;

    // The vertical extents of each line run of [start, end): the line's full height and the
    // tight height of its text, as the two kinds of selection boxes give them. Their horizontal
    // extents are not meaningful: a paragraph that knows its lines answers without measuring
    // where the characters stand.
    struct LineExtent {
        QRectF line;
        QRectF text;
    };
    virtual std::vector<LineExtent> lineExtents(int start, int end) const;
};

namespace underline_style {
inline constexpr double kBaseGap = 3;         // from the text's bottom to a line's centre
inline constexpr double kBlueWidth = 4;
inline constexpr double kDashedWidth = 1;
inline constexpr double kDashedRaise = -1;    // a dashed line alone sits a little higher
inline constexpr double kDashedUnderBlue = 6; // and well below a blue bar it shares words with
inline constexpr double kDashLength = 4;
inline constexpr double kDashStep = 6;        // dash plus gap
inline constexpr double kBlueReach = 5;       // a blue bar's lower edge below the text
} // namespace underline_style

// Blue ranges that are usable, sorted, with overlapping, touching and white-space-separated
// ones joined.
std::vector<TextRange> mergedBlueRanges(const std::vector<ParagraphAnnotation> &annotations, const QString &plainText);

// Rectangles sorted by top then left, those of one line (tops and bottoms within 0.01) joined.
std::vector<QRectF> joinLineRects(std::vector<QRectF> rects);

// The box among `boxes` vertically nearest to `y` (the first without a y; ties keep the earlier).
std::optional<QRectF> nearestBox(const std::vector<QRectF> &boxes, std::optional<double> y);

// The dashes [from, to) of a dashed line from `left` to `right`.
std::vector<std::pair<double, double>> dashSegments(double left, double right);

class RenderAnnotatedParagraph {
public:
    void setAnnotations(std::vector<ParagraphAnnotation> annotations) { m_annotations = std::move(annotations); }
    const std::vector<ParagraphAnnotation> &annotations() const { return m_annotations; }

    // Rebuilds the plain text, line table and underline boxes; answers the height the box
    // needs for a paragraph of `childHeight`.
    double layout(const ParagraphLayout &paragraph, double childHeight);

    // The range's words as rectangles, one per line (empty for an unusable range).
    std::vector<QRectF> boxesForRange(const ParagraphLayout &paragraph, const TextRange &range) const;

    const std::vector<UnderlineBox> &underlineBoxes() const { return m_boxes; }
    const QString &plainText() const { return m_plainText; }

private:
    void rebuildLineTable(const ParagraphLayout &paragraph);

    std::vector<ParagraphAnnotation> m_annotations;
    std::vector<UnderlineBox> m_boxes;
    QString m_plainText;
    std::map<std::pair<double, double>, std::pair<double, double>> m_lineTable; // line -> text top, bottom
};

} // namespace interaction
