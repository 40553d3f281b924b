#!/bin/sh
# Remakes the screenshots of the saver's five dialogs in docs/screenshots/:
# each one the screen of a headless run at its end, after a few scripted
# keys, on the built-in desktop and a pinned clock, so that a run gives the
# same pictures again.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh default >&2
saver=./build/zarn4olv
out=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME MILLISECONDS CONTROL.INI COMMAND-LINE INPUT-SCRIPT (the texts with
# printf's escapes); the time is chosen where the field's caret shows.
shot() {
    folder="$work/$1"
    mkdir -p "$folder"
    printf "$3" >"$folder/control.ini"
    printf "$5" >"$folder/input.txt"
    status=0
    XDG_RUNTIME_DIR="$folder" "$saver" --headless --clock=3600000000 --run-for="$2" \
        --settings-dir="$folder" --input="$folder/input.txt" --screenshot="$folder/shot.png" "$4" || status=$?
    if [ "$status" -ne 124 ]; then
        echo "screenshots.sh: the run for $1 ended with status $status" >&2
        exit 1
    fi
    # The program never writes over a file; the new picture replaces the old one here.
    mv -f "$folder/shot.png" "$out/$1.png"
    echo "$out/$1.png"
}

intro='[Screen Saver.Velquin]\r\nintroType=-3\r\n\r\n'
section='[Screen Saver.Velquin Zar4 Olv]\r\n'
# "Geheim" in its stored form.
password='\r\n[ScreenSaver]\r\nPassword=Ckc+n'"'"'\r\n'

shot configuration 1600 "$intro${section}PWProtected=1\r\n" /c ''
shot about 1600 "$intro" /c '500 keys Alt+I\n'
# No password stored: the dialog asks for the first one. Two controls carry
# the letter S; the second Alt+S reaches the button, Enter presses it.
shot change-password 1900 "$intro${section}PWProtected=1\r\n" /c '500 keys Alt+S\n600 keys Alt+S\n700 key Enter\n'
shot password-prompt 1600 "$intro${section}PWProtected=1\r\n$password" /s '1000 key A\n1200 type Geheim\n'
shot wrong-password 1600 "$intro${section}PWProtected=1\r\n$password" /s '1000 key A\n1100 type Falsch\n1200 key Enter\n'
