// SPDX-License-Identifier: MIT
// drag_source FILE: a blue window titled "Drag source" that, when a mouse
// button is pressed on it, drags FILE as a file manager does (its URL), on
// whatever platform it runs: the Wayland-native drag source of the
// compositor tests.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QPalette>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QString file) : file_(std::move(file))
    {
        setWindowTitle(QStringLiteral("Drag source"));
        resize(200, 150);
        // Blue, for a test to find it on a screenshot.
        setAutoFillBackground(true);
        setPalette(QPalette(QColor(40, 40, 200)));
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file_)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

private:
    QString file_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.show();
    return application.exec();
}
