// SPDX-License-Identifier: MIT
#include "window/PanePictures.h"

#include "window/PicturePane.h"

#include <memory>
#include <optional>
#include <utility>

namespace notaline {

void PanePictures::Show(const std::string& path)
{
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
    // After a failed opening the pane still shows the photo before.
    std::shared_ptr<JpegPicture> picture = shown_ == open ? pane_.SharedPicture() : nullptr;
    ahead_.Hold(open, std::move(picture), neighbours, pane_.LargestShown());
}

}  // namespace notaline
