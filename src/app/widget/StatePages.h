#pragma once

// Shared placeholders that pages put inside their content: EmptyPage (an empty list, a
// missing login, a lost network) and PageEmptyWidget (no dubbing works yet).

#include "core/base/FailureLook.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace core {

inline const QString kLoginHintText = QStringLiteral("暂无内容 请登录");
inline const QString kGoLoginText = QStringLiteral("去登录");
inline const QString kNoInternetText = QStringLiteral("暂时无法连接网络");
inline const QString kRetryText = QStringLiteral("重试");
inline const QString kNoDubbingText = QStringLiteral("暂无配音作品");

class EmptyPage : public QWidget {
    Q_OBJECT
public:
    enum class Variant { plain, login, noInternet, notConfigured };

    explicit EmptyPage(const QString &message = {}, bool needLogin = false, bool noInternet = false,
                       std::function<void()> onRetry = {}, QWidget *parent = nullptr);

    // The view of a page whose first load failed: the no-network variant with its retry, or,
    // when trying again cannot help (no server configured), the failure's text without a button.
    static EmptyPage *forFailure(const FailureLook &look, std::function<void()> onRetry);

    // The login variant wins over the no-network one.
    Variant variant() const { return m_variant; }
    // The button of the login or no-network variant (nullptr for the plain one).
    QPushButton *actionButton() const { return m_action; }

private:
    EmptyPage(Variant variant, const QString &message, std::function<void()> onRetry, QWidget *parent);
    QWidget *choosePage();
    QWidget *loginPage();
    QWidget *noInternetPage();
    QWidget *notConfiguredPage();
    QWidget *hintColumn(const QString &svgAsset, const QString &hint, const QString &buttonText);

    QString m_message;
    Variant m_variant;
    std::function<void()> m_onRetry;
    QPushButton *m_action = nullptr;
};

class PageEmptyWidget : public QWidget {
    Q_OBJECT
public:
    explicit PageEmptyWidget(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_column;
};

} // namespace core
