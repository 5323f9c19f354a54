// SPDX-License-Identifier: MIT
#include "PhotoPair.h"

#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "save/SavePhotos.h"
#include "support/JpegFixture.h"
#include "support/TempDir.h"

namespace notaline::test {

int PhotoPair::Which(const std::string& bytes) const
{
    if (bytes == Content[0])
        return 0;
    if (bytes == Content[1])
        return 1;
    return -1;
}

PhotoPair MakePhotoPair(const std::string& path, int width, int height)
{
    JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.photoLike = true;
    WriteBytes(path, MakeJpeg(fixture));

    // Different lengths, so that a save also moves every byte after the comment.
    PhotoPair pair{{"first comment", "the second comment, somewhat longer\r\nover two lines"}, {}};
    // The second comment is saved first, so that the loop ends on the first one and the file is
    // left holding Content[0]. Each content is read back right after its save, so it is exactly
    // what SavePhoto put on disk at that point.
    for (int i : {1, 0}) {
        SavePhoto(path, pair.Text[i], {});
        pair.Content[i] = ReadBytes(path);
    }
    return pair;
}

}  // namespace notaline::test
