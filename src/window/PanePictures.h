// SPDX-License-Identifier: MIT
#pragma once

#include "core/PicturesAhead.h"

#include <string>
#include <vector>

namespace notaline {

class PicturePane;

// The picture pane's pictures while the window moves through a folder: the
// open photo's picture taken from those decoded ahead when it is there, and
// its neighbours' decoded ahead on a thread of their own.
class PanePictures {
public:
    explicit PanePictures(PicturePane& pane);

    // Starts decoding the photo named at the start at once, on the thread of
    // the pictures ahead, while the window is still being built.
    void DecodeFirst(const std::string& path);
    // Gives the pane the photo's picture: as decoded ahead, or loaded to be
    // decoded at its first paint. Raises what loading the file raises; the
    // pane then keeps the picture it had. The photo named at the start is
    // taken by the pane, its decode waited for, only when the first paint
    // needs it, so the window is shown meanwhile; a failure to load it is
    // then reported as a decode error is. Until the decode has ended, the
    // pane draws the photo's EXIF thumbnail, where it has one, in its place.
    void Show(const std::string& path);
    // Empties the pane.
    void Clear();
    // Has `neighbours` of the open photo (nearest first) decoded ahead, and
    // keeps the open photo's picture; every other picture is let go.
    void DecodeAhead(const std::string& open, const std::vector<std::string>& neighbours);
    // The photo's comment was saved: its picture, unchanged, stays held.
    void KeepAfterSave(const std::string& path) { ahead_.KeepAfterRewrite(path); }

private:
    PicturePane& pane_;
    PicturesAhead ahead_;
    // The photo whose picture the pane was last given.
    std::string shown_;
    // The photo named at the start while its decode is not yet shown.
    std::string first_;
};

}  // namespace notaline
