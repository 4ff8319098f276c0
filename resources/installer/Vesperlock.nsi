; Installer and uninstaller of Vesperlock. Built by CMake with:
;   makensis -DVL_VERSION=x.y.z -DVL_SOURCE=<folder with the files> -DVL_OUT=<setup.exe> Vesperlock.nsi
Unicode true
SetCompressor /SOLID lzma
; The tests on hosts without 32-bit support build a 64-bit test installer.
!ifdef VL_TARGET
  Target ${VL_TARGET}
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Vesperlock"
!define MAKER "Orrinvale"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vesperlock"
!define SETTINGS_KEY "Software\Orrinvale\Vesperlock"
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
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsUser

; What the uninstaller's finish page says about the registry backups and
; about the keep list it saved.
Var BackupNote
Var KeepListNote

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
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Vesperlock has been removed"
!define MUI_FINISHPAGE_TEXT "$BackupNote"
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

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

Section "Vesperlock" SecMain
  SectionIn RO
  SetShellVarContext all
  Call CloseRunningCopy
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
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "un.Vesperlock" UnSecMain
  SectionIn RO
  SetShellVarContext all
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
  Delete "$INSTDIR\Vesperlock.chm"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES32\${MAKER}"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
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
    StrCpy $KeepListNote "Your keep list was saved to $2. Double-click that file after installing ${PRODUCT} again to keep the same files, folders and registry values."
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
  StrCpy $BackupNote "Vesperlock has been removed from your computer."
  IfFileExists "${DATA_DIR}\Backup\registry-*.reg" 0 done
    StrCpy $BackupNote "$BackupNote$\r$\n$\r$\nThe backups of the registry values that Vesperlock removed are kept in ${DATA_DIR}\Backup. Double-click a backup to put its values back."
  done:
  ${If} $KeepListNote != ""
    StrCpy $BackupNote "$BackupNote$\r$\n$\r$\n$KeepListNote"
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
