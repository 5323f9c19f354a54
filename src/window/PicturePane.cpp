// SPDX-License-Identifier: MIT
#include "window/PicturePane.h"

#include <cmath>
#include <exception>
#include <utility>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "core/PictureGeometry.h"
#include "core/WindowLayout.h"

namespace notaline {

PicturePane::PicturePane(QWidget* parent) : QWidget(parent)
{
    setMaximumSize(PaneMaxWidth, PaneMaxHeight);
}

void PicturePane::LoadFromFile(const std::string& fileName)
{
    // On an error the old picture stays.
    ShowPicture(std::make_shared<JpegPicture>(JpegPicture::Load(fileName)));
}

void PicturePane::ShowPicture(std::shared_ptr<JpegPicture> picture)
{
    picture_ = std::move(picture);
    take_ = nullptr;
    errorReported_ = false;
    update();
}

void PicturePane::ShowWhenTaken(std::function<std::shared_ptr<JpegPicture>()> take)
{
    picture_.reset();
    take_ = std::move(take);
    errorReported_ = false;
    update();
}

void PicturePane::Clear()
{
    picture_.reset();
    take_ = nullptr;
    update();
}

std::shared_ptr<JpegPicture> PicturePane::SharedPicture()
{
    Take();
    return picture_;
}

void PicturePane::Take()
{
    if (!take_)
        return;
    const auto take = std::exchange(take_, nullptr);
    try {
        picture_ = take();
    } catch (const std::exception& error) {  // asked for inside a paint too, which nothing may leave
        ReportDecodeError(error.what());
    }
}

Size PicturePane::LargestShown() const
{
    const double density = devicePixelRatioF();
    return {static_cast<int>(std::ceil(PaneMaxWidth * density)), static_cast<int>(std::ceil(PaneMaxHeight * density))};
}

void PicturePane::DecodeOnce()
{
    if (!picture_->Decoded()) {
        try {
            picture_->Decode(LargestShown());
        } catch (const std::exception&) {  // nothing may leave a paint event; the picture keeps the message
        }
    }
    if (!picture_->DecodeError().empty())
        ReportDecodeError(picture_->DecodeError());
}

void PicturePane::ReportDecodeError(const std::string& message)
{
    if (errorReported_)
        return;
    errorReported_ = true;
    // Reported from the event loop, once the paint is over: a message box
    // opened inside a paint would nest event loops in the middle of it.
    QTimer::singleShot(0, this, [this, text = QString::fromStdString(message)] { emit DecodeFailed(text); });
}

void PicturePane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // A hidden pane is never decoded, even when rendered on purpose.
    if (!isVisible())
        return;
    Take();
    if (!picture_)
        return;
    DecodeOnce();
    // Laid out by the picture's own size, whatever size it was decoded at.
    const Rect drawn = PictureDestination(picture_->FullWidth(), picture_->FullHeight(), width(), height());
    if (picture_->Pixels() == nullptr || drawn.Width == 0 || drawn.Height == 0)
        return;
    // Wraps the bitmap without copying it; every paint scales it anew by
    // dropping rows and columns, so no reduced copy is ever kept. The painter
    // maps the rectangle to device pixels and samples the bitmap for each of
    // them, so a dense screen shows the detail its pixels can.
    const QImage bitmap(picture_->Pixels(), picture_->Width(), picture_->Height(),
                        static_cast<qsizetype>(picture_->BytesPerLine()), QImage::Format_RGB888);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(drawn.Left, drawn.Top, drawn.Width, drawn.Height), bitmap);
}

void PicturePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

}  // namespace notaline
