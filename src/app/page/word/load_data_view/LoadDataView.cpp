/*
 * Lays out a title at the top and, in the failure form, a message centred in the space below. The
 * constructor settles the form and reads the scaled sizes once; the view has no method to change
 * either, so another form needs a new view.
 */
#include "page/word/load_data_view/LoadDataView.h"

#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "core/widgets/ElidedLabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

// Only the presence of loadingTitle counts: an empty string still gives the loading form, and it
// wins when both are set. With neither, the failure form has an empty title.
LoadDataView::LoadDataView(std::optional<QString> loadingTitle, std::optional<QString> failureTitle, QWidget *parent)
    : QWidget(parent), m_loading(loadingTitle.has_value())
{
    auto *layout = new QVBoxLayout(this);
    const int side = int(SizeExtension::dw(48, 48));
    layout->setContentsMargins(side, int(SizeExtension::dh(16, 12)), side, 0);
    layout->setSpacing(0);
    // A title longer than the window is cut with "…", never stretched past the screen.
    m_title = new core::ElidedLabel(m_loading ? *loadingTitle : failureTitle.value_or(QString()));
    m_title->setObjectName(QStringLiteral("loadDataTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(style::font(SizeExtension::dr(18, 17), QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(style::kTextDark.name()));
    m_title->setMinimumHeight(int(SizeExtension::dh(48, 44)));
    layout->addWidget(m_title);
    if (m_loading) {
        layout->addStretch();
        return;
    }
    // This stretch and the equal one after the message centre it in the remaining height.
    layout->addStretch();
    auto *failed = new QLabel(kInitFailedText);
    failed->setObjectName(QStringLiteral("loadDataFailure"));
    failed->setAlignment(Qt::AlignCenter);
    failed->setFont(style::font(SizeExtension::dr(16, 15)));
    failed->setStyleSheet(QStringLiteral("color: %1;").arg(style::kTextGrey.name()));
    layout->addWidget(failed);
    layout->addStretch();
}

QString LoadDataView::titleText() const
{
    // The whole title, even when the label shows it cut.
    return m_title->fullText();
}

} // namespace wordstudy
