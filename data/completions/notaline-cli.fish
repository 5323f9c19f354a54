# SPDX-License-Identifier: MIT
# fish completion for notaline-cli: its commands, their options, JPEG files
# (.jpg .jpeg .jpe .jfif, any case) and folders, and .json and .csv tables
# for import.

set -l commands get set edit remove import

# The folders and the JPEG files that begin with the word being completed.
function __notaline_cli_photos
    set -l word (commandline -ct)
    for path in $word*
        if test -d $path
            echo $path/
        else if string match -qir '\.(jpg|jpeg|jpe|jfif)$' -- $path
            echo $path
        end
    end
end
complete -c notaline-cli -f

complete -c notaline-cli -n "not __fish_seen_subcommand_from $commands" -s h -l help -d 'Show the commands and options'
complete -c notaline-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'
complete -c notaline-cli -n "not __fish_seen_subcommand_from $commands" -a get -d 'Write the comment of each file'
complete -c notaline-cli -n "not __fish_seen_subcommand_from $commands" -a set -d 'Store a comment in each file'
complete -c notaline-cli -n "not __fish_seen_subcommand_from $commands" -a edit -d 'Edit the comment of a file in your editor'
complete -c notaline-cli -n "not __fish_seen_subcommand_from $commands" -a remove -d 'Remove every comment segment of each file'
complete -c notaline-cli -n "not __fish_seen_subcommand_from $commands" -a import -d 'Give each file listed in a table its comment'

complete -c notaline-cli -n "__fish_seen_subcommand_from get set remove" -s r -l recursive -d 'Walk each folder among the paths'
complete -c notaline-cli -n "__fish_seen_subcommand_from get import" -l json -d 'A JSON table'
complete -c notaline-cli -n "__fish_seen_subcommand_from get import" -l csv -d 'A CSV table'
complete -c notaline-cli -n "__fish_seen_subcommand_from get" -l decode -d "Show each comment in the locale's character set"
complete -c notaline-cli -n "__fish_seen_subcommand_from set" -l text -x -d 'The comment'
complete -c notaline-cli -n "__fish_seen_subcommand_from set" -l from -r -F -d 'A file holding the comment'
complete -c notaline-cli -n "__fish_seen_subcommand_from set" -l from-description -d "Take each file's own description as its comment"
complete -c notaline-cli -n "__fish_seen_subcommand_from set import" -l description -d "Write the text also as the photo's description"
complete -c notaline-cli -n "__fish_seen_subcommand_from set" -l sidecar-name -x -a "base full" -d "How a RAW file's new XMP sidecar is named"
complete -c notaline-cli -n "__fish_seen_subcommand_from get" -l captions -d 'Also list the description and the other caption fields'
complete -c notaline-cli -n "__fish_seen_subcommand_from set edit import" -l encoding -x -a "utf-8 cp1250 cp1251 cp1252 cp1253 cp1254 cp1255 cp1256 cp1257 cp1258 cp874 cp932 cp936 cp949 cp950" -d 'Store the comment in this encoding'
complete -c notaline-cli -n "__fish_seen_subcommand_from set edit remove import" -s n -l dry-run -d 'List each file that would change, change none'
complete -c notaline-cli -n "__fish_seen_subcommand_from set edit remove import" -l backup -d 'Keep a copy of each file as FILE.bak first'
complete -c notaline-cli -n "__fish_seen_subcommand_from set edit remove import" -l keep-date -d "Keep each file's modification time"
complete -c notaline-cli -n "__fish_seen_subcommand_from set edit remove import" -l readonly -d 'Leave each file read-only'
complete -c notaline-cli -n "__fish_seen_subcommand_from set edit remove import" -l writable -d 'Leave each file writable'
complete -c notaline-cli -n "__fish_seen_subcommand_from set edit remove import" -s q -l quiet -d 'Say only failures and warnings'
complete -c notaline-cli -n "__fish_seen_subcommand_from set edit remove import" -s v -l verbose -d 'End with the summary'
complete -c notaline-cli -n "__fish_seen_subcommand_from $commands" -s h -l help -d 'Show the options'

complete -c notaline-cli -n "__fish_seen_subcommand_from get set edit remove" -a "(__notaline_cli_photos)"
complete -c notaline-cli -n "__fish_seen_subcommand_from import" -a "(__fish_complete_suffix .json; __fish_complete_suffix .csv)"
