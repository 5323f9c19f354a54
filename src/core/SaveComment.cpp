#include "core/SaveComment.h"

#include "complib/JPEG_Utils.h"
#include "platform/CopyFile.h"
#include "platform/FileAttributes.h"

namespace notaline {

namespace {

// Puts the attributes read at the start of a save back when the save ends,
// whichever way it ends.
class AttributesRestore {
public:
    AttributesRestore(FileAttributes& attributes, const std::string& fileName,
                      std::optional<FileAttr> held, std::optional<bool> readOnly)
        : attributes_(attributes), fileName_(fileName), held_(held), readOnly_(readOnly)
    {
    }
    AttributesRestore(const AttributesRestore&) = delete;
    AttributesRestore& operator=(const AttributesRestore&) = delete;

    ~AttributesRestore()
    {
        // Attributes that could not be read are no set to write back; the
        // file is then normally missing and the rewrite has failed anyway.
        if (!held_)
            return;
        const FileAttr restored = readOnly_ ? WithReadOnly(*held_, *readOnly_) : *held_;
        // A file whose attributes cannot be written back keeps the cleared
        // ones; the save has nothing better to offer and stays silent.
        (void)attributes_.FileSetAttr(fileName_, restored);
    }

private:
    FileAttributes& attributes_;
    const std::string& fileName_;
    std::optional<FileAttr> held_;
    std::optional<bool> readOnly_;
};

}  // namespace

void SaveComment(JPEG_Utils& store, const std::string& fileName, std::string_view payload,
                 const SaveOptions& options, FileAttributes& attributes)
{
    if (fileName.empty())
        return;

    const std::optional<FileAttr> held = attributes.FileGetAttr(fileName);
    const AttributesRestore restore(attributes, fileName, held, options.ReadOnly);

    // Cleared so that the file can be replaced; a failure shows up, if it
    // matters, as the rewrite's own error.
    if (held)
        (void)attributes.FileSetAttr(fileName, WithReadOnly(*held, false));

    // The backup is a convenience: an existing one is kept on purpose, and a
    // copy that cannot be made (full disk, folder not writable) must not keep
    // the user from saving, so its outcome is not looked at.
    if (options.Backup)
        (void)CopyFile(fileName, fileName + ".bak");

    store.WriteComment(fileName, payload, options.KeepDate);
}

void SaveComment(JPEG_Utils& store, const std::string& fileName, std::string_view payload,
                 const SaveOptions& options)
{
    SaveComment(store, fileName, payload, options, SystemFileAttributes());
}

}  // namespace notaline
