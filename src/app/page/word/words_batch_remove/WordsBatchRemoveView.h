#pragma once

// The batch removal page: "全选" and the selected count, the words with their selection marks
// on a translucent panel, and "删除" floating over the bottom.

#include "core/base/BaseView.h"
#include "page/word/words_batch_remove/WordsBatchRemoveController.h"

#include <QPointer>

#include <QLabel>
#include <QVBoxLayout>

namespace notebook {

class WordsBatchRemoveView : public core::BaseView<WordsBatchRemoveController> {
    Q_OBJECT
public:
    explicit WordsBatchRemoveView(Factory factory = {}, QWidget *parent = nullptr);

    QString pageTitle() const override;
    QString backgroundImageUrl() const override { return QStringLiteral("assets/images/word/note/remove_bg.png"); }
    std::optional<Qt::AspectRatioMode> backgroundImageFit() const override { return Qt::IgnoreAspectRatio; }
    QWidget *buildWidget() override;

    QList<QWidget *> rows() const { return m_rows; }
    QLabel *countLabel() const { return m_count; }
    QWidget *selectAllButton() const { return m_selectAll; }
    QWidget *removeButton() const { return m_remove; }
    bool showsEmpty() const;

private:
    QWidget *_buildRemoveContent();
    QWidget *_buildWordList();
    void _buildWordListView();
    QWidget *_buildRemoveButton();
    void _toggleSelection(qint64 wordId);
    void _showSelection();
    void showState();

    QPointer<QLabel> m_count;
    QPointer<QWidget> m_selectAll;
    QPointer<QWidget> m_remove;
    QPointer<QWidget> m_listPage;
    QPointer<QWidget> m_empty;
    QPointer<QVBoxLayout> m_rowsBox;
    QList<QWidget *> m_rows;
};

} // namespace notebook
