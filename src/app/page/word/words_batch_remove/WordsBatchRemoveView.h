#pragma once

// The batch removal page: "全选" and the selected count, the words with their selection marks
// on a translucent panel, and "删除" floating over the bottom.

#include "core/base/BaseView.h"
#include "page/word/words_batch_remove/WordsBatchRemoveController.h"

#include <QPointer>

#include <functional>

#include <QLabel>

namespace browse {
class LazyRowList;
}

namespace notebook {

class WordsBatchRemoveView : public core::BaseView<WordsBatchRemoveController> {
    Q_OBJECT
public:
    explicit WordsBatchRemoveView(Factory factory = {}, QWidget *parent = nullptr);

    QString pageTitle() const override;
    QString backgroundImageUrl() const override { return QStringLiteral("assets/images/word/note/remove_bg.png"); }
    std::optional<Qt::AspectRatioMode> backgroundImageFit() const override { return Qt::IgnoreAspectRatio; }
    QWidget *buildWidget() override;

    // The words shown (built or not), and the word card of a row while it is built (rows are
    // built only near the viewport).
    int rowCount() const;
    QWidget *builtRow(int row) const;
    int builtRowCount() const;
    QLabel *countLabel() const { return m_count; }
    QWidget *selectAllButton() const { return m_selectAll; }
    QWidget *removeButton() const { return m_remove; }
    bool showsEmpty() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildRemoveContent();
    QWidget *_buildWordList();
    void _buildWordListView();
    std::function<int(int)> _rowHeights();
    QWidget *_buildRemoveButton();
    void _toggleSelection(qint64 wordId);
    void _showSelection();
    void showState();

    QPointer<QLabel> m_count;
    QPointer<QWidget> m_selectAll;
    QPointer<QWidget> m_remove;
    QPointer<QWidget> m_listPage;
    QPointer<QWidget> m_empty;
    QPointer<browse::LazyRowList> m_list;
    int m_measuredWidth = -1;
};

} // namespace notebook
