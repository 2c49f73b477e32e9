/*
 * Shows at most one file dialog at a time and reports its outcome through a future. A guarded
 * pointer remembers the open dialog and becomes null by itself when the dialog is deleted, which
 * lets the next request open a new one. The dialog deletes itself on close, so no caller has to
 * own it.
 */
#include "ImageFilePicker.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>

namespace core {

namespace {

QPointer<QFileDialog> &openPicker()
{
    static QPointer<QFileDialog> picker;
    return picker;
}

} // namespace

Future<std::optional<QString>> pickImageFile(QWidget *context, const QString &title, const QString &filter)
{
    if (QFileDialog *open = openPicker()) {
        open->raise();
        open->activateWindow();
        return Future<std::optional<QString>>::resolved(std::nullopt);
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The top-level window becomes the parent, so the dialog goes with that window; without a
    // context it has no parent.
    auto *dialog = new QFileDialog(context ? context->window() : nullptr, title, folder, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    openPicker() = dialog;
    Promise<std::optional<QString>> chosen;
    QObject::connect(dialog, &QDialog::finished, dialog, [chosen, dialog](int result) {
        const QStringList files = dialog->selectedFiles();
        // The result is checked too, because a selection alone does not tell whether the learner
        // accepted it.
        if (result == QDialog::Accepted && !files.isEmpty() && !files.first().isEmpty())
            chosen.resolve(files.first());
        else
            chosen.resolve(std::nullopt);
    });
    // Gone with its window before it closed: nothing chosen.
    QObject::connect(dialog, &QObject::destroyed, [chosen]() { chosen.resolve(std::nullopt); });
    // Returns at once, unlike `exec`, so the caller gets the future while the dialog is still
    // showing.
    dialog->open();
    return chosen.future();
}

QString readableImageFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace core
