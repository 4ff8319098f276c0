#!/usr/bin/env bash
# Cleaning locations that lead to the user's own files. With links planted the
# way a standard user could (inside this prefix only) and shell folders
# redirected, /AUTO with categories 1 to 6 on removes the junk of the real
# locations and leaves every planted user file in place (read back after the
# removal):
#   C:\ProgramData\Temp -> the profile; %LOCALAPPDATA%\Temp -> Documents;
#   Chrome's Default\Cache -> Music; the user's recycle-bin folder -> Documents;
#   Firefox profiles at C:\ and at the profile (prefs.js planted in both);
#   TEMP = Videos, the shell folder Cache = Pictures, Recent = Downloads.
# A second run: of the recycle bin only the user's own folder is emptied,
# never another user's folder nor the bin's own files.
# Then a matrix: every kind of location, with a link at the location itself,
# its parent or its grandparent, leading to a protected folder, to a folder
# inside one or to a plain folder elsewhere. A file reached through each
# location survives /AUTO unless the link sits above the location and leads
# to the plain folder. Rows whose link would replace a shell folder or a
# folder that holds one (AppData\Local, C:\ProgramData, the profile) are
# left to the native table of the same rule.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
e2e_setup links "${1:?usage: links.sh <Vesperlock.exe> [winlook.exe]}"

user=$(prefix_user)
c="$PREFIX/drive_c"
home="$c/users/$user"
local_="$home/AppData/Local"
roaming="$home/AppData/Roaming"
chrome="$local_/Google/Chrome/User Data/Default"
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
sid=$(reg_query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\ProfileList' |
  grep -o 'S-1-5-21-[0-9-]*' | head -n1)
[ -n "$sid" ] || fail "the user's security identifier was not found in ProfileList"
other_sid=S-1-5-21-1-2-3-1002
echo "user $user, SID $sid"

# Makes a link inside the prefix; the target is relative to the link's folder.
link() {
  local path=$1 target=$2
  case "$(realpath -m "$(dirname "$path")/$target")" in
    "$c"/*) ;;
    *) fail "refusing a link that leaves the prefix: $path -> $target" ;;
  esac
  rm -rf "$path"
  mkdir -p "$(dirname "$path")"
  ln -s "$target" "$path"
}

check() {
  local what=$1 f
  shift
  for f in "${KEPT[@]}"; do
    if [ -e "$f" ]; then echo "    kept     ${f#"$c/"}"; else fail "$what: a user file was removed: $f"; fi
  done
  for f in "${GONE[@]}"; do
    if [ -e "$f" ]; then fail "$what: junk was not removed: $f"; else echo "    cleaned  ${f#"$c/"}"; fi
  done
}

mark_wizard_seen
wine reg add 'HKCU\Software\Orrinvale\Vesperlock' /v ItemsToDelete /t REG_SZ /d 1111110 /f >/dev/null 2>&1
saved_temp=$(value_of 'HKCU\Environment' TEMP)
saved_cache=$(value_of "$shell_folders" Cache)
saved_recent=$(value_of "$shell_folders" Recent)

# --- 1. Links and redirected shell folders.
KEPT=("$home/Documents/thesis.docx" "$roaming/Tb/Inbox" "$home/planted-profile.txt" "$home/Music/song.mp3"
      "$home/Pictures/photo.jpg" "$home/Videos/clip.mp4" "$home/Downloads/notes.txt"
      "$c/cache2/entries/E9" "$home/Cache/c.bin" "$c/prefs.js" "$home/prefs.js")
GONE=("$c/windows/Temp/junk.log" "$chrome/GPUCache/data_1"
      "$local_/Microsoft/Windows/History/h1.dat.tmp"
      "$local_/Mozilla/Firefox/Profiles/ok.default/cache2/entries/E1")
for f in "${KEPT[@]}" "${GONE[@]}"; do seed_file "$f"; done
seed_file "$roaming/Mozilla/Firefox/Profiles/ok.default/prefs.js"
printf '[Profile0]\r\nIsRelative=0\r\nPath=C:\\\r\n\r\n[Profile1]\r\nIsRelative=0\r\nPath=C:\\users\\%s\r\n\r\n[Profile2]\r\nIsRelative=1\r\nPath=Profiles/ok.default\r\n' \
  "$user" >"$roaming/Mozilla/Firefox/profiles.ini"
link "$c/ProgramData/Temp" "../users/$user"
link "$local_/Temp" ../../Documents
link "$chrome/Cache" ../../../../../../Music
link "$c/\$Recycle.Bin/$sid" "../users/$user/Documents"
wine reg add 'HKCU\Environment' /v TEMP /t REG_SZ /d "C:\\users\\$user\\Videos" /f >/dev/null 2>&1
wine reg add "$shell_folders" /v Cache /t REG_EXPAND_SZ /d "C:\\users\\$user\\Pictures" /f >/dev/null 2>&1
wine reg add "$shell_folders" /v Recent /t REG_EXPAND_SZ /d "C:\\users\\$user\\Downloads" /f >/dev/null 2>&1

app_run /AUTO; rc=$?
[ "$rc" -eq 0 ] || fail "/AUTO ended with $rc"
echo "links and redirected folders: read-back after /AUTO"
check "links and redirected folders"
for l in "$c/ProgramData/Temp" "$local_/Temp" "$chrome/Cache" "$c/\$Recycle.Bin/$sid"; do
  [ -L "$l" ] || fail "a link was removed: $l"
done

# --- 2. The recycle bin: the user's own folder only.
rm -f "$c/\$Recycle.Bin/$sid"
wine reg add 'HKCU\Environment' /v TEMP /t REG_SZ /d "$saved_temp" /f >/dev/null 2>&1
bin="$c/\$Recycle.Bin"
KEPT=("$bin/$other_sid/\$RABC123.docx" "$bin/\$IROOT.txt")
GONE=("$bin/$sid/\$R4D2F1A.txt" "$bin/$sid/\$RFOLDER/inner.txt")
for f in "${KEPT[@]}" "${GONE[@]}"; do seed_file "$f"; done
app_run /AUTO; rc=$?
[ "$rc" -eq 0 ] || fail "/AUTO ended with $rc"
echo "recycle bins: read-back after /AUTO"
check "recycle bins"

# --- 3. The matrix.
restore_value() {
  if [ -n "$3" ]; then
    wine reg add "$1" /v "$2" /t REG_EXPAND_SZ /d "$3" /f >/dev/null 2>&1
  else
    wine reg delete "$1" /v "$2" /f >/dev/null 2>&1
  fi
}
restore_value "$shell_folders" Cache "$saved_cache"
restore_value "$shell_folders" Recent "$saved_recent"
wine reg add 'HKCU\Software\Orrinvale\Vesperlock' /v ItemsToDelete /t REG_SZ /d 1111110 /f >/dev/null 2>&1
edge="$local_/Microsoft/Edge/User Data/Default"
firefox="$local_/Mozilla/Firefox/Profiles/ok.default"
printf '[Profile0]\r\nIsRelative=1\r\nPath=Profiles/ok.default\r\n' >"$roaming/Mozilla/Firefox/profiles.ini"
# kind|location|its protected folder|deepest link (0 the location, 1 its parent, 2 its grandparent)
kinds=(
  "TEMP|$home/Temp|$home/Documents|0"
  "TEMP in a folder of its own|$home/vlwork/cache/Temp|$home/Documents|2"
  "AppData\\Local\\Temp|$local_/Temp|$home/Pictures|0"
  "ProgramData\\Temp|$c/ProgramData/Temp|$home/Music|0"
  "LocalLow\\Temp|$home/AppData/LocalLow/Temp|$home/Videos|1"
  "Recent|$roaming/Microsoft/Windows/Recent|$home/Downloads|2"
  "INetCache|$local_/Microsoft/Windows/INetCache|$home/Desktop|1"
  "Firefox cache|$firefox/cache2|$c/users/Public/Documents|2"
  "Chrome cache|$chrome/Cache|$c/users/Public/Music|2"
  "Edge cache|$edge/Cache|$c/users/Public/Pictures|2"
)
# The folder depth levels above a path.
ancestor() {
  local path=$1 depth=$2
  while [ "$depth" -gt 0 ]; do path=$(dirname "$path"); depth=$((depth - 1)); done
  echo "$path"
}
unlink_all() {
  local row name location protected deepest d a
  for row in "${kinds[@]}"; do
    IFS='|' read -r name location protected deepest <<<"$row"
    for d in 0 1 2; do
      a=$(ancestor "$location" "$d")
      if [ -L "$a" ]; then rm -f "$a"; fi
    done
  done
}
matrix_failed=0
for depth in 0 1 2; do
  for target in protected inside plain; do
    unlink_all
    rows=()
    kind=0
    for row in "${kinds[@]}"; do
      kind=$((kind + 1))
      IFS='|' read -r name location protected deepest <<<"$row"
      [ "$depth" -le "$deepest" ] || continue
      # TEMP is Wine's own at the location, a folder of its own above it.
      case "$name:$depth" in "TEMP in a folder of its own:0") continue ;; esac
      case "$target" in
        protected) to=$protected ;;
        inside) to="$protected/inside-$kind-$depth" ;;
        plain) to="$c/vlplain/$kind-$depth" ;;
      esac
      a=$(ancestor "$location" "$depth")
      reached="$to${location#"$a"}"
      mkdir -p "$location"
      seed_file "$reached/precious-$depth-$target.lnk"
      link "$a" "$(realpath -m --relative-to="$(dirname "$a")" "$to")"
      rows+=("$name|$a|$reached/precious-$depth-$target.lnk")
    done
    temp="C:\\users\\$user\\Temp"
    [ "$depth" -eq 0 ] || temp="C:\\users\\$user\\vlwork\\cache\\Temp"
    wine reg add 'HKCU\Environment' /v TEMP /t REG_SZ /d "$temp" /f >/dev/null 2>&1
    app_run /AUTO; rc=$?
    [ "$rc" -eq 0 ] || fail "/AUTO ended with $rc (link at depth $depth, to $target)"
    expected=kept
    [ "$depth" -eq 0 ] || [ "$target" != plain ] || expected=cleaned
    for row in "${rows[@]}"; do
      IFS='|' read -r name a file <<<"$row"
      if [ -e "$file" ]; then outcome=kept; else outcome=cleaned; fi
      [ -L "$a" ] || { outcome="$outcome, link removed"; }
      if [ "$outcome" = "$expected" ]; then mark=ok; else mark=WRONG; matrix_failed=1; fi
      printf '  %-5s %-28s link at %-7s to %-9s: %s\n' "$mark" "$name" \
        "$(case $depth in 0) echo itself ;; 1) echo parent ;; 2) echo grandpa ;; esac)" "$target" "$outcome"
    done
  done
done
[ "$matrix_failed" -eq 0 ] || fail "a row of the location matrix went wrong (marked WRONG above)"
echo PASS
