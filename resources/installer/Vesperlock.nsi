; Installer and uninstaller of Vesperlock. Built by CMake with:
;   makensis -DVL_VERSION=x.y.z -DVL_SOURCE=<folder with the files> -DVL_OUT=<setup.exe> Vesperlock.nsi
Unicode true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Vesperlock"
!define MAKER "Orrinvale"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vesperlock"
!define SETTINGS_KEY "Software\Orrinvale\Vesperlock"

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

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${VL_SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "Your settings stay unless you tick the box."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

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

Section /o "un.Remove my settings" UnSecSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\${MAKER}"
SectionEnd
