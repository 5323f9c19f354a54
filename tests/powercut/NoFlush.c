// SPDX-License-Identifier: MIT
// The explorer's control: loaded into a save (LD_PRELOAD), it makes every
// flush a no-op that reports success, as a program that never flushes
// would do. The explorer must find the photos that such a save loses.
#define _GNU_SOURCE
#include <unistd.h>

int fsync(int fd)
{
    (void)fd;
    return 0;
}

int fdatasync(int fd)
{
    (void)fd;
    return 0;
}

int syncfs(int fd)
{
    (void)fd;
    return 0;
}

void sync(void) {}
