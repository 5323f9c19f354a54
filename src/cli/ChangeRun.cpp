// SPDX-License-Identifier: MIT
#include "cli/ChangeRun.h"

#include "captions/CaptionFile.h"
#include "cli/Output.h"
#include "cli/Report.h"
#include "save/CommentRewrite.h"

#include <exception>
#include <filesystem>
#include <utility>

namespace notaline::cli {

ChangeRun::ChangeRun(const SaveOptions& options, bool dryRun, std::optional<std::size_t> total, LegacyRule* legacyRule,
                     bool namedFiles)
    : options_(options), dryRun_(dryRun), legacyRule_(legacyRule), namedFiles_(namedFiles), saver_(options, total)
{
}

namespace {

// The comment segments that a change takes out of a file holding `segments`.
std::size_t SegmentsTakenOut(const CommentSegments& segments)
{
    return (segments.First ? 1 : 0) + segments.Further;
}

// What a run says of a file that held several comment segments, once its
// change is made: the user sees that none was left behind.
std::string SegmentsNote(std::string_view payload, std::size_t segments)
{
    const std::string count = std::to_string(segments) + " comment segments";
    return payload.empty() ? count + " removed" : count + " replaced by the new comment";
}

// The path of an entry `name` of the folder at `folder`.
std::string EntryPath(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace

void ChangeRun::ReportTidied(const std::string& folder, const std::vector<AbandonedFile>& tidied)
{
    if (!dryRun_)
        return;
    for (const AbandonedFile& file : tidied) {
        if (file.PutBackAs)
            WriteOutput("would put back " + EntryPath(folder, file.Name) + " as " + EntryPath(folder, *file.PutBackAs)
                        + ", set aside by a killed save\n");
        else
            WriteOutput("would remove " + EntryPath(folder, file.Name) + ", left by a killed save\n");
    }
}

void ChangeRun::EnterFolder(const FolderHandle& folder)
{
    ReportTidied(folder.Path, TidyFolder(folder, dryRun_));
}

void ChangeRun::Change(CommentChange change, const std::optional<std::string>& description)
{
    if (!change.File.Folder) {
        const std::string folder = FolderOfPath(change.File.Path);
        if (tidiedFolders_.insert(folder).second)
            ReportTidied(folder, TidyFolder(folder, dryRun_));
    }
    SaveEffect effect = SaveEffect::None;
    std::size_t segmentsOut = 0;
    try {
        // A sidecar's change comes planned whole.
        if (change.ContainerPlan) {
            effect = PlansEdits(change.File, change.More) ? SaveEffect::Comment : SaveEffect::None;
        } else {
            // The name test comes first, so that a refused file is not even
            // opened; the names of the other formats pass, and their content
            // decides.
            const std::optional<PhotoFormat> named = FormatOfName(change.File.Path);
            if (!named || named == PhotoFormat::Jpeg)
                RequireJpegFileName(change.File.Path);
            if (named == PhotoFormat::CameraRaw)
                return ChangeSidecar(change, description);
            const CommentSegments segments = ReadFileComments(change.File);
            if (segments.Format != PhotoFormat::Jpeg) {
                effect = OtherFormatEffect(change, segments, description);
            } else {
                if (named != PhotoFormat::Jpeg)
                    RequireJpegFileName(change.File.Path);  // a JPEG is rewritten under a JPEG's name alone
                segmentsOut = SegmentsTakenOut(segments);
                // The legacy rule needs the file's comment before the payload is chosen.
                change.Payload = PayloadFor(change.Payload, segments);
                effect = EffectOfSave(change.File, segments, change.Payload, change.Replaced, options_);
                // A description to write changes the file where the comment stays.
                if (effect != SaveEffect::Comment && change.More && PlansEdits(change.File, change.More))
                    effect = SaveEffect::Comment;
            }
        }
        if (effect != SaveEffect::None && dryRun_ && change.ContainerPlan)
            CheckContainerRewrite(change.File, change.More);
        else if (effect != SaveEffect::None && dryRun_)
            CheckCommentRewrite(change.File, change.Payload, change.Replaced, change.More);
    } catch (const OutputError&) {
        throw;  // not the file's failure: it ends the command
    } catch (const std::exception& e) {
        return Fail(change.File.Path, MessageFor(e));
    }
    if (effect == SaveEffect::None) {
        ++unchanged_;
        return saver_.Skip();
    }
    const bool several = effect == SaveEffect::Comment && segmentsOut > 1;
    if (!dryRun_)
        return saver_.Save(change, several ? SegmentsNote(change.Payload, segmentsOut) : std::string());
    ++wouldChange_;
    ReportWouldChange(change, effect, several ? segmentsOut : 0);
    saver_.Skip();
}

void ChangeRun::ChangeSidecar(const CommentChange& change, const std::optional<std::string>& description)
{
    // The RAW file itself is never written: its description goes into its
    // XMP sidecar, which is saved as every photo is.
    if (!description)
        throw Error(NoCommentMessage(PhotoFormat::CameraRaw,
                                     "set --description writes their description into "
                                     "their XMP sidecar"));
    const Sidecar sidecar = SidecarOf(change.File.Path, sidecarName_);
    if (sidecar.AlsoThere) {
        FlushOutput();
        ReportNote(change.File.Path, "description written to " + sidecar.Path + ", not " + *sidecar.AlsoThere);
    }
    if (sidecar.Exists)
        return Change({sidecar.Path, {}, CommentsReplaced::Every, SidecarEdits(*description), true});
    if (description->empty()) {
        ++unchanged_;
        return saver_.Skip();
    }
    if (dryRun_) {
        WriteOutput("would make " + sidecar.Path + "\n");
        ++wouldChange_;
        return saver_.Skip();
    }
    SaveOwnFile(sidecar.Path, NewSidecar(*description), 0666);
    saver_.Note(change.File.Path, "description written to the new sidecar " + sidecar.Path);
    ++sidecarsMade_;
}

SaveEffect ChangeRun::OtherFormatEffect(CommentChange& change, const CommentSegments& segments,
                                        const std::optional<std::string>& description)
{
    // The comment goes where the format keeps one; where it keeps none, a
    // change of the comment alone has nowhere to go.
    std::optional<std::string> comment;
    if (segments.KeepsComment)
        comment = std::string(change.Payload);
    else if (!description)
        throw Error(NoCommentMessage(segments.Format, "set --description writes their description"));
    change.More = ContainerEdits(std::move(comment), description);
    change.ContainerPlan = true;
    if (PlansEdits(change.File, change.More))
        return SaveEffect::Comment;
    return ModeChanges(change.File, options_) ? SaveEffect::Mode : SaveEffect::None;
}

void ChangeRun::Fail(const std::string& what, const std::string& message)
{
    // What the dry run listed before the failure goes out before it.
    if (dryRun_)
        FlushOutput();
    saver_.Fail(what, namedFiles_ ? ExplainFailure(what, message) : message);
}

void ChangeRun::SkipLink(const std::string& link)
{
    if (dryRun_)
        FlushOutput();
    ReportSkippedLink(link);
}

void ChangeRun::LeaveAlone(const std::string& file, const std::string& reason)
{
    if (dryRun_)
        FlushOutput();
    ++leftAlone_;
    saver_.Note(file, "left as it is: " + reason);
}

void ChangeRun::LeaveAloneUnlessCommented(const std::string& file, const std::string& reason)
{
    try {
        const CommentSegments segments = ReadCommentSegments(file);
        if (SegmentsTakenOut(segments) == 0) {
            // The file agrees with its row: nothing to say.
            ++unchanged_;
            return saver_.Skip();
        }
    } catch (const std::exception&) {
        // A file that cannot be read is left as it is all the same.
    }
    LeaveAlone(file, reason);
}

int ChangeRun::Finish()
{
    if (dryRun_)
        FlushOutput();
    const int status = saver_.Finish();
    ReportSummary();
    return status;
}

void ChangeRun::ReportSummary() const
{
    const auto photos = [](std::size_t count) { return std::to_string(count) + (count == 1 ? " photo" : " photos"); };
    std::string summary = dryRun_ ? photos(wouldChange_) + " would change" : photos(saver_.Saved()) + " changed";
    summary += ", " + std::to_string(unchanged_) + " already as asked";
    summary += ", " + std::to_string(saver_.Failures()) + " failed";
    if (sidecarsMade_ > 0)
        summary += ", " + std::to_string(sidecarsMade_) + (sidecarsMade_ == 1 ? " sidecar" : " sidecars") + " made";
    if (leftAlone_ > 0)
        summary += ", " + std::to_string(leftAlone_) + " left as " + (leftAlone_ == 1 ? "it is" : "they are");
    cli::ReportSummary(summary);
}

std::string_view ChangeRun::PayloadFor(std::string_view payload, const CommentSegments& segments)
{
    if (legacyRule_ == nullptr)
        return payload;
    std::optional<std::string> converted = legacyRule_->Converted(payload, segments.First);
    if (!converted)
        return payload;
    auto held = inLegacy_.find(payload);
    if (held == inLegacy_.end())
        held = inLegacy_.emplace(std::string(payload), std::move(*converted)).first;
    return held->second;
}

void ChangeRun::ReportWouldChange(const CommentChange& change, SaveEffect effect, std::size_t segments)
{
    const std::string& file = change.File.Path;
    const std::string several = segments > 1 ? std::string(change.Payload.empty() ? " (removing" : " (replacing")
                                                   + " its " + std::to_string(segments) + " comment segments)"
                                             : "";
    if (effect == SaveEffect::Mode)
        WriteOutput("would make " + file + (*options_.ReadOnly ? " read-only\n" : " writable\n"));
    else if (change.Payload.empty())
        WriteOutput("would remove the comment of " + file + several + "\n");
    else
        WriteOutput("would set " + file + several + "\n");
}

}  // namespace notaline::cli
