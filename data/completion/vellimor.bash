# bash completion for vellimor and jwwtool

_vellimor_words() {
    # The word in hand and the one before, with "--opt=value" taken apart the
    # same way whether or not "=" breaks words.
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    if [[ $cur == "=" ]]; then
        cur=""
    elif [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
    fi
}

_vellimor_drawings() {
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X '!*.@(jww|JWW|Jww)' -- "$cur"))
}

_vellimor() {
    local cur prev
    _vellimor_words
    case $prev in
    --dest-mode)
        COMPREPLY=($(compgen -W 'same numbered prefixed' -- "$cur"))
        return
        ;;
    --on-existing)
        COMPREPLY=($(compgen -W 'overwrite bak bk move' -- "$cur"))
        return
        ;;
    --dest-folder | --move-folder | --preview)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -d -- "$cur"))
        return
        ;;
    --report)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--dest-mode= --dest-folder= --on-existing= --move-folder=
            --jobs= --memory-limit= --report= --preview= -r --recursive -y --yes -q
            --quiet --dry-run -h --help -V --version --' -- "$cur"))
        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return
    fi
    _vellimor_drawings
}

_jwwtool() {
    local cur prev
    _vellimor_words
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W 'info dump resave trim render -h --help -V --version' -- "$cur"))
        return
    fi
    if [[ ${COMP_WORDS[1]} == resave ]]; then
        [[ $prev == --version ]] && return
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--version=' -- "$cur"))
            compopt -o nospace 2>/dev/null
            return
        fi
    fi
    if [[ ${COMP_WORDS[1]} == render && $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--trimmed' -- "$cur"))
        return
    fi
    _vellimor_drawings
}

complete -F _vellimor vellimor
complete -F _jwwtool jwwtool
