// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/JpegPicture.h"
#include "core/WindowLayout.h"

namespace notaline {

// The pictures of the open photo and of the photos beside it, the neighbours
// decoded ahead on a thread of their own, so that stepping to one shows its
// picture at once. At most three pictures are held; a neighbour's decode is
// the same reduced decode the picture pane makes, done once.
class PicturesAhead {
public:
    // `decoded` is called on the decoding thread each time a picture's
    // decode has ended, so that what waits for it can be told.
    explicit PicturesAhead(std::function<void()> decoded = {});
    // Waits for a decode in progress to end; those not started are dropped.
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    // From now on holds `open`'s picture as the pane has it (null for none:
    // then the picture held for `open` already, decoded or decoding, stays)
    // and the pictures of `neighbours`, nearest first, decoding those not yet
    // held one after the other, each reduced to cover `shown` (see
    // JpegPicture::Decode). Every other picture is dropped; one whose decode
    // is in progress ends unseen.
    void Hold(const std::string& open, std::shared_ptr<JpegPicture> picture, const std::vector<std::string>& neighbours,
              Size shown);

    // The picture held for `path`: at once when decoded, after the decode
    // when one is in progress, and decoded here and now when its turn has not
    // come yet, so no picture is ever decoded twice. Nothing when it is not
    // held, or when the file has changed since it was read (a photo still
    // being copied in, or replaced): it is let go, to be read anew. Raises
    // what loading the file raised; a decoder error stays with the picture
    // (JpegPicture::DecodeError).
    std::optional<std::shared_ptr<JpegPicture>> Find(const std::string& path);

    // What stands in for the picture held for `path` while it is being
    // decoded: its EXIF thumbnail, decoded first (waiting, when the file is
    // still being read, for that alone). Null once the picture is decoded,
    // when the photo has no thumbnail, or when no decode of it has started.
    std::shared_ptr<const PictureStandIn> StandIn(const std::string& path);

    // The file of `path` was rewritten with its picture unchanged (its
    // comment saved): the picture held for it stays good.
    void KeepAfterRewrite(const std::string& path);

private:
    struct Job;

    void DecodeInTurn();
    // Runs the job's decode without the lock, which `lock` holds on entry and
    // on return.
    void Run(Job& job, std::unique_lock<std::mutex>& lock);

    const std::function<void()> decoded_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Job>> held_;
    bool stopping_ = false;
    std::thread decoder_;  // last: it starts once everything it uses is there
};

}  // namespace notaline
