// SPDX-License-Identifier: MIT
#pragma once

// The save: the one way in which the programs write a file.
//
// Whoever only wants a file saved calls one of the entries of
// save/SavePhotos.h: SavePhoto (one photo), SavePhotos (many photos,
// in groups sharing their flushes) or SaveOwnFile (the program's own
// files). Each goes through the steps below and promises the same thing:
// at every moment, also after a crash or a kill, the file under its name is
// wholly the old one or wholly the new one.
//
// The steps, in order, for one file (OneFileSave.h) or a group of files
// that share their flushes (SaveInBatches.h); this list is the one account
// of them, which docs/ARCHITECTURE.md and the sources point to:
//
//  1. GroupFolders::Open opens the file's folder once for the group, looks at
//     it and tidies it: hidden files that killed saves left are removed, and
//     a photo set aside under a hidden name is put back (HiddenNames.h).
//     A failure: nothing made; the file's save fails with "Cannot open ...".
//  2. StageBackup (Backup.h), with a backup asked: a copy of the old file,
//     staged as a new file that is not yet named. Promises: the copy is the
//     old file's content and likeness; or a failure naming the backup.
//  3. StageCommentRewrite (CommentRewrite.h): the old file is opened and read
//     through one descriptor, the formats layer plans the new content
//     (formats/RewritePlan.h, formats/Container.h), and WritePlan carries the
//     plan out into a StagedReplacement: a new file beside the file a link
//     leads to (platform/LinkTarget.h), after the check that the user could
//     have written the file in place (platform/WritePermission.h), unnamed,
//     or hidden where the file system has no unnamed files (NewFile.h).
//     SaveOwnFile (SavePhotos.h) writes the program's own files the same way.
//  4. The new file takes the old one's owner, group, ACL, extended attributes
//     and mode (Inheritance.h, platform/ExtendedAttributes.h), and the date
//     and read-only state asked for (OneFileSave.h). The old file stays open
//     under a read lease, which tells of writers (ReadLease.h). A failure up
//     to here leaves the old file untouched and nothing beside it.
//  5. FlushStaged (GroupFlush.h) puts every new file and backup of the group
//     on disk, one flush per file system. A failure: that file's save fails;
//     its new file is dropped.
//  6. Each backup takes its name (StagedReplacement::Commit), which must be
//     free, and the folders are flushed (FlushFolders).
//  7. Each new file takes its old one's place by a rename
//     (StagedReplacement::Commit), unless the old one changed or a writer
//     opened it meanwhile (ChangedDuringSave, OpenedForWriting), and the
//     folders are flushed (FlushFolders).
//  8. StagedReplacement::Settle drops the old file, or puts it back for a
//     writer that came late, and the folders whose old files were dropped
//     are flushed again.
// On FUSE syncfs flushes nothing: steps 5 to 8 flush each file and each
// folder there (GroupFlush.h).
//
// The error contract: every failure is an Error (platform/Error.h) whose
// kind says what went wrong, with the path and the system's error code:
// CannotOpenFile for the old file, CannotCreateFile for the new one or the
// backup, ReadFailed/WriteFailed for a stream that failed (a many-file save
// reports those as CannotCreateFile with the system's reason),
// ChangedDuringSave and OpenedForWriting for another program's work.
// A failure at any step leaves the old file as it was, attributes included,
// and nothing beside it that the next save in its folder does not remove.
// A kill between steps 7 and 8 on a file system that cannot swap two names
// may leave the old file under a hidden name; step 1 of the next save in
// that folder puts it back.

#include "save/Backup.h"
#include "save/CommentRewrite.h"
#include "save/GroupFlush.h"
#include "save/GroupFolders.h"
#include "save/OneFileSave.h"
#include "save/SavePhotos.h"
#include "save/StagedReplacement.h"
