# SPDX-License-Identifier: MIT
# bash completion for notaline-cli: its commands, their options, JPEG files
# (.jpg .jpeg .jpe .jfif, any case) and folders, and .json and .csv tables
# for import.

_notaline_cli_files()
{
    local cur=$1
    shift
    local IFS=$'\n' pattern
    COMPREPLY=($(compgen -d -- "$cur"))
    for pattern in "$@"; do
        COMPREPLY+=($(compgen -f -X "!$pattern" -- "$cur"))
    done
    compopt -o filenames 2>/dev/null
}

_notaline_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command="" word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case $word in
        get | set | edit | remove | import)
            command=$word
            break
            ;;
        esac
    done
    COMPREPLY=()

    local save="-n --dry-run --backup --keep-date --readonly --writable -q --quiet -v --verbose -h --help"
    local options
    case $command in
    "")
        COMPREPLY=($(compgen -W "get set edit remove import -h --help --version" -- "$cur"))
        return
        ;;
    get) options="-r --recursive --json --csv --decode --captions -h --help" ;;
    set) options="-r --recursive --text --from --from-description --encoding --description --sidecar-name $save" ;;
    edit) options="--encoding $save" ;;
    remove) options="-r --recursive $save" ;;
    import) options="--json --csv --encoding --description $save" ;;
    esac

    case $prev in
    --text) return ;;
    --sidecar-name)
        COMPREPLY=($(compgen -W "base full" -- "$cur"))
        return
        ;;
    --encoding)
        COMPREPLY=($(compgen -W "utf-8 cp1250 cp1251 cp1252 cp1253 cp1254 cp1255 cp1256 cp1257 cp1258 cp874 cp932 cp936 cp949 cp950" -- "$cur"))
        return
        ;;
    --from)
        local IFS=$'\n'
        COMPREPLY=($(compgen -f -- "$cur"))
        compopt -o filenames 2>/dev/null
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $command == import ]]; then
        _notaline_cli_files "$cur" '*.[jJ][sS][oO][nN]' '*.[cC][sS][vV]'
    else
        _notaline_cli_files "$cur" '*.[jJ][pP][gG]' '*.[jJ][pP][eE][gG]' '*.[jJ][pP][eE]' '*.[jJ][fF][iI][fF]'
    fi
}

complete -F _notaline_cli notaline-cli
