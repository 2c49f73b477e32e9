#include "page/read/ReadPage.h"

#include "common/controller/UserInfoController.h"
#include "core/base/PlaceholderPages.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryWidget.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "widget/AssetPainter.h"

#include <QLabel>
#include <QVBoxLayout>

namespace browse {

namespace {

using core::SizeExtension;

std::optional<QString> learnerOf(const core::UserInfoController *info)
{
    if (!info || !info->user())
        return std::nullopt;
    const auto &user = *info->user();
    if (user.domainId)
        return user.domainId;
    return user.token.value_or(QString());
}

} // namespace

ReadPage::ReadPage(QWidget *parent)
    : QWidget(parent), m_textbook(new textbook::TextbookReadingEntryController(this)),
      m_card(new textbook::TextbookReadingEntryWidget(m_textbook)), m_sectionTitle(new QLabel(kTextbookSectionTitle))
{
    setObjectName(QStringLiteral("readPage"));
    m_sectionTitle->setObjectName(QStringLiteral("textbookSectionTitle"));
    m_sectionTitle->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(textbook::colors::kTitle.name()));
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_sectionTitle);
    column->addWidget(m_card);
    column->addWidget(core::placeholderContent(QStringLiteral("阅读"), this), 1);
    layOutTextbookSection();

    connect(m_textbook, &textbook::TextbookReadingEntryController::changed, this, &ReadPage::layOutTextbookSection);
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, &ReadPage::layOutTextbookSection);

    m_textbook->loadBookKindByGrade();
    if (auto *info = core::UserInfoController::to()) {
        info->user.watch(this, [this]() { onUserChanged(); });
        if (info->user())
            onUserChanged();
    }
}

void ReadPage::onUserChanged()
{
    m_textbook->setLearner(learnerOf(core::UserInfoController::to()));
    m_textbook->loadTextbookData();
}

void ReadPage::layOutTextbookSection()
{
    const int margin = qRound(SizeExtension::dw(16, 16));
    layout()->setContentsMargins(margin, qRound(SizeExtension::dh(12, 12)), margin, 0);
    layout()->setSpacing(qRound(SizeExtension::dh(10, 10)));
    m_sectionTitle->setFont(core::widgetFont(SizeExtension::dr(18, 18), QFont::DemiBold));
    const bool hasCard = bool(m_textbook->homeTextbook);
    m_sectionTitle->setVisible(hasCard && SizeExtension::isLandscapeWindow());
    // In the landscape layout the card stands at a fixed height.
    m_card->setFixedHeight(m_card->sizeHint().height());
}

} // namespace browse
