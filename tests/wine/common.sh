# Shared by the scripts that run Windows programs under Wine for tests.
# Every prefix lives under the build tree; its z: drive (the host's root) is
# removed so that nothing a test runs can reach host files.

# True when the host can start 32-bit programs, which Wine needs for a
# 32-bit Windows program. Some virtual machines cannot (their kernel has no
# IA-32 emulation); there the Windows tests run a 64-bit build of the same
# sources under Wine's 64-bit side.
host_runs_32bit() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

# The build whose programs the tests run under Wine.
wine_build_dir() {
  local top=$1
  if host_runs_32bit; then echo "$top/build/win32"; else echo "$top/build/win64"; fi
}

if ! host_runs_32bit; then
  case ":$PATH:" in
    *"/tests/wine/wine64-only:"*) ;;
    *) PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine64-only:$PATH"; export PATH ;;
  esac
fi

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset TEMP TMP TMPDIR WINEPATH
# What Wine writes outside the prefix (menu entries, caches) goes under HOME,
# which every test sets inside its own prefix.
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

# Removes every drive link but c: from a prefix and fails if z: survives.
seal_prefix() {
  local prefix=$1 link
  for link in "$prefix"/dosdevices/*; do
    case "$(basename "$link")" in
      c:) ;;
      *) rm -f "$link" ;;
    esac
  done
  if [ -e "$prefix/dosdevices/z:" ] || [ -L "$prefix/dosdevices/z:" ]; then
    echo "refusing to use $prefix: its z: drive could not be removed" >&2
    return 1
  fi
  # Every link on the c: drive that leads out of the prefix (Wine links the
  # shell folders, AppData\Roaming\Microsoft\Windows\Templates among them,
  # to the host's home) becomes a plain folder; links that stay inside the
  # prefix, such as those a test makes on purpose, are kept. The whole drive,
  # not only the profiles: a link in the profile may lead, inside the prefix,
  # to a folder that holds a link out of it. find does not follow links, so
  # nothing outside the prefix is walked.
  local inside left
  inside=$(realpath "$prefix") || return 1
  links_leaving_prefix "$prefix/drive_c" "$inside" |
    while IFS= read -r -d '' link; do rm -f "$link" && mkdir -p "$link"; done
  left=$(links_leaving_prefix "$prefix/drive_c" "$inside" | tr '\0' '\n')
  if [ -n "$left" ]; then
    printf 'refusing to use %s: links out of it are left:\n%s\n' "$prefix" "$left" >&2
    return 1
  fi
}

# Prints, each ended by a null, the links below folder whose target (every
# link on the way followed) lies outside the folder inside.
links_leaving_prefix() {
  local folder=$1 inside=$2 link target
  find "$folder" -type l -print0 2>/dev/null |
    while IFS= read -r -d '' link; do
      target=$(realpath -m -- "$link")
      case "$target" in
        "$inside"/*) ;;
        *) printf '%s\0' "$link" ;;
      esac
    done
}

# Makes a new prefix in an empty folder, of the given architecture (win64,
# or win32 for a test of a system without a 64-bit side), with a 1024x768
# virtual desktop and the fonts the tests measure with (see "Fonts" in
# tests/README.md), and seals it. HOME must lie inside the prefix's root.
init_prefix() {
  local prefix=$1 arch=$2 font
  # The faces the windows ask for are pinned, so that every machine measures
  # the same glyphs whatever else it has installed: Tahoma (Wine's own, from
  # fonts-wine) is the system's message font, and "Segoe UI" is DejaVu Sans
  # (fonts-dejavu-core), a face at least as wide. The files go into the
  # prefix's own Fonts folder, where Wine always looks; where Wine's build
  # looks for its own fonts differs between packagings.
  local fonts=(/usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf
               /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  for font in "${fonts[@]}"; do
    [ -f "$font" ] || { echo "missing $font: run scripts/setup.sh (fonts-wine, fonts-dejavu-core)" >&2; return 1; }
  done
  (
    export WINEPREFIX="$prefix" WINEARCH="$arch"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    cp "${fonts[@]}" "$prefix/drive_c/windows/Fonts/"
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /d 'DejaVu Sans' /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    wineserver -w
  ) || return 1
  seal_prefix "$prefix"
}

# Copies the template prefix into a new folder under root and prints its
# path. The copy holds its own home folder (home/) for HOME, so that tests
# running side by side share nothing but the template.
new_prefix() {
  local root=$1 name=$2 prefix
  mkdir -p "$root/runs"
  prefix=$(mktemp -d "$root/runs/$name.XXXXXX")
  cp -a "$root/template/." "$prefix/"
  seal_prefix "$prefix" || return 1
  mkdir -p "$prefix/home"
  echo "$prefix"
}

# Starts a private Xvfb when there is no display; sets DISPLAY and XVFB_PID.
# Xvfb picks a free display number itself, so that any number of them can
# start at once.
ensure_display() {
  XVFB_PID=
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 1 600); do  # a busy machine may take seconds
    [ -s "$fd_file" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$fd_file" ]; then
    rm -f "$fd_file"
    echo "Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=":$(head -n1 "$fd_file")"
  export DISPLAY
  rm -f "$fd_file"
}

# Ends the wineserver of every prefix below a folder (the template and any
# copy a failed test kept), so that nothing of a run outlives it.
end_wineservers_under() {
  local root=$1 reg
  [ -d "$root" ] || return 0
  find "$root" -maxdepth 4 -name system.reg -print0 2>/dev/null |
    while IFS= read -r -d '' reg; do
      WINEPREFIX=$(dirname "$reg") wineserver -k >/dev/null 2>&1 || true
    done
}

stop_display() {
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  XVFB_PID=
}

# Ends the processes of a prefix (WINEPREFIX must name it) and the display,
# then removes the prefix when rc is 0 or keeps it for a look otherwise.
end_prefix() {
  local prefix=$1 rc=$2
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  stop_display
  if [ "$rc" -eq 0 ]; then rm -rf "$prefix"; else echo "prefix kept for inspection: $prefix" >&2; fi
}

# Runs a test program from C:\vltests of the prefix (WINEPREFIX must name it)
# on a display of its own, ends the prefix's processes, and removes the prefix
# when the program passed or keeps it for a look when it failed. Returns its
# exit code. Its own display keeps the windows, the pointer and the keyboard
# focus of the tests that run beside it away from its own.
run_test_program() {
  local prefix=$1 exe=$2 name rc
  shift 2
  name=$(basename "$exe" .exe)
  mkdir -p "$prefix/drive_c/vltests"
  cp "$exe" "$prefix/drive_c/vltests/"
  DISPLAY=
  ensure_display || { end_prefix "$prefix" 1; return 1; }
  (cd "$prefix/drive_c/vltests" && wine "C:\\vltests\\$name.exe" "$@")
  rc=$?
  end_prefix "$prefix" "$rc"
  return "$rc"
}
