#pragma once

// The word-study page's placeholder while its first load runs (the title alone) and after
// that load failed (the title and "初始化失败").

#include <QWidget>

#include <optional>

namespace core {
class ElidedLabel;
}

namespace wordstudy {

inline const QString kInitFailedText = QStringLiteral("初始化失败");

class LoadDataView : public QWidget {
    Q_OBJECT
public:
    // Set one of the two: `loadingTitle` gives the loading form, otherwise the failure form.
    LoadDataView(std::optional<QString> loadingTitle, std::optional<QString> failureTitle, QWidget *parent = nullptr);

    bool isFailureForm() const { return !m_loading; }
    QString titleText() const;

private:
    bool m_loading = false;
    core::ElidedLabel *m_title = nullptr;
};

} // namespace wordstudy
