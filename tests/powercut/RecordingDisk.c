// SPDX-License-Identifier: MIT
// A FUSE file system of one file, "disk.img", that serves an image file and
// records every write to it and every flush of it, in order, in a log: a
// loop device laid over "disk.img" turns each write and each flush (cache
// flush) of the file system mounted on it into one of these, so that the
// log tells which writes a power cut at any instant may have lost. A second
// file, "mark", takes a line of text into the log, for the explorer to tie
// what it did to the writes around it.
//
// Usage: notaline-recording-disk IMAGE LOG MOUNTPOINT [FUSE OPTIONS]
// The log is a sequence of records: one byte of kind ('W' write, 'F' flush,
// 'M' mark), an offset (8 bytes, little-endian), a length (4 bytes), and for
// a write or a mark that many bytes.
#define FUSE_USE_VERSION 31

#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int imageFd = -1;
static int logFd = -1;
static off_t imageSize;
static pthread_mutex_t logLock = PTHREAD_MUTEX_INITIALIZER;

static int WriteAll(int fd, const void* bytes, size_t size)
{
    const char* at = bytes;
    while (size > 0) {
        const ssize_t done = write(fd, at, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return -EIO;
        at += done;
        size -= (size_t)done;
    }
    return 0;
}

// Appends one record; a log that cannot be written fails the request, so
// that the recording never leaves out what the disk was asked.
static int Record(char kind, uint64_t offset, const char* bytes, uint32_t length)
{
    char head[13];
    head[0] = kind;
    memcpy(head + 1, &offset, 8);
    memcpy(head + 9, &length, 4);
    pthread_mutex_lock(&logLock);
    int failure = WriteAll(logFd, head, sizeof head);
    if (failure == 0 && length > 0)
        failure = WriteAll(logFd, bytes, length);
    pthread_mutex_unlock(&logLock);
    return failure;
}

static int GetAttributes(const char* path, struct stat* status, struct fuse_file_info* file)
{
    (void)file;
    memset(status, 0, sizeof *status);
    if (strcmp(path, "/") == 0) {
        status->st_mode = S_IFDIR | 0755;
        status->st_nlink = 2;
    } else if (strcmp(path, "/disk.img") == 0) {
        status->st_mode = S_IFREG | 0600;
        status->st_nlink = 1;
        status->st_size = imageSize;
    } else if (strcmp(path, "/mark") == 0) {
        status->st_mode = S_IFREG | 0200;
        status->st_nlink = 1;
    } else {
        return -ENOENT;
    }
    return 0;
}

static int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* file,
                      enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)file;
    (void)flags;
    if (strcmp(path, "/") != 0)
        return -ENOENT;
    fill(buffer, ".", NULL, 0, 0);
    fill(buffer, "..", NULL, 0, 0);
    fill(buffer, "disk.img", NULL, 0, 0);
    fill(buffer, "mark", NULL, 0, 0);
    return 0;
}

static int Open(const char* path, struct fuse_file_info* file)
{
    (void)file;
    return strcmp(path, "/disk.img") == 0 || strcmp(path, "/mark") == 0 ? 0 : -ENOENT;
}

static int Read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    (void)file;
    if (strcmp(path, "/disk.img") != 0)
        return 0;
    const ssize_t done = pread(imageFd, buffer, size, offset);
    return done < 0 ? -errno : (int)done;
}

static int Write(const char* path, const char* bytes, size_t size, off_t offset, struct fuse_file_info* file)
{
    (void)file;
    if (strcmp(path, "/mark") == 0)
        return Record('M', 0, bytes, (uint32_t)size) == 0 ? (int)size : -EIO;
    if (offset + (off_t)size > imageSize)
        return -ENOSPC;
    // Recorded before it is answered: the block layer sends a flush only
    // for the writes it has seen done, so every write a flush covers comes
    // before it in the log.
    if (Record('W', (uint64_t)offset, bytes, (uint32_t)size) != 0)
        return -EIO;
    const ssize_t done = pwrite(imageFd, bytes, size, offset);
    return done < 0 ? -errno : (int)done;
}

// The loop device's cache flush. Without it (ENOSYS), the kernel stops
// sending flushes altogether, and the log would show none.
static int Flush(const char* path, int dataOnly, struct fuse_file_info* file)
{
    (void)dataOnly;
    (void)file;
    if (strcmp(path, "/disk.img") != 0)
        return 0;
    return Record('F', 0, NULL, 0);
}

static int Truncate(const char* path, off_t size, struct fuse_file_info* file)
{
    (void)path;
    (void)file;
    return size == imageSize ? 0 : -EPERM;
}

static const struct fuse_operations Operations = {
    .getattr = GetAttributes,
    .readdir = ReadFolder,
    .open = Open,
    .read = Read,
    .write = Write,
    .fsync = Flush,
    .truncate = Truncate,
};

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s IMAGE LOG MOUNTPOINT [FUSE OPTIONS]\n", argv[0]);
        return 2;
    }
    imageFd = open(argv[1], O_RDWR | O_CLOEXEC);
    logFd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    struct stat status;
    if (imageFd < 0 || logFd < 0 || fstat(imageFd, &status) != 0) {
        perror("notaline-recording-disk");
        return 1;
    }
    imageSize = status.st_size;
    // The mount point and the options after it go to FUSE, which runs in
    // the foreground, on one thread: the explorer starts and ends it.
    char* fuseArguments[64] = {argv[0], argv[3], "-f", "-s"};
    int count = 4;
    for (int i = 4; i < argc && count < 63; ++i)
        fuseArguments[count++] = argv[i];
    return fuse_main(count, fuseArguments, &Operations, NULL);
}
