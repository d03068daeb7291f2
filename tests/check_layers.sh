#!/usr/bin/env bash
# Holds every library's and program's includes to its link line. A file of a library may include the
# headers of its own folder and of the libraries it links (directly, or through those), a program's
# source those of what the program links, and neither includes test code; only the SDL backend
# includes SDL. The build writes each library's folder and the folders it may use
# (cmake/playhost.cmake, playhost_write_layers), so the link lines stay the one statement of who may
# use whom. Usage: check_layers.sh SOURCE_DIR LAYERS_FILE
set -u
source=$1
layers=$2
cd "$source" || exit 2
roots=$(awk '$1 !~ /\./ { split($1, part, "/"); print part[1] }' "$layers" | sort -u)
# shellcheck disable=SC2086
grep -rnE '^#include +["<]' --include='*.h' --include='*.cpp' --include='*.c' $roots |
    awk -v layers="$layers" '
        BEGIN {
            while ((getline line < layers) > 0) {
                n = split(line, field, " ")
                folders[field[1]] = 1
                for (i = 2; i <= n; ++i) allowed[field[1], field[i]] = 1
            }
        }
        # What holds `path`: a program whose source it is, else the longest library folder it lies in.
        function owner(path,    best, folder) {
            if (path in folders) return path
            best = ""
            for (folder in folders)
                if (index(path, folder "/") == 1 && length(folder) > length(best)) best = folder
            return best
        }
        {
            split($0, part, ":")
            file = part[1]
            included = $0
            sub(/^[^:]*:[^:]*:#include +/, "", included)
            from = owner(file)
            if (included ~ /^<SDL/) {
                if (from != "platform/sdl") { print file ":" part[2] ": includes SDL outside the SDL backend"; bad = 1 }
                next
            }
            if (included !~ /^"/) next
            gsub(/"/, "", included)
            if (included !~ /\//) next
            if (index(included, "tests/") == 1) { print file ":" part[2] ": library code includes test code " included; bad = 1; next }
            to = owner(included)
            if (to == "" || to == from || allowed[from, to]) next
            print file ":" part[2] ": includes " included " (" to "), which " from " does not link"
            bad = 1
        }
        END { exit bad }'
status=$?
[ $status -eq 0 ] && echo "every include follows the link lines"
exit $status
