#pragma once

// A title picture with its title drawn over it in the application's CJK font: the artwork
// holds the decoration only, and the words are set as text so that they stay sharp at any
// scale and read in Chinese. The text is placed in a part of the picture given in fractions
// of its size and shrinks to fit that part rather than be cut.

#include "widget/AssetIconView.h"

namespace browse {

class TitleArtwork : public core::AssetIconView {
    Q_OBJECT
public:
    struct Lettering {
        QString text;
        QRectF area;       // in fractions of the picture (0..1)
        QColor color;
        double pixelSize;  // the largest size tried
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    TitleArtwork(const QString &assetPath, const QSizeF &size, Lettering lettering, QWidget *parent = nullptr);

    QString text() const { return m_lettering.text; }
    // The font the title is drawn with at the current size.
    QFont titleFont() const;
    // Where the title is drawn, in the widget's coordinates.
    QRectF textArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Lettering m_lettering;
};

} // namespace browse
