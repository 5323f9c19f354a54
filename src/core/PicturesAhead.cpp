// SPDX-License-Identifier: MIT
#include "core/PicturesAhead.h"

#include "platform/FileStamp.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace notaline {

// Keeps a short list of jobs, held_, one for each picture wanted, and decodes them on a worker
// thread or, when its turn has not come, on the thread that calls Find. Hold replaces the list and
// wakes the worker; DecodeInTurn takes the first waiting job and Run carries it to Done, while
// Find and StandIn sleep on changed_ until the state they need is reached. mutex_ guards the list
// and the jobs in it, but is released while a file is read or decoded.
struct PicturesAhead::Job {
    // Loading: the file is read and its thumbnail decoded; Decoding: the
    // picture itself.
    enum class State { Waiting, Loading, Decoding, Done };

    std::string Path;
    Size Shown;
    // Leaving Waiting claims the job: it happens under the mutex, so the worker and Find never
    // both run it.
    State Now = State::Waiting;
    // The file as it was when its picture was read.
    std::optional<FileStamp> Stamp;
    std::shared_ptr<JpegPicture> Picture;
    std::shared_ptr<const PictureStandIn> StandIn;
    std::exception_ptr LoadError;
};

PicturesAhead::PicturesAhead(std::function<void()> decoded)
    : decoded_(std::move(decoded)), decoder_([this] { DecodeInTurn(); })
{
}

PicturesAhead::~PicturesAhead()
{
    {
        // Set under the lock, or the worker could test the flag, miss the notification and sleep
        // on while join waits for it.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    decoder_.join();
}

void PicturesAhead::Hold(const std::string& open, std::shared_ptr<JpegPicture> picture,
                         const std::vector<std::string>& neighbours, Size shown)
{
    std::vector<std::shared_ptr<Job>> held;
    const bool fromPane = picture != nullptr;
    if (fromPane) {
        auto openJob = std::make_shared<Job>();
        openJob->Path = open;
        openJob->Shown = shown;
        openJob->Stamp = StampOf(open);
        openJob->Now = Job::State::Done;
        openJob->Picture = std::move(picture);
        held.push_back(std::move(openJob));
    }
    {
        const std::lock_guard lock(mutex_);
        // Without a picture from the pane, the open photo's own decode, when
        // one was started, stays held: the pane has still to take it.
        const auto openHeld = std::find_if(held_.begin(), held_.end(), [&](const std::shared_ptr<Job>& job) {
            return !fromPane && job->Path == open && job->Shown == shown;
        });
        if (openHeld != held_.end())
            held.push_back(*openHeld);
        // The order here is the decoding order, as the worker takes the first waiting job.
        // Stepping from A to B with neighbours C and A carries over the jobs of C and A, whatever
        // their state, if `shown` is the same.
        for (const std::string& path : neighbours) {
            // One decoded for another screen density is decoded anew.
            const auto same = [&](const std::shared_ptr<Job>& job) { return job->Path == path && job->Shown == shown; };
            const auto kept = std::find_if(held_.begin(), held_.end(), same);
            if (kept != held_.end()) {
                held.push_back(*kept);
                continue;
            }
            auto job = std::make_shared<Job>();
            job->Path = path;
            job->Shown = shown;
            held.push_back(std::move(job));
        }
        held_ = std::move(held);
    }
    changed_.notify_all();
}

std::optional<std::shared_ptr<JpegPicture>> PicturesAhead::Find(const std::string& path)
{
    std::unique_lock lock(mutex_);
    const auto found = std::find_if(held_.begin(), held_.end(), [&](const auto& job) { return job->Path == path; });
    if (found == held_.end())
        return std::nullopt;
    // An owning copy, because the lock is released below and Hold may replace held_ meanwhile.
    const std::shared_ptr<Job> job = *found;
    if (job->Now == Job::State::Waiting)
        Run(*job, lock);
    changed_.wait(lock, [&] { return job->Now == Job::State::Done; });
    // Checked before the load error, so that a file which failed to load and has changed since is
    // read anew instead of raising the old error.
    if (job->Stamp != StampOf(path)) {
        std::erase(held_, job);
        return std::nullopt;
    }
    if (job->LoadError)
        std::rethrow_exception(job->LoadError);
    return job->Picture;
}

std::shared_ptr<const PictureStandIn> PicturesAhead::StandIn(const std::string& path)
{
    std::unique_lock lock(mutex_);
    const auto found = std::find_if(held_.begin(), held_.end(), [&](const auto& job) { return job->Path == path; });
    if (found == held_.end())
        return nullptr;
    const std::shared_ptr<Job> job = *found;
    // A waiting job passes straight through and gives null; a failed load goes from Loading to
    // Done and ends the wait too.
    changed_.wait(lock, [&] { return job->Now != Job::State::Loading; });
    return job->Now == Job::State::Decoding ? job->StandIn : nullptr;
}

void PicturesAhead::KeepAfterRewrite(const std::string& path)
{
    const std::lock_guard lock(mutex_);
    for (const std::shared_ptr<Job>& job : held_) {
        // A job still running stores its own stamp when it ends, which would overwrite one set
        // here.
        if (job->Path == path && job->Now == Job::State::Done)
            job->Stamp = StampOf(path);
    }
}

void PicturesAhead::DecodeInTurn()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        std::shared_ptr<Job> next;
        changed_.wait(lock, [&] {
            const auto waiting = std::find_if(held_.begin(), held_.end(),
                                              [](const auto& job) { return job->Now == Job::State::Waiting; });
            // The copy in `next` keeps the job alive through Run, even if Hold drops it.
            if (waiting != held_.end())
                next = *waiting;
            return stopping_ || next;
        });
        if (stopping_)
            return;
        Run(*next, lock);
    }
}

void PicturesAhead::Run(Job& job, std::unique_lock<std::mutex>& lock)
{
    job.Now = Job::State::Loading;
    lock.unlock();
    // Taken before the read, so that a change during it shows as a change.
    std::optional<FileStamp> stamp = StampOf(job.Path);
    std::shared_ptr<JpegPicture> picture;
    std::exception_ptr loadError;
    try {
        picture = std::make_shared<JpegPicture>(JpegPicture::Load(job.Path));
    } catch (...) {
        loadError = std::current_exception();
    }
    if (picture) {
        // The thumbnail takes a millisecond or two; the picture may take
        // a tenth of a second and more.
        std::shared_ptr<const PictureStandIn> standIn = picture->DecodeThumbnail();
        lock.lock();
        job.StandIn = std::move(standIn);
        job.Now = Job::State::Decoding;
        changed_.notify_all();
        lock.unlock();
        try {
            picture->Decode(job.Shown);
        } catch (const std::exception&) {  // the picture keeps the message, shown when it is
        }
    }
    lock.lock();
    job.Stamp = stamp;
    // Filled in under the same lock as Done, so whoever sees Done sees the whole result.
    job.Picture = std::move(picture);
    job.StandIn.reset();
    job.LoadError = loadError;
    job.Now = Job::State::Done;
    changed_.notify_all();
    // Called with mutex_ held, so the callback must not call Hold, Find, StandIn or
    // KeepAfterRewrite on this thread: they lock it again.
    if (decoded_)
        decoded_();
}

}  // namespace notaline
