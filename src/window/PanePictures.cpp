// SPDX-License-Identifier: MIT
#include "window/PanePictures.h"

#include "window/PicturePane.h"

#include <QMetaObject>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace notaline {

PanePictures::PanePictures(PicturePane& pane)
    : pane_(pane), ahead_([&pane] {
          // Told on the decoding thread; the pane, drawing a stand-in until
          // then, is repainted on its own with the picture.
          QMetaObject::invokeMethod(
              &pane,
              [&pane] {
                  if (pane.Taking())
                      pane.update();
              },
              Qt::QueuedConnection);
      })
{
}

void PanePictures::DecodeFirst(const std::string& path)
{
    first_ = path;
    ahead_.Hold({}, nullptr, {path}, pane_.LargestShown());
}

void PanePictures::Show(const std::string& path)
{
    if (std::exchange(first_, {}) == path) {
        pane_.ShowWhenTaken(
            [this, path] {
                std::optional<std::shared_ptr<JpegPicture>> ahead = ahead_.Find(path);
                return ahead ? std::move(*ahead) : std::make_shared<JpegPicture>(JpegPicture::Load(path));
            },
            [this, path] { return ahead_.StandIn(path); });
        shown_ = path;
        return;
    }
    // A picture decoded ahead is shown as it is, never decoded again.
    if (std::optional<std::shared_ptr<JpegPicture>> ahead = ahead_.Find(path))
        pane_.ShowPicture(std::move(*ahead));
    else
        pane_.LoadFromFile(path);
    shown_ = path;
}

void PanePictures::Clear()
{
    pane_.Clear();
    shown_.clear();
}

void PanePictures::DecodeAhead(const std::string& open, const std::vector<std::string>& neighbours)
{
    // After a failed opening the pane still shows the photo before. A
    // picture the pane has still to take stays held, decoding, as it is.
    std::shared_ptr<JpegPicture> picture = shown_ == open && !pane_.Taking() ? pane_.SharedPicture() : nullptr;
    ahead_.Hold(open, std::move(picture), neighbours, pane_.LargestShown());
}

}  // namespace notaline
