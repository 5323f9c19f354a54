// SPDX-License-Identifier: MIT
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
#include "cli/ExitStatus.h"
#include "cli/FileComments.h"
#include "cli/Report.h"
#include "platform/Error.h"
#include "platform/RunProgram.h"
#include "platform/TemporaryFile.h"

#include <cstdlib>

namespace notaline::cli {

namespace {

// The editor the user chose, as a shell reads it ("code --wait" takes its
// arguments), the way other terminal programs choose it.
std::string ChosenEditor()
{
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* editor = std::getenv(variable);
        if (editor != nullptr && *editor != '\0')
            return editor;
    }
    return "vi";
}

// The text as the editor gets it: a comment that does not end its last line
// gets a line break, as editors write one anyway, and loses it afterwards.
struct EditedText {
    std::string Shown;
    bool LineBreakAdded = false;

    std::string ForEditor() const { return LineBreakAdded ? Shown + "\n" : Shown; }
    std::string FromEditor(std::string text) const
    {
        if (LineBreakAdded && text.ends_with('\n'))
            text.pop_back();
        return text;
    }
};

EditedText TextOf(const CommentSegments& segments)
{
    EditedText text;
    if (segments.First)
        text.Shown = LocaleConversion().Readable(*segments.First);
    text.LineBreakAdded = !text.Shown.empty() && !text.Shown.ends_with('\n');
    return text;
}

// The text the editor left, or none when it left the text as it was (which
// is said). Raises when the editor ended with an error.
std::optional<std::string> EditInEditor(const std::string& path, const EditedText& text)
{
    const TemporaryFile file("notaline-comment-", ".txt");
    file.Write(text.ForEditor());
    const std::string editor = ChosenEditor();
    if (!RunProgram({"sh", "-c", editor + " \"$@\"", editor, file.Path()}))
        throw Error("The editor (" + editor + ") ended with an error; the comment is left as it was");
    std::string edited = text.FromEditor(file.Read());
    if (edited == text.Shown) {
        ReportNote(path, "left as it is: the comment was not changed");
        return std::nullopt;
    }
    return edited;
}

}  // namespace

int EditComment(const std::string& path, bool dryRun, const SaveOptions& options, std::optional<int> codePage)
{
    std::optional<std::string> edited;
    try {
        RequireJpegFileName(path);
        edited = EditInEditor(path, TextOf(ReadFileComments(path)));
        if (!edited)
            return ExitSuccess;
        if (codePage) {
            edited = LocaleConversion().InCodePage(*edited, false, *codePage);
            if (!edited)
                throw Error("The comment has a character that --encoding does not have; it is left as it was");
        }
        RequireCommentFits(*edited);
    } catch (const std::exception& e) {
        ReportFailure(path, MessageFor(e));
        return ExitFailure;
    }
    return SetOrRemoveComments({{path}, false}, {*edited, dryRun, !codePage.has_value(), std::nullopt}, options);
}

}  // namespace notaline::cli
