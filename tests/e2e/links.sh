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
echo PASS
