#pragma once

// The add-words page ("添加单词"): the notebook's cover and name, the word box, and the
// buttons "拍照导入" and "保存"; the result dialog after a save.

#include "core/base/BaseView.h"
#include "page/word/words_add/WordsAddController.h"

#include <QPointer>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace notebook {

inline const QString kDisclaimerText = QStringLiteral("免责声明");
inline const QString kPhotoImportText = QStringLiteral("拍照导入");
inline const QString kSaveText = QStringLiteral("保存");
inline const QString kCameraMissingText = QStringLiteral("当前设备不支持拍摄，请从相册中选择");
inline const QString kResultHeading = QStringLiteral("单词导入成功");

enum class WordsPhotoSource { camera = 0, photoLibrary = 1 };

class WordsAddView : public core::BaseView<WordsAddController> {
    Q_OBJECT
public:
    // The picked file, or nothing when the learner picked none.
    using Picker = std::function<core::Future<std::optional<QString>>(QWidget *context, WordsPhotoSource source)>;

    explicit WordsAddView(Factory factory = {}, QWidget *parent = nullptr);

    QString pageTitle() const override { return kAddWordsTitle; }
    QList<QWidget *> appBarActions() override;
    QVariant resultWhenClosed() const override;
    QWidget *buildWidget() override;

    QLineEdit *nameField() const { return m_name; }
    QPlainTextEdit *wordBox() const { return m_words; }
    QWidget *saveButton() const { return m_save; }
    QWidget *photoButton() const { return m_photo; }

    void save();
    void _selectCamera();
    void _pickImageFromGallery();
    // The result dialog for an answer.
    void _showImportantResult(const AddResult &result);

    static void setPicker(Picker picker);

private:
    QWidget *_buildWordName();
    QWidget *_buildWordListBox();
    QWidget *_buildPhotoImport();
    QWidget *_buildSaveButton();
    void _arrangeButtons(QHBoxLayout *buttons);

    QPointer<QLineEdit> m_name;
    QPointer<QPlainTextEdit> m_words;
    QPointer<QWidget> m_save;
    QPointer<QWidget> m_photo;
};

} // namespace notebook
