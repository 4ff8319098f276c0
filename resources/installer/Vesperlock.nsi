; Installer and uninstaller of Vesperlock. Built by CMake with:
;   makensis -DVL_VERSION=x.y.z -DVL_SOURCE=<folder with the files> -DVL_ART=<folder with the pictures>
;            -DVL_OUT=<setup.exe> Vesperlock.nsi
; (the pictures by resources/make_installer_art.py).
Unicode true
; The pages are laid out for the screen's own setting, with sharp text; the
; page pictures come in one size per setting (ChooseSidebar).
ManifestDPIAware true
SetCompressor /SOLID lzma
; The tests on hosts without 32-bit support build a 64-bit test installer.
!ifdef VL_TARGET
  Target ${VL_TARGET}
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define PRODUCT "Vesperlock"
!define MAKER "Orrinvale"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vesperlock"
!define SETTINGS_KEY "Software\Orrinvale\Vesperlock"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The user's keep list, one value per entry, below the settings.
!define KEEP_KEY "${SETTINGS_KEY}\Keep"
; The cleaning logs and the registry backups, under the user's local application data.
!define DATA_DIR "$LOCALAPPDATA\Orrinvale\Vesperlock"

Name "${PRODUCT} ${VL_VERSION}"
OutFile "${VL_OUT}"
InstallDir "$PROGRAMFILES32\${MAKER}\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VL_VERSION}"
VIProductVersion "${VL_VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${MAKER}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VL_VERSION}"
VIAddVersionKey "ProductVersion" "${VL_VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${MAKER}"

!define MUI_ICON "${VL_SOURCE}\Vesperlock.ico"
!define MUI_UNICON "${VL_SOURCE}\Vesperlock.ico"
!define MUI_ABORTWARNING
; The picture of the first and last pages is the program's own; the one for
; the screen's setting replaces it when the windows are made.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${VL_ART}\sidebar-96.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${VL_ART}\sidebar-96.bmp"
!define MUI_CUSTOMFUNCTION_GUIINIT ChooseSidebar
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.ChooseSidebar
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsUser

; What the uninstaller's finish page says about the registry backups and
; about the keep list it saved.
Var BackupNote
Var KeepListNote
; The installed files that were in use and go when Windows restarts, their
; names joined by commas and how many, and what the finish page says of them.
Var HeldFiles
Var HeldCount
Var HeldNote

!insertmacro MUI_PAGE_WELCOME
; The MIT licence asks nothing of the user: it is shown to read, and Next
; goes on without an "I Agree".
!define MUI_LICENSEPAGE_TEXT_TOP "Vesperlock is free software under the MIT licence:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Nothing in the licence needs your agreement to use Vesperlock. Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_PAGE_HEADER_TEXT "Licence"
!define MUI_PAGE_HEADER_SUBTEXT "The terms under which Vesperlock is shared, to read."
!insertmacro MUI_PAGE_LICENSE "${VL_SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "Your settings, cleaning logs and registry backups stay unless you tick a box."
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_UNPAGE_CONFIRM
; An uninstall needs no room: the page shows no "Space required".
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.HideSpaceRequired
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Vesperlock has been removed"
!define MUI_FINISHPAGE_TEXT "$BackupNote"
; A file in use goes at the next restart of its own accord: the page says so
; and asks for no restart.
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

;--------------------------------
; The page picture drawn for the screen's setting: the smallest that is at
; least as large as the page's box, so that it is shown at its size or a
; little smaller, never enlarged into a blur.
!macro CHOOSE_SIDEBAR
  Push $0
  Push $1
  InitPluginsDir
  System::Call 'user32::GetDC(p 0) p .r0'
  System::Call 'gdi32::GetDeviceCaps(p r0, i 88) i .r1'
  System::Call 'user32::ReleaseDC(p 0, p r0)'
  ${If} $1 > 144
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${VL_ART}\sidebar-192.bmp"
  ${ElseIf} $1 > 120
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${VL_ART}\sidebar-144.bmp"
  ${ElseIf} $1 > 96
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${VL_ART}\sidebar-120.bmp"
  ${EndIf}
  Pop $1
  Pop $0
!macroend
Function ChooseSidebar
  !insertmacro CHOOSE_SIDEBAR
FunctionEnd
Function un.ChooseSidebar
  !insertmacro CHOOSE_SIDEBAR
FunctionEnd

Function un.HideSpaceRequired
  ShowWindow $mui.ComponentsPage.SpaceRequired ${SW_HIDE}
FunctionEnd

; The installer runs with administrator rights; the program should not, so
; it is started through the shell of the signed-in user.
Function StartAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\Vesperlock.exe"'
FunctionEnd

; A running copy holds its file: ask it to end, as the program's own
; uninstall switch does, with its posted close message.
Function CloseRunningCopy
  FindWindow $0 "TForm1" "Vesperlock"
  StrCmp $0 0 done
  System::Call 'user32::RegisterWindowMessageW(w "Dusklatch") i .r1'
  System::Call 'user32::PostMessageW(p r0, i r1, p 1139, p 0)'
  Sleep 1000
  done:
FunctionEnd

; Which folders this installer made, as bits of the uninstall entry's
; "MadeFolders": 1 the install folder, 2 the folder above it. The
; uninstaller removes only these. An install over an earlier one in the
; same folder keeps what that one made.
Var MadeFolders
!define MADE_INSTALL_FOLDER 1
!define MADE_PARENT_FOLDER 2
Function RecordMadeFolders
  StrCpy $0 0
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 == $INSTDIR
    ClearErrors
    ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "MadeFolders"
    ${If} ${Errors}
      StrCpy $0 0
    ${EndIf}
  ${EndIf}
  ${GetParent} "$INSTDIR" $1
  ${IfNot} ${FileExists} "$1\*.*"
    IntOp $0 $0 | ${MADE_PARENT_FOLDER}
  ${EndIf}
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    IntOp $0 $0 | ${MADE_INSTALL_FOLDER}
  ${EndIf}
  StrCpy $MadeFolders $0
FunctionEnd

Section "Vesperlock" SecMain
  SectionIn RO
  SetShellVarContext all
  Call CloseRunningCopy
  Call RecordMadeFolders
  SetOutPath "$INSTDIR"
  File "${VL_SOURCE}\Vesperlock.exe"
  File "${VL_SOURCE}\Vesperlock.chm"
  File "${VL_SOURCE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Vesperlock.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VL_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vesperlock.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "MadeFolders" $MadeFolders
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; A folder the uninstaller never removes, whatever the entry says: a drive
; or share, the system's and the user's own folders. Sets $R9 to "yes" or
; "no"; leaves the shell folders of all users in use.
!macro IS_SHARED_FOLDER FOLDER
  StrCpy $R9 "no"
  StrLen $R8 "${FOLDER}"
  ${If} $R8 <= 3
    StrCpy $R9 "yes"  ; a drive, "C:\"
  ${EndIf}
  StrCpy $R7 "${FOLDER}" 2
  ${If} $R7 == "\\"
    ; A share's top, "\\server\share", has three backslashes.
    StrCpy $R6 0
    StrCpy $R5 0
    ${Do}
      StrCpy $R4 "${FOLDER}" 1 $R5
      ${If} $R4 == ""
        ${ExitDo}
      ${EndIf}
      ${If} $R4 == "\"
        IntOp $R6 $R6 + 1
      ${EndIf}
      IntOp $R5 $R5 + 1
    ${Loop}
    ${If} $R6 <= 3
      StrCpy $R9 "yes"
    ${EndIf}
  ${EndIf}
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$WINDIR"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$SYSDIR"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$PROGRAMFILES"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$PROGRAMFILES32"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$PROGRAMFILES64"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$COMMONFILES32"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$COMMONFILES64"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$TEMP"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$PROFILE"
  ${GetParent} "$PROFILE" $R6
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$R6"
  ; The user's folders and everyone's (the section works for all users).
  SetShellVarContext current
  !insertmacro IS_SHARED_FOLDERS_OF_CONTEXT "${FOLDER}"
  SetShellVarContext all
  !insertmacro IS_SHARED_FOLDERS_OF_CONTEXT "${FOLDER}"
!macroend
!macro IS_SHARED_FOLDERS_OF_CONTEXT FOLDER
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$DESKTOP"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$DOCUMENTS"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$APPDATA"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$LOCALAPPDATA"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$SMPROGRAMS"
  !insertmacro IS_SHARED_FOLDER_ONE "${FOLDER}" "$STARTMENU"
!macroend
!macro IS_SHARED_FOLDER_ONE FOLDER OTHER
  ; The comparison ignores case, as the file system does.
  ${If} "${OTHER}" != ""
  ${AndIf} "${FOLDER}" == "${OTHER}"
    StrCpy $R9 "yes"
  ${EndIf}
!macroend

; Deletes an installed file; one in use (the help file in an open help
; viewer, a copy of the program that has not ended) is deleted when Windows
; restarts, and named in $HeldFiles.
!macro DELETE_INSTALLED NAME
  ClearErrors
  Delete "$INSTDIR\${NAME}"
  ${If} ${Errors}
    ClearErrors
    Delete /REBOOTOK "$INSTDIR\${NAME}"
    ${IfNot} ${Errors}
      ${If} $HeldFiles != ""
        StrCpy $HeldFiles "$HeldFiles, "
      ${EndIf}
      StrCpy $HeldFiles "$HeldFiles${NAME}"
      IntOp $HeldCount $HeldCount + 1
    ${EndIf}
  ${EndIf}
!macroend

Section "un.Vesperlock" UnSecMain
  SectionIn RO
  SetShellVarContext all
  ; "Start with Windows" goes with the program. With the settings kept, a
  ; mark beside them has the first start after a reinstall put it back;
  ; "Remove my settings" removes the mark with the settings.
  ClearErrors
  ReadRegStr $0 HKCU "${RUN_KEY}" "Dusklatch"
  ${IfNot} ${Errors}
    WriteRegDWORD HKCU "${SETTINGS_KEY}" "RestoreAutostart" 1
  ${EndIf}
  ; The program removes its autostart value and asks a running copy to end.
  IfFileExists "$INSTDIR\Vesperlock.exe" 0 +2
    ExecWait '"$INSTDIR\Vesperlock.exe" /UNINSTALL'
  ; A copy that is still ending holds its file for a moment.
  StrCpy $1 0
  retry:
    ClearErrors
    Delete "$INSTDIR\Vesperlock.exe"
    IfErrors 0 deleted
    IntOp $1 $1 + 1
    IntCmp $1 20 deleted
    Sleep 250
    Goto retry
  deleted:
  StrCpy $HeldFiles ""
  StrCpy $HeldCount 0
  ${If} ${FileExists} "$INSTDIR\Vesperlock.exe"
    !insertmacro DELETE_INSTALLED Vesperlock.exe
  ${EndIf}
  !insertmacro DELETE_INSTALLED Vesperlock.chm
  !insertmacro DELETE_INSTALLED LICENSE.txt
  !insertmacro DELETE_INSTALLED Uninstall.exe

  ; Only folders the installer made, and never a shared one: a folder that
  ; still holds something of the user's stays. When files of ours wait for
  ; the restart, their folder follows them then.
  ReadRegDWORD $2 HKLM "${UNINSTALL_KEY}" "MadeFolders"
  ${GetParent} "$INSTDIR" $3
  IntOp $4 $2 & ${MADE_INSTALL_FOLDER}
  !insertmacro IS_SHARED_FOLDER "$INSTDIR"
  StrCpy $5 ""
  ${If} $4 <> 0
  ${AndIf} $R9 == "no"
    ${If} $HeldFiles != ""
      StrCpy $5 ", with the folder $INSTDIR"
      RMDir /REBOOTOK "$INSTDIR"
    ${Else}
      RMDir "$INSTDIR"
    ${EndIf}
    IntOp $4 $2 & ${MADE_PARENT_FOLDER}
    !insertmacro IS_SHARED_FOLDER "$3"
    ${If} $4 <> 0
    ${AndIf} $R9 == "no"
      ${If} $HeldFiles != ""
        RMDir /REBOOTOK "$3"
      ${Else}
        RMDir "$3"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  StrCpy $HeldNote ""
  ${If} $HeldFiles != ""
    StrCpy $6 "was"
    ${If} $HeldCount > 1
      StrCpy $6 "were"
    ${EndIf}
    StrCpy $HeldNote "$HeldFiles $6 in use and will be removed when Windows restarts$5."
  ${EndIf}
SectionEnd

; The uninstaller runs with administrator rights and deletes in the user's
; folders: a data folder that is a link (the user's or anyone's) is left
; alone with what it leads to. Jumps to the label when the folder is a link.
!macro SkipIfLink FOLDER LABEL
  System::Call 'kernel32::GetFileAttributesW(w "${FOLDER}") i .r9'
  IntCmp $9 -1 +3
  IntOp $9 $9 & 0x400
  IntCmp $9 0 0 ${LABEL} ${LABEL}
!macroend
!macro SkipIfDataLink SUBFOLDER LABEL
  !insertmacro SkipIfLink "$LOCALAPPDATA\${MAKER}" ${LABEL}
  !insertmacro SkipIfLink "${DATA_DIR}" ${LABEL}
  !insertmacro SkipIfLink "${DATA_DIR}\${SUBFOLDER}" ${LABEL}
!macroend

; The keep list is the user's own work: before the settings go, it is
; exported with the system's reg.exe to a new file in the user's Documents,
; which imports it again after a reinstall. Sets $0 to "ok" when there was
; nothing to export or the export is there, and $KeepListNote to what the
; finish page says.
Function un.ExportKeepList
  StrCpy $0 "ok"
  ClearErrors
  EnumRegValue $1 HKCU "${KEEP_KEY}" 0
  ${If} ${Errors}
  ${OrIf} $1 == ""
    Return
  ${EndIf}
  ; Never a file of the user's: the first free name.
  StrCpy $2 "$DOCUMENTS\${PRODUCT} keep list.reg"
  StrCpy $3 1
  ${DoWhile} ${FileExists} "$2"
    IntOp $3 $3 + 1
    StrCpy $2 "$DOCUMENTS\${PRODUCT} keep list ($3).reg"
  ${Loop}
  nsExec::Exec '"$SYSDIR\reg.exe" export "HKCU\${KEEP_KEY}" "$2" /y'
  Pop $4
  ${If} $4 == 0
  ${AndIf} ${FileExists} "$2"
    StrCpy $KeepListNote "Your keep list was saved to $2: double-click it after installing ${PRODUCT} again to keep the same items."
    Return
  ${EndIf}
  StrCpy $0 "failed"
  StrCpy $KeepListNote "Your keep list could not be saved to your Documents folder, so your settings and keep list were left in the registry."
FunctionEnd

Section /o "un.Remove my settings" UnSecSettings
  SetShellVarContext current
  Call un.ExportKeepList
  ${If} $0 == "ok"
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "Software\${MAKER}"
  ${EndIf}
  ; Only the program's own logs: anything else in the folder stays, and
  ; the folder with it.
  !insertmacro SkipIfDataLink Logs logs_done
  Delete "${DATA_DIR}\Logs\clean-*.txt"
  RMDir "${DATA_DIR}\Logs"
  logs_done:
SectionEnd

; The backups are the user's undo of the registry cleaning: kept unless asked.
Section /o "un.Also remove the registry backups" UnSecBackups
  SetShellVarContext current
  !insertmacro SkipIfDataLink Backup backups_done
  Delete "${DATA_DIR}\Backup\registry-*.reg"
  RMDir "${DATA_DIR}\Backup"
  backups_done:
SectionEnd

; Adds a paragraph to a text that may be empty.
!macro APPEND_PARAGRAPH VAR TEXT
  ${If} ${VAR} != ""
    StrCpy ${VAR} "${VAR}$\r$\n$\r$\n"
  ${EndIf}
  StrCpy ${VAR} "${VAR}${TEXT}"
!macroend

; Last: the data folders go when empty, and the finish page says where the
; backups are when some remain.
Section "-un.Data folders"
  SetShellVarContext current
  ; Windows removes a link to a folder as if it were an empty folder: a
  ; data folder that is a link stays, as in the sections above.
  !insertmacro SkipIfLink "$LOCALAPPDATA\${MAKER}" data_folders_done
  !insertmacro SkipIfLink "${DATA_DIR}" data_folders_done
  RMDir "${DATA_DIR}"
  RMDir "$LOCALAPPDATA\${MAKER}"
  data_folders_done:
  ; The page's title says that Vesperlock has been removed; the text says
  ; what is left, or that nothing is.
  StrCpy $BackupNote ""
  IfFileExists "${DATA_DIR}\Backup\registry-*.reg" 0 done
    StrCpy $BackupNote "The backups of the registry values that Vesperlock removed are kept in ${DATA_DIR}\Backup. Double-click a backup to put its values back."
  done:
  ${If} $KeepListNote != ""
    !insertmacro APPEND_PARAGRAPH $BackupNote "$KeepListNote"
  ${EndIf}
  ${If} $HeldNote != ""
  ${AndIf} $BackupNote != ""
    StrCpy $BackupNote "$HeldNote$\r$\n$\r$\n$BackupNote"
  ${ElseIf} $HeldNote != ""
    StrCpy $BackupNote "$HeldNote"
  ${EndIf}
  ${If} $BackupNote == ""
    StrCpy $BackupNote "Vesperlock has been removed from your computer."
  ${EndIf}
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecSettings} "Your options, keep list and the cleaning logs. The keep list is saved to your Documents first."
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecBackups} "The backups of removed registry values, your way to undo a registry cleaning."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

; Silent uninstall: /REMOVESETTINGS and /REMOVEBACKUPS tick the boxes.
Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  IfErrors +2
    SectionSetFlags ${UnSecSettings} ${SF_SELECTED}
  ClearErrors
  ${GetOptions} $0 "/REMOVEBACKUPS" $1
  IfErrors +2
    SectionSetFlags ${UnSecBackups} ${SF_SELECTED}
FunctionEnd
