; The Windows installer, Scuffler3D-Setup.exe, made with makensis from the
; files of the Windows build:
;
;   makensis -DSTAGE=<folder> -DOUTFILE=<setup.exe> -DVERSION=<x.y.z> scuffler.nsi
;
; STAGE holds what a user gets: Scuffler.scr, ScufflerLauncher.exe,
; readme.htm and the data folder gamedata\ with the packs and the sound
; library. The screensaver goes into the system folder, where the Screen
; Saver settings look (for this 32-bit program on 64-bit Windows that is
; the 32-bit system folder, which $SYSDIR names for a 32-bit installer);
; everything else into Program Files\Quernwick\Scuffler\. The installer
; writes the two paths the programs read from the user's settings key, and
; the uninstaller takes away every file and value it put there, leaving
; the user's own settings and high scores.

Unicode true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!ifndef STAGE
  !error "STAGE must name the folder of the files to install"
!endif
!ifndef OUTFILE
  !define OUTFILE "Scuffler3D-Setup.exe"
!endif
!ifndef VERSION
  !define VERSION "1.0.0"
!endif

!define PRODUCT "Scuffler 3D"
!define MAKER "Quernwick"
!define SETTINGS_KEY "Software\Quernwick\Scuffler3D"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Scuffler3D"
!define START_MENU "$SMPROGRAMS\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Quernwick\Scuffler"
RequestExecutionLevel admin
BrandingText "${MAKER}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${MAKER}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${MAKER}"

!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\ScufflerLauncher.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start the ${PRODUCT} Game Launcher"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\readme.htm"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; ---------------------------------------------------------------------------
; Installing
; ---------------------------------------------------------------------------

Section "${PRODUCT} (required)" SectionProgram
  SectionIn RO
  SetOutPath "$SYSDIR"
  File "${STAGE}\Scuffler.scr"

  SetOutPath "$INSTDIR"
  File "${STAGE}\ScufflerLauncher.exe"
  File "${STAGE}\readme.htm"
  SetOutPath "$INSTDIR\gamedata"
  File "${STAGE}\gamedata\*.pk0"
  File "${STAGE}\gamedata\*.pk1"
  File "${STAGE}\gamedata\*.pk2"
  File "${STAGE}\gamedata\*.pk3"
  File "${STAGE}\gamedata\*.pk4"
  File "${STAGE}\gamedata\scuffler-audio.dll"

  ; The paths the programs read; the system writes no others.
  WriteRegStr HKCU "${SETTINGS_KEY}" "EXE Path" "$SYSDIR\"
  WriteRegStr HKCU "${SETTINGS_KEY}" "Install Path" "$INSTDIR\"
  WriteRegStr HKCU "${SETTINGS_KEY}" "Data Path" "$INSTDIR\gamedata\"

  SetOutPath "$INSTDIR"
  CreateDirectory "${START_MENU}"
  CreateShortcut "${START_MENU}\${PRODUCT}.lnk" "$INSTDIR\ScufflerLauncher.exe" "" "$INSTDIR\ScufflerLauncher.exe" 0
  CreateShortcut "${START_MENU}\${PRODUCT} Game.lnk" "$SYSDIR\Scuffler.scr" "/R" "$SYSDIR\Scuffler.scr" 0
  CreateShortcut "${START_MENU}\${PRODUCT} Help.lnk" "$INSTDIR\readme.htm"

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ScufflerLauncher.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; The Screen Saver settings keep the chosen screensaver by its short path.
Section "Make it the current screensaver" SectionCurrent
  GetFullPathName /SHORT $0 "$SYSDIR\Scuffler.scr"
  WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "$0"
  WriteRegStr HKCU "Control Panel\Desktop" "ScreenSaveActive" "1"
SectionEnd

; ---------------------------------------------------------------------------
; Uninstalling
; ---------------------------------------------------------------------------

Section "Uninstall"
  ; No longer the current screensaver, if it was.
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  GetFullPathName /SHORT $1 "$SYSDIR\Scuffler.scr"
  ${If} $0 != ""
  ${AndIf} $0 == $1
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${EndIf}

  Delete "$SYSDIR\Scuffler.scr"
  Delete "$INSTDIR\ScufflerLauncher.exe"
  Delete "$INSTDIR\readme.htm"
  Delete "$INSTDIR\gamedata\*.pk0"
  Delete "$INSTDIR\gamedata\*.pk1"
  Delete "$INSTDIR\gamedata\*.pk2"
  Delete "$INSTDIR\gamedata\*.pk3"
  Delete "$INSTDIR\gamedata\*.pk4"
  Delete "$INSTDIR\gamedata\scuffler-audio.dll"
  Delete "$INSTDIR\Uninstall.exe"
  ; The folders go when nothing of the user's is left in them (the high
  ; scores are kept beside the packs where that folder can be written).
  RMDir "$INSTDIR\gamedata"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."

  Delete "${START_MENU}\${PRODUCT}.lnk"
  Delete "${START_MENU}\${PRODUCT} Game.lnk"
  Delete "${START_MENU}\${PRODUCT} Help.lnk"
  RMDir "${START_MENU}"

  ; The paths the installer wrote; the user's own settings stay.
  DeleteRegValue HKCU "${SETTINGS_KEY}" "EXE Path"
  DeleteRegValue HKCU "${SETTINGS_KEY}" "Install Path"
  DeleteRegValue HKCU "${SETTINGS_KEY}" "Data Path"
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Quernwick"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
