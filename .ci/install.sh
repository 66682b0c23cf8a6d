#!/usr/bin/env bash
# CI: install ARCWEAVE the two ways a user does, with `cmake --install` into a
# temporary prefix and as a Debian package, and run what was installed.
#
# The release build goes to <prefix>-install; the prefix is "build" unless
# ARCWEAVE_BUILD_PREFIX says otherwise. Prints nothing on success; on any
# failure or warning it shows what went wrong and exits non-zero. Needs root
# for dpkg.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build="${ARCWEAVE_BUILD_PREFIX:-build}-install"
case "$build" in /*) ;; *) build="$source_dir/$build" ;; esac

work="$(mktemp -d)"
package_installed=0
cleanup() {
  if [ "$package_installed" = 1 ]; then dpkg -r arcweave >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "install check: $*" >&2
  exit 1
}

# step NAME COMMAND...: runs the command with its output kept in a log; a
# non-zero status, or any line that mentions a warning, shows the log and stops.
step() {
  local name="$1"
  shift
  local log="$work/$name.log"
  if ! "$@" >"$log" 2>&1; then
    echo "install check: $name failed:" >&2
    cat "$log" >&2
    exit 1
  fi
  if grep -qi 'warning' "$log"; then
    echo "install check: $name gave a warning:" >&2
    cat "$log" >&2
    exit 1
  fi
}

[ "$(id -u)" = 0 ] || fail "must run as root, to install the Debian package"

if ! command -v groff >/dev/null 2>&1; then
  if ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq groff-base; } \
      >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    fail "could not install groff"
  fi
fi

# run_example PROGRAM EXAMPLES_DIR NAME FOLDER: makes NAME.inc in FOLDER from
# the installed NAME.txt with the command written at the top of NAME.pov, and
# checks the console's last lines and the file's end.
run_example() {
  local program="$1" examples="$2" name="$3" folder="$4"
  local words
  words="$(sed -n 's|^//[[:space:]]*arcweave[[:space:]]\{1,\}||p' "$examples/$name.pov" | head -n 1)"
  [ -n "$words" ] || fail "$name.pov does not say which arcweave command makes its include file"
  local -a args
  read -r -a args <<<"$words"
  # The input is the installed file itself, the include file goes to FOLDER;
  # the input's path is given relative to FOLDER, as a user would.
  mkdir -p "$folder"
  local i input
  input="$(realpath --relative-to="$folder" "$examples/$name.txt")"
  for i in "${!args[@]}"; do
    if [ "${args[$i]}" = "$name.txt" ]; then args[i]="$input"; fi
  done
  local status=0
  (cd "$folder" && "$program" "${args[@]}" </dev/null >console.txt 2>stderr.txt) || status=$?
  [ "$status" = 0 ] || fail "$program ${args[*]} exited with $status: $(cat "$folder/console.txt" "$folder/stderr.txt")"
  [ ! -s "$folder/stderr.txt" ] || fail "$program ${args[*]} wrote to standard error: $(cat "$folder/stderr.txt")"
  printf '\r\nPatch file written successfully.\r\nThanks for using ARCWEAVE!\r\n' >"$work/success.txt"
  tail -c "$(wc -c <"$work/success.txt")" "$folder/console.txt" | cmp -s - "$work/success.txt" ||
    fail "$program ${args[*]} did not end with the success lines"
  [ -s "$folder/$name.inc" ] || fail "$program ${args[*]} did not write $name.inc"
  [ "$(tr -d '\r' <"$folder/$name.inc" | sed '/^$/d' | tail -n 1)" = '  }' ] ||
    fail "$name.inc does not end with a closed union"
}

# render_example EXAMPLES_DIR NAME FOLDER: renders the installed scene with the
# include file made in FOLDER; POV-Ray's only allowed warning is the one it
# gives for every bounded torus.
render_example() {
  local examples="$1" name="$2" folder="$3"
  local status=0
  (cd "$folder" && HOME="$folder" povray +I"$examples/$name.pov" +L"$folder" +O"$folder/$name.png" \
    +W80 +H60 -D -V >povray.txt 2>&1) || status=$?
  local problems
  # POV-Ray's list of its own settings names its warning stream too.
  problems="$(grep -i -e error -e warning "$folder/povray.txt" |
    grep -v -e 'Unnecessary bounding object removed\.' -e 'Stream to console\.\.\.' || true)"
  if [ "$status" != 0 ] || [ -n "$problems" ] || [ ! -s "$folder/$name.png" ]; then
    cat "$folder/povray.txt" >&2
    fail "POV-Ray could not render the installed $name.pov (exit $status)"
  fi
}

# 1. A release build of the program only.
step configure cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
step build cmake --build "$build" -j"$(nproc)"

# 2. Installed into a temporary prefix: the program, the manual page and the
#    examples, each file as it stands in the source tree.
prefix="$work/prefix"
step install cmake --install "$build" --prefix "$prefix"
[ -x "$prefix/bin/arcweave" ] || fail "bin/arcweave is not installed"
cmp -s "$source_dir/docs/arcweave.1" "$prefix/share/man/man1/arcweave.1" ||
  fail "share/man/man1/arcweave.1 is not the manual page"
cmp -s "$source_dir/README.md" "$prefix/share/doc/arcweave/README.md" ||
  fail "share/doc/arcweave/README.md is not the README"
for picture in "$source_dir"/docs/*.png; do
  cmp -s "$picture" "$prefix/share/doc/arcweave/docs/$(basename "$picture")" ||
    fail "share/doc/arcweave/docs/$(basename "$picture") is missing or differs"
done
examples="$prefix/share/doc/arcweave/examples"
shopt -s nullglob
sources=("$source_dir"/examples/README.md "$source_dir"/examples/*.txt "$source_dir"/examples/*.pov)
shopt -u nullglob
for file in "${sources[@]}"; do
  cmp -s "$file" "$examples/$(basename "$file")" ||
    fail "share/doc/arcweave/examples/$(basename "$file") is missing or differs"
done

# 3. The manual page formats without a single warning.
man_warnings="$(groff -man -ww -z "$prefix/share/man/man1/arcweave.1" 2>&1)" ||
  fail "groff failed on the manual page: $man_warnings"
[ -z "$man_warnings" ] || fail "the manual page has warnings:"$'\n'"$man_warnings"

# 4. The installed program makes every installed example, and POV-Ray renders
#    each installed scene with it.
names=()
for scene in "$examples"/*.pov; do
  name="$(basename "$scene" .pov)"
  [ -f "$examples/$name.txt" ] || fail "$name.pov has no $name.txt beside it"
  names+=("$name")
done
[ "${#names[@]}" -gt 0 ] || fail "no example scene is installed"
for name in "${names[@]}"; do
  run_example "$prefix/bin/arcweave" "$examples" "$name" "$work/prefix-run/$name"
  if command -v povray >/dev/null 2>&1; then
    render_example "$examples" "$name" "$work/prefix-run/$name"
  fi
done

# 5. The Debian package: built, installed, run once on an installed example,
#    and removed again.
step package cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb"
debs=("$work"/deb/arcweave_*.deb)
if [ "${#debs[@]}" != 1 ] || [ ! -f "${debs[0]}" ]; then fail "cpack made no single arcweave .deb"; fi
deb="${debs[0]}"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package names no maintainer"
[ -n "$(dpkg-deb -f "$deb" Depends)" ] || fail "the package declares no dependencies"
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/arcweave ./usr/share/man/man1/arcweave.1 ./usr/share/doc/arcweave/README.md \
  ./usr/share/doc/arcweave/examples/README.md; do
  grep -q " $path\$" <<<"$contents" || fail "the package does not hold $path"
done

step dpkg-install dpkg -i "$deb"
package_installed=1
[ -x /usr/bin/arcweave ] || fail "dpkg -i did not install /usr/bin/arcweave"
name="${names[0]}"
run_example /usr/bin/arcweave /usr/share/doc/arcweave/examples "$name" "$work/package-run/$name"
cmp -s "$work/prefix-run/$name/$name.inc" "$work/package-run/$name/$name.inc" ||
  fail "the packaged program wrote a different $name.inc from the one installed with cmake"

step dpkg-remove dpkg -r arcweave
package_installed=0
[ ! -e /usr/bin/arcweave ] || fail "dpkg -r left /usr/bin/arcweave behind"
