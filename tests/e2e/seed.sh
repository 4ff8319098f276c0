# Junk for every category, and live things that must survive, inside the
# test prefix ($PREFIX, set by e2e_setup). Source after lib.sh; call seed_all.
# Expected counts are left in SEED_EXPECT_<category> variables, the files
# that must stay in SURVIVORS.

seed_file() { mkdir -p "$(dirname "$1")" && printf 'junk %s\n' "$1" >"$1"; }

seed_all() {
  local home="$PREFIX/drive_c/users/$(prefix_user)"
  local local_="$home/AppData/Local" roaming="$home/AppData/Roaming"
  SURVIVORS=()

  # Category 1: temporary folders. Files that every filter passes over stay.
  local temp="$home/Temp"
  seed_file "$temp/a.tmp"
  seed_file "$temp/deep/er/b.log"
  seed_file "$temp/noext"
  for keep in app.exe lib.Dll a.DL b.E settings.ini; do
    seed_file "$temp/$keep"; SURVIVORS+=("$temp/$keep")
  done
  seed_file "$temp/Dusklatch.reg"; SURVIVORS+=("$temp/Dusklatch.reg")
  # A folder of the user's outside every location, reached through a link.
  seed_file "$PREFIX/drive_c/keepme/precious.txt"; SURVIVORS+=("$PREFIX/drive_c/keepme/precious.txt")
  ln -s "$PREFIX/drive_c/keepme" "$temp/linked"
  SEED_EXPECT_1=3

  # Category 2: Internet Explorer cache and history.
  seed_file "$local_/Microsoft/Windows/INetCache/IE/x1.htm"
  seed_file "$local_/Microsoft/Windows/History/h1.dat.tmp"
  SEED_EXPECT_2=2

  # Category 3: the first Firefox profile's caches (profiles.ini in the roaming folder).
  mkdir -p "$roaming/Mozilla/Firefox"
  printf '[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/t3st.default\r\n' >"$roaming/Mozilla/Firefox/profiles.ini"
  seed_file "$local_/Mozilla/Firefox/Profiles/t3st.default/cache2/entries/E1"
  seed_file "$local_/Mozilla/Firefox/Profiles/t3st.default/cache2/entries/E2"
  # A profile folder is known by the files every profile holds.
  seed_file "$roaming/Mozilla/Firefox/Profiles/t3st.default/prefs.js"
  SURVIVORS+=("$roaming/Mozilla/Firefox/Profiles/t3st.default/prefs.js")
  SEED_EXPECT_3=2

  # Category 4: Chrome, two profiles.
  seed_file "$local_/Google/Chrome/User Data/Default/Cache/f_000001"
  seed_file "$local_/Google/Chrome/User Data/Profile 1/GPUCache/data_1"
  seed_file "$local_/Google/Chrome/User Data/Default/Bookmarks"; SURVIVORS+=("$local_/Google/Chrome/User Data/Default/Bookmarks")
  SEED_EXPECT_4=2

  # Category 5: Edge.
  seed_file "$local_/Packages/Microsoft.MicrosoftEdge_8wekyb3d8bbwe/AC/MicrosoftEdge/Cache/c1.tmp"
  SEED_EXPECT_5=1

  # Category 6: recent-document shortcuts (not the sub-folders).
  seed_file "$roaming/Microsoft/Windows/Recent/report.lnk"
  seed_file "$roaming/Microsoft/Windows/Recent/AutomaticDestinations/x.lnk"
  SURVIVORS+=("$roaming/Microsoft/Windows/Recent/AutomaticDestinations/x.lnk")
  SEED_EXPECT_6=1

  # Category 7: stale values (their files are gone) and live ones.
  wine reg add 'HKCU\Software\VlSeed\Tool' /v Player /d 'C:\Old\player.exe -min' /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\VlSeed\Tool\Sub' /ve /d 'C:\Gone\viewer.exe' /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\VlSeed\Tool' /v Live /d 'C:\Vesperlock\Vesperlock.exe' /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\VlSeed\Tool' /v Notepad /d 'C:\Gone\notepad.exe' /f >/dev/null 2>&1
}
