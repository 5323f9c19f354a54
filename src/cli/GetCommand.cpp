// SPDX-License-Identifier: MIT
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
#include "cli/FileComments.h"
#include "cli/Output.h"
#include "cli/Report.h"
#include "comment/CommentText.h"
#include "core/CsvTable.h"
#include "core/JsonTable.h"
#include "platform/Terminal.h"

#include <memory>

namespace notaline::cli {

namespace {

// How the comments of the files are written, one file at a time.
class CommentWriter {
public:
    virtual ~CommentWriter() = default;
    virtual void File(const std::string& path, const std::optional<std::string>& comment) = 0;
    virtual void End() {}
};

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

// One file given: its comment.
class PlainWriter : public PlainCommentsWriter {
public:
    void File(const std::string&, const std::optional<std::string>& comment) override { WriteComment(comment); }
};

// Several files: each under a line with its name, as head(1) writes them.
class HeadedWriter : public PlainCommentsWriter {
public:
    void File(const std::string& path, const std::optional<std::string>& comment) override
    {
        WriteOutput((first_ ? "==> " : "\n==> ") + path + " <==\n");
        WriteComment(comment);
        first_ = false;
    }

private:
    bool first_ = true;
};

class JsonWriter : public CommentWriter {
public:
    void File(const std::string& path, const std::optional<std::string>& comment) override
    {
        WriteOutput(table_.Row(path, comment));
    }
    void End() override { WriteOutput(table_.End()); }

private:
    JsonTableWriter table_;
};

class CsvWriter : public CommentWriter {
public:
    void File(const std::string& path, const std::optional<std::string>& comment) override
    {
        WriteHeader();
        WriteOutput(CsvTableRow(path, comment));
    }
    void End() override { WriteHeader(); }

private:
    void WriteHeader()
    {
        if (!headerWritten_)
            WriteOutput(CsvTableHeader());
        headerWritten_ = true;
    }

    bool headerWritten_ = false;
};

std::unique_ptr<CommentWriter> WriterFor(const FileSelection& files, TableFormat format)
{
    switch (format) {
    case TableFormat::Json:
        return std::make_unique<JsonWriter>();
    case TableFormat::Csv:
        return std::make_unique<CsvWriter>();
    case TableFormat::None:
        break;
    }
    if (files.Recursive || files.Paths.size() > 1)
        return std::make_unique<HeadedWriter>();
    return std::make_unique<PlainWriter>();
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

int GetComments(const FileSelection& files, TableFormat format, bool decode)
{
    const std::unique_ptr<CommentWriter> writer = WriterFor(files, format);
    std::optional<CommentConversion> conversion;
    if (decode && format == TableFormat::None)
        conversion.emplace(LocaleConversion());
    return ReadEachFile(
        files,
        [&](const std::string& path, const CommentSegments& segments) {
            if (conversion && segments.First)
                writer->File(path, conversion->Readable(*segments.First));
            else
                writer->File(path, segments.First);
            if (segments.Further > 0) {
                FlushOutput();
                ReportFurtherSegments(path, segments.Further);
            }
        },
        [&writer] { writer->End(); });
}

}  // namespace notaline::cli
