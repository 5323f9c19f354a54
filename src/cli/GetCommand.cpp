// SPDX-License-Identifier: MIT
#include "captions/CaptionFields.h"
#include "captions/CaptionFile.h"
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
#include "cli/FileComments.h"
#include "cli/Output.h"
#include "cli/Report.h"
#include "core/CsvTable.h"
#include "core/JsonTable.h"
#include "formats/CommentText.h"
#include "formats/RawSidecar.h"
#include "platform/Terminal.h"

#include <algorithm>
#include <memory>

namespace notaline::cli {

namespace {

// How the comments of the files are written, one file at a time; with
// --captions, with the caption fields each file has.
class CommentWriter {
public:
    virtual ~CommentWriter() = default;
    virtual void File(const std::string& path, const std::optional<std::string>& comment,
                      const std::vector<CaptionField>& captions) = 0;
    virtual void End() {}
};

// One line a field, "Name: text", named and aligned as exiftool -s lists
// them; a file without a field writes nothing.
std::string CaptionLines(const std::optional<std::string>& comment, const std::vector<CaptionField>& captions)
{
    const auto line = [](std::string_view tag, std::string_view text) {
        std::string name(tag);
        name.resize(std::max<std::size_t>(name.size(), 32), ' ');
        return name + ": " + std::string(text) + "\n";
    };
    std::string lines = comment ? line("Comment", *comment) : "";
    for (const CaptionField& field : captions)
        lines += line(field.Tag, field.Text);
    return lines;
}

// Plain comments: their bytes alone, nothing added, into a pipe or a file.
// On a terminal, a last comment that does not end its line gets a line
// break, so that the prompt does not stick to it.
class PlainCommentsWriter : public CommentWriter {
public:
    void End() override
    {
        if (!endsLine_ && StandardOutputIsTerminal())
            WriteOutput("\n");
    }

protected:
    void WriteComment(const std::optional<std::string>& comment)
    {
        WriteOutput(comment.value_or(""));
        if (comment && !comment->empty())
            endsLine_ = comment->back() == '\n';
        else
            endsLine_ = true;  // the prompt follows a header, or nothing
    }

private:
    bool endsLine_ = true;
};

// One file given: its comment, or with --captions its fields.
class PlainWriter : public PlainCommentsWriter {
public:
    explicit PlainWriter(bool captions) : captions_(captions) {}
    void File(const std::string&, const std::optional<std::string>& comment,
              const std::vector<CaptionField>& captions) override
    {
        WriteComment(captions_ ? CaptionLines(comment, captions) : comment);
    }

private:
    bool captions_;
};

// Several files: each under a line with its name, as head(1) writes them.
class HeadedWriter : public PlainCommentsWriter {
public:
    explicit HeadedWriter(bool captions) : captions_(captions) {}
    void File(const std::string& path, const std::optional<std::string>& comment,
              const std::vector<CaptionField>& captions) override
    {
        WriteOutput((first_ ? "==> " : "\n==> ") + path + " <==\n");
        WriteComment(captions_ ? CaptionLines(comment, captions) : comment);
        first_ = false;
    }

private:
    bool captions_;
    bool first_ = true;
};

class JsonWriter : public CommentWriter {
public:
    void File(const std::string& path, const std::optional<std::string>& comment,
              const std::vector<CaptionField>& captions) override
    {
        WriteOutput(table_.Row(path, comment, captions));
    }
    void End() override { WriteOutput(table_.End()); }

private:
    JsonTableWriter table_;
};

class CsvWriter : public CommentWriter {
public:
    explicit CsvWriter(bool captions) : captions_(captions) {}
    void File(const std::string& path, const std::optional<std::string>& comment,
              const std::vector<CaptionField>& captions) override
    {
        WriteHeader();
        WriteOutput(captions_ ? CsvCaptionsRow(path, comment, captions) : CsvTableRow(path, comment));
    }
    void End() override { WriteHeader(); }

private:
    void WriteHeader()
    {
        if (!headerWritten_)
            WriteOutput(captions_ ? CsvCaptionsHeader() : CsvTableHeader());
        headerWritten_ = true;
    }

    bool captions_;
    bool headerWritten_ = false;
};

std::unique_ptr<CommentWriter> WriterFor(const FileSelection& files, TableFormat format, bool captions)
{
    switch (format) {
    case TableFormat::Json:
        return std::make_unique<JsonWriter>();
    case TableFormat::Csv:
        return std::make_unique<CsvWriter>(captions);
    case TableFormat::None:
        break;
    }
    if (files.Recursive || files.Paths.size() > 1)
        return std::make_unique<HeadedWriter>(captions);
    return std::make_unique<PlainWriter>(captions);
}

// A camera RAW file's captions, from its XMP sidecar; none without one.
PhotoCaptions RawCaptions(const std::string& path)
{
    const Sidecar sidecar = SidecarOf(path, SidecarName::Base);
    if (sidecar.AlsoThere) {
        FlushOutput();
        ReportNote(path, "captions read from " + sidecar.Path + ", not " + *sidecar.AlsoThere);
    }
    return sidecar.Exists ? ReadSidecarCaptions(sidecar.Path) : PhotoCaptions{};
}

// The caption fields of the file, and a warning for metadata that cannot be
// parsed: the comment is shown all the same.
std::vector<CaptionField> CaptionsOf(const FileInFolder& file, const OpenPhoto& photo, PhotoFormat format)
{
    const PhotoCaptions captions = format == PhotoFormat::CameraRaw ? RawCaptions(file.Path) : ReadPhotoCaptions(photo);
    if (!captions.Damage.empty()) {
        FlushOutput();
        for (const CaptionFault fault : captions.Damage)
            ReportWarning(file.Path, CaptionFaultText(fault));
    }
    return CaptionFieldsOf(captions);
}

// Comment segments that `get` does not show are still in the file: a user
// who removes comments for privacy must learn of them.
void ReportFurtherSegments(const std::string& path, std::size_t further)
{
    if (further > 0)
        Report(ReportKind::Notice, path,
               std::to_string(further) + (further == 1 ? " further comment segment" : " further comment segments")
                   + " not shown (remove takes them all)");
}

}  // namespace

int GetComments(const FileSelection& files, TableFormat format, bool decode, bool captions)
{
    const std::unique_ptr<CommentWriter> writer = WriterFor(files, format, captions);
    std::optional<CommentConversion> conversion;
    if (decode && format == TableFormat::None)
        conversion.emplace(LocaleConversion());
    return ReadEachFile(
        files,
        [&](const FileInFolder& file, const OpenPhoto& photo, const CommentSegments& segments) {
            const std::string& path = file.Path;
            const std::vector<CaptionField> fields =
                captions ? CaptionsOf(file, photo, segments.Format) : std::vector<CaptionField>{};
            if (conversion && segments.First)
                writer->File(path, conversion->Readable(*segments.First), fields);
            else
                writer->File(path, segments.First, fields);
            if (segments.Further > 0) {
                FlushOutput();
                ReportFurtherSegments(path, segments.Further);
            }
        },
        [&writer] { writer->End(); });
}

}  // namespace notaline::cli
