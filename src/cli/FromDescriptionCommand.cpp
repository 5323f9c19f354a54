// SPDX-License-Identifier: MIT
#include "captions/CaptionFile.h"
#include "cli/ChangeRun.h"
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
#include "cli/Report.h"
#include "core/CollectionWalk.h"
#include "platform/Error.h"

#include <deque>

namespace notaline::cli {

namespace {

// The description of the photo as its new comment: UTF-8, or in the code
// page --encoding names. None when the photo has no description.
std::optional<std::string> DescriptionAsComment(const FileInFolder& file, std::optional<int> codePage)
{
    // Damaged metadata only warns; whatever captions could be read are still used.
    const PhotoCaptions captions = ReadPhotoCaptions(file);
    for (const CaptionFault fault : captions.Damage)
        ReportWarning(file.Path, CaptionFaultText(fault));
    std::optional<std::string> description = MwgDescription(captions);
    // A blank description, such as " \n" or an empty one, counts as none. Passed on as an empty
    // payload, it would ask for the comment segments to be removed.
    if (!description || description->find_first_not_of(" \t\r\n") == std::string::npos)
        return std::nullopt;
    if (codePage) {
        const CommentConversion conversion(CodePage("UTF-8"), 0);  // a description is UTF-8 in every locale
        description = conversion.InCodePage(*description, true, *codePage);
        if (!description)
            throw Error("its description has a character that --encoding does not have");
    }
    // Checked after the conversion, because the bytes to be stored count: "é" takes two in UTF-8
    // but one in Latin-1.
    RequireCommentFits(*description);
    return description;
}

}  // namespace

int SetFromDescriptions(const FileSelection& files, bool dryRun, const SaveOptions& options,
                        std::optional<int> codePage)
{
    LegacyRule legacyRule;
    // The number of files is known beforehand only without -r; a walk through folders finds them
    // as it goes.
    ChangeRun run(options, dryRun, files.Recursive ? std::nullopt : std::optional(files.Paths.size()),
                  codePage ? nullptr : &legacyRule, !files.Recursive);
    // A deque leaves its elements in place when it grows at the end, so references to earlier
    // payloads stay valid. A vector could move them.
    std::deque<std::string> payloads;  // each change's payload, held until the run ends
    CollectionWalk walk(
        files.Recursive,
        [&](const FileInFolder& file) {
            std::optional<std::string> payload;
            try {
                // The name is tested before the photo is read, and a refusal takes the same path
                // as a failed read: this file fails and the walk goes on.
                RequireJpegFileName(file.Path);
                payload = DescriptionAsComment(file, codePage);
            } catch (const std::exception& e) {
                return run.Fail(file.Path, MessageFor(e));
            }
            if (!payload)
                return run.LeaveAlone(file.Path, "it has no description");
            run.Change({file, payloads.emplace_back(std::move(*payload)), CommentsReplaced::Every});
        },
        [&](const std::string& folder, const std::string& message) { run.Fail(folder, message); },
        [&](const std::string& link) { run.SkipLink(link); });
    for (const std::string& path : files.Paths)
        walk.Walk(path);
    // Finish comes after every path is walked and while the payloads still exist; its result is
    // the exit status.
    return run.Finish();
}

}  // namespace notaline::cli
