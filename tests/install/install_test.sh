#!/bin/sh
# Installs the build into a fresh prefix and starts the installed program as a user: the
# program folder under the prefix is read-only and never written; the user's copy is made on
# the first start, a setting saved there survives the next start, and an upgrade takes a data
# file the user never changed while keeping the one the user changed.
#   install_test.sh BUILD-FOLDER
set -eu
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
folder=$prefix/lib/duvelin
for file in bin/duvelin bin/duvelin-tool lib/duvelin/duvelin lib/duvelin/pela.exe lib/duvelin/Tito.exe \
    lib/duvelin/.duvelin-installed lib/duvelin/dat/set.txt lib/duvelin/dat/new.dat lib/duvelin/scene/10001.ugm \
    lib/duvelin/music/duvelin_morning.mp3 share/applications/duvelin.desktop share/mime/packages/duvelin.xml \
    share/icons/hicolor/48x48/apps/duvelin.png share/icons/hicolor/256x256/apps/duvelin.png; do
  [ -e "$prefix/$file" ] || fail "missing $file"
done
# Every picture, sound, scene, page, word library and dictionary file the build made for the program folder is installed.
for made in $(cd "$build/bin" && find img music scene web Lib dict -type f 2>/dev/null); do
  [ -e "$folder/$made" ] || fail "missing $made (made by the build, not installed)"
done
if find "$prefix" -name '*_qtest' -o -name 'duvelin_tests' -o -name '*_bench' -o -name '*_fuzz' | grep -q .; then
  fail "a test program was installed"
fi
grep -q '^MimeType=application/x-duvelin-reading-package;' "$prefix/share/applications/duvelin.desktop" || fail "no MIME type"
"$prefix/bin/duvelin" --version | grep -q '^Duvelin ' || fail "--version"

chmod -R a-w "$folder"
listing() { (cd "$folder" && find . -printf '%p %s %T@\n' | sort); }
listing > "$work/before"
export XDG_DATA_HOME="$work/data" HOME="$work/home" QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox" DUVELIN_AUDIO_OUTPUT=null
mkdir -p "$HOME"
user=$XDG_DATA_HOME/duvelin
start() { (cd / && "$prefix/bin/duvelin" --exit-after-start) 2>"$work/err" | grep -q '^started in ' || { cat "$work/err" >&2; fail "$1"; }; }

start "the installed program did not start"
[ -f "$user/dat/new.dat" ] || fail "no user copy of the start text"
[ -L "$user/duvelin" ] || fail "the program is not linked into the user copy"
listing | cmp -s - "$work/before" || fail "the installed folder was written"

printf 'install_test_key=kept\r\n' >> "$user/dat/set.txt"
start "the second start failed"
grep -q 'install_test_key=kept' "$user/dat/set.txt" || fail "a saved setting was overwritten"

# A newer version: a changed help page the user never touched, a changed set.txt.
chmod -R u+w "$folder"
printf '<p>newer help</p>' >> "$folder/dat/help.htm"
printf 'new_installed_key=1\r\n' >> "$folder/dat/set.txt"
chmod -R a-w "$folder"
start "the start after the upgrade failed"
grep -q 'newer help' "$user/dat/help.htm" || fail "the unchanged file was not upgraded"
grep -q 'install_test_key=kept' "$user/dat/set.txt" || fail "the user's changed file was replaced"
echo "install_test: ok"
