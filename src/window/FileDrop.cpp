// SPDX-License-Identifier: MIT
#include "window/FileDrop.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace notaline {

std::optional<std::string> FirstDroppedFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return std::nullopt;
    return QFile::encodeName(urls.front().toLocalFile()).toStdString();
}

FileDropFilter::FileDropFilter(DropHandler onDrop, QObject* parent) : QObject(parent), onDrop_(std::move(onDrop)) {}

void FileDropFilter::Watch(QWidget* widget)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // The enter and move events are drop events too, with the same data.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<std::string> file = FirstDroppedFile(*drop->mimeData());
    if (!file)
        return false;
    // A copy, whatever the source proposed: taking a file to show it must
    // never let a file manager delete or move it.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // Opened once the drop is over: an error box shown in the middle of
        // it would keep the dragging program waiting for the drop's end.
        QMetaObject::invokeMethod(
            this, [this, name = *file] { onDrop_(name); }, Qt::QueuedConnection);
    }
    return true;
}

}  // namespace notaline
